#include "export/self_check.h"

#include <ZXing/ReadBarcode.h>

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

}  // namespace

ReadBack readBack(const QImage& picture, Symbology symbology) {
    ReadBack out;
    if (picture.isNull()) return out;
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(decoderFormat(symbology));
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    // An add-on is looked for on every row first (a row through the
    // main symbol's top may miss the add-on below its digits); a symbol
    // without one is read on the second pass.
    hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    // Code 128's characters above 127 are Latin-1 (ISO/IEC 15417); left to
    // guess, the decoder takes some runs of them for another character set.
    hints.setCharacterSet("ISO-8859-1");
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) result = ZXing::ReadBarcode(view, hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore));
    out.readable = result.isValid();
    if (out.readable) out.text = result.text();
    return out;
}

}  // namespace tarvel
