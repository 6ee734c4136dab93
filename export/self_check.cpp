#include "export/self_check.h"

#include <ZXing/ReadBarcode.h>

#include "core/text.h"

namespace tarvel {

namespace {

ZXing::BarcodeFormat decoderFormat(Symbology symbology) {
    switch (symbology) {
    case Symbology::Code39: return ZXing::BarcodeFormat::Code39;
    case Symbology::Interleaved2of5: return ZXing::BarcodeFormat::ITF;
    case Symbology::EAN13: return ZXing::BarcodeFormat::EAN13;
    case Symbology::EAN8: return ZXing::BarcodeFormat::EAN8;
    case Symbology::ISBN: return ZXing::BarcodeFormat::EAN13;
    case Symbology::UPCA: return ZXing::BarcodeFormat::UPCA;
    case Symbology::UPCE: return ZXing::BarcodeFormat::UPCE;
    case Symbology::ITF14: return ZXing::BarcodeFormat::ITF;
    case Symbology::Code128Auto:
    case Symbology::GS1_128:
    case Symbology::Code128A:
    case Symbology::Code128B:
    case Symbology::Code128C:
    case Symbology::Code128GS1: break;
    }
    return ZXing::BarcodeFormat::Code128;
}

// Characters without a visible form named by their code, as messages do.
QString shown(const std::string& utf8) {
    return QString::fromStdString(shownText(QString::fromStdString(utf8).toStdU32String()));
}

}  // namespace

ReadBack readBack(const QImage& picture, Symbology symbology, bool withAddOn) {
    ReadBack out;
    if (picture.isNull()) return out;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(decoderFormat(symbology));
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    // A drawn add-on is looked for on every row first (a row through the
    // main symbol's top may miss the add-on below its digits), and the main
    // symbol alone on a second pass; a symbol without one is read once.
    hints.setEanAddOnSymbol(withAddOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
    // Code 128's characters above 127 are Latin-1 (ISO/IEC 15417); left to
    // guess, the decoder takes some runs of them for another character set.
    hints.setCharacterSet("ISO-8859-1");
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid() && withAddOn)
        result = ZXing::ReadBarcode(view, hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore));
    out.readable = result.isValid();
    if (out.readable) out.text = result.text();
    return out;
}

ScanCheck checkScan(const QImage& picture, const DrawRequest& request, const DrawOutcome& outcome,
                    std::optional<int> moduleMicrometres) {
    ScanCheck check;
    check.symbology = request.symbology;
    // What the symbol carries, where it is not the data as drawn (an
    // ISBN's EAN-13, GS1 element strings, an add-on's digits).
    check.expected = toUtf8(outcome.encoded ? *outcome.encoded : outcome.data);
    check.read = readBack(picture, request.symbology, !request.addOn.empty());
    if (outcome.symbol) check.shortfalls = shortfalls(request, *outcome.symbol, moduleMicrometres);
    return check;
}

QString joinedShortfalls(const std::vector<Shortfall>& shortfalls) {
    QStringList messages;
    for (const Shortfall& s : shortfalls) messages << QString::fromStdString(s.message);
    return messages.join(QStringLiteral("; "));
}

QString ScanCheck::verdict() const {
    const QString name = QString::fromUtf8(symbologyInfo(symbology).name.data(),
                                           static_cast<qsizetype>(symbologyInfo(symbology).name.size()));
    const QString shortfallText = joinedShortfalls(shortfalls);
    if (!read.readable)
        return shortfallText.isEmpty()
                   ? QStringLiteral("Nicht lesbar, obwohl %1 die Mindestmaße der Norm einhält").arg(name)
                   : QStringLiteral("Nicht lesbar: %1").arg(shortfallText);
    if (read.text != expected)
        return QStringLiteral("Liest sich als »%1« statt »%2«").arg(shown(read.text), shown(expected));
    QString text = QStringLiteral("Lesbar: %1 %2").arg(name, shown(expected));
    if (!shortfallText.isEmpty()) text += QStringLiteral(" – unter der Norm: ") + shortfallText;
    return text;
}

}  // namespace tarvel
