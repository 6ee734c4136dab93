#include <ZXing/BarcodeFormat.h>
#include <ZXing/ReadBarcode.h>

#include "export/symbol_reader.h"

namespace tarvel {

ReaderAnswer readSymbol(const ReaderQuery& query) {
    ReaderAnswer out;
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormatFromString(query.format));
    hints.setTryHarder(true);
    hints.setTryRotate(false);
    // A drawn add-on is looked for on every row first (a row through the
    // main symbol's top may miss the add-on below its digits), and the main
    // symbol alone on a second pass; a symbol without one is read once.
    hints.setEanAddOnSymbol(query.withAddOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
    if (query.latin1) hints.setCharacterSet("ISO-8859-1");
    const ZXing::ImageView view(query.pixels, query.width, query.height, ZXing::ImageFormat::Lum, query.rowBytes);
    ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid() && query.withAddOn)
        result = ZXing::ReadBarcode(view, hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Ignore));
    out.readable = result.isValid();
    if (out.readable) {
        out.text = result.text();
        out.bytes.assign(result.bytes().begin(), result.bytes().end());
    }
    return out;
}

}  // namespace tarvel
