#include "export/self_check_qt.h"

namespace tarvel {

ReadBack readBack(const QImage& picture, Symbology symbology, bool withAddOn) {
    if (picture.isNull()) return {};
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    return readBack(GreyPixels{grey.constBits(), grey.width(), grey.height(), static_cast<int>(grey.bytesPerLine())},
                    symbology, withAddOn);
}

ScanCheck checkScan(const QImage& picture, const DrawRequest& request, const DrawOutcome& outcome,
                    std::optional<int> moduleMicrometres) {
    return {
        scanResult(readBack(picture, request.symbology, !request.addOn.empty()), request, outcome, moduleMicrometres)};
}

QString joinedShortfalls(const std::vector<Shortfall>& shortfalls) {
    return QString::fromStdString(joinedShortfallsUtf8(shortfalls));
}

}  // namespace tarvel
