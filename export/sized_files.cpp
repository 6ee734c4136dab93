#include "export/sized_files.h"

#include <QPainter>

#include <new>

#include "core/errors.h"
#include "export/device_painter.h"
#include "export/mono_bmp.h"

namespace tarvel {

QImage paintSized(const SizedDrawing& drawing) {
    const PrintModule& m = drawing.module;
    const long long width = static_cast<long long>(drawing.moduleSymbol.width) * m.dots;
    const long long height = static_cast<long long>(drawing.moduleSymbol.height) * m.dots;
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        width * height > kMaxPictureArea)
        throw InputRejected(QStringLiteral("Das Bild wäre bei %1 Modulbreite und %2 dpi %3 × %4 Pixel groß "
                                           "(höchstens %5 Pixel je Seite und %6 Pixel); bitte eine kleinere "
                                           "Modulbreite oder Auflösung wählen")
                                .arg(millimetresText(m.printedMicrometres))
                                .arg(m.dpi)
                                .arg(width)
                                .arg(height)
                                .arg(kMaxPictureSide)
                                .arg(kMaxPictureArea)
                                .toStdString());
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (picture.isNull()) throw std::bad_alloc();
    picture.fill(Qt::white);
    {
        QPainter painter;
        if (!painter.begin(&picture)) throw ConvertError("Das Bild kann nicht gezeichnet werden");
        paintSymbolOnDevice(painter, drawing.moduleSymbol, drawing.textDpi, m.dots);
        painter.end();
    }
    // The text's edges may be smoothed; the files hold black and white only.
    QImage mono = toMonochrome(picture);
    mono.setDotsPerMeterX(pixelsPerMetre(m.dpi));
    mono.setDotsPerMeterY(pixelsPerMetre(m.dpi));
    return mono;
}

QByteArray sizedFileBytes(FileFormat format, const SizedDrawing& drawing, const QImage& picture) {
    return fileBytes(format, FileSource{picture, &drawing.moduleSymbol, drawing.textDpi, {}, drawing.module});
}

}  // namespace tarvel
