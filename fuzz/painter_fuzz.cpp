// The painter on small symbols of any shape the symbol model allows: bars
// anywhere inside the picture, in any order, overlapping or not, and text
// items of any allowed size at any place, inside the picture or not. The picture
// must have the symbol's size, hold only black and white, and above the
// first text line be black exactly where a bar lies. The 1-bit picture the
// files are painted into must hold the same pixels. AddressSanitizer
// watches that no pixel is written outside the picture.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <QImage>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/symbol.h"
#include "fuzz/fuzz_support.h"
#include "render/painter.h"

using fuzzsupport::fail;
using fuzzsupport::require;

namespace {

tarvel::Symbol symbolFrom(FuzzedDataProvider& in) {
    tarvel::Symbol s;
    s.width = in.ConsumeIntegralInRange(1, 200);
    s.height = in.ConsumeIntegralInRange(1, 80);
    const int bars = in.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < bars && in.remaining_bytes() > 0; ++i) {
        const int x1 = in.ConsumeIntegralInRange(0, s.width - 1);
        const int x2 = in.ConsumeIntegralInRange(x1 + 1, s.width);
        const int bottom = in.ConsumeIntegralInRange(1, s.height);
        // Most bars start at the top; bearers and add-ons start lower.
        const int top = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(0, bottom - 1);
        s.bars.push_back({x1, x2, bottom, top});
    }
    const int texts = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < texts && in.remaining_bytes() > 0; ++i) {
        tarvel::TextItem t;
        t.x = in.ConsumeIntegralInRange(-300, 300);
        t.y = in.ConsumeIntegralInRange(-100, 100);
        // Point sizes as the drawing core lets them through.
        t.pointSize = in.ConsumeIntegralInRange(0, in.ConsumeBool() ? 20 : 500);
        // The characters a symbology can carry: printable ASCII. (Fallback
        // fonts for other characters may draw above the text cell.)
        t.text = fuzzsupport::text(in, U"0123456789ABCXYZ -$/+%.*", 16, 40);
        for (char32_t& c : t.text)
            if (c < 32 || c > 126) c = U' ' + c % 95;
        s.texts.push_back(t);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const tarvel::Symbol symbol = symbolFrom(in);
    const int dpi = in.ConsumeBool() ? 96 : in.ConsumeIntegralInRange(72, 144);
    const QImage picture = tarvel::paintSymbol(symbol, dpi);
    require(picture.width() == symbol.width && picture.height() == symbol.height,
            "picture of " + std::to_string(picture.width()) + " x " + std::to_string(picture.height()) +
                " for a symbol of " + std::to_string(symbol.width) + " x " + std::to_string(symbol.height));

    // Rows above every text item show the bars alone.
    int clearRows = symbol.height;
    for (const tarvel::TextItem& t : symbol.texts)
        if (t.pointSize > 0 && !t.text.empty()) clearRows = std::min(clearRows, std::max(t.y, 0));
    std::vector<std::uint8_t> black(static_cast<std::size_t>(symbol.width));
    for (int y = 0; y < symbol.height; ++y) {
        std::fill(black.begin(), black.end(), 0);
        for (const tarvel::Bar& b : symbol.bars)
            if (b.top <= y && y < b.bottom) std::fill(black.begin() + b.x1, black.begin() + b.x2, 1);
        for (int x = 0; x < symbol.width; ++x) {
            const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF)
                fail("pixel neither black nor white at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            if (y < clearRows && (c == 0) != (black[static_cast<std::size_t>(x)] != 0))
                fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                     (c == 0 ? "black outside every bar" : "white inside a bar"));
        }
    }

    // The 1-bit picture the files are made from holds the same pixels, and
    // nothing but zeros past the right edge of each row.
    const QImage mono = tarvel::paintSymbolMonochrome(symbol, dpi);
    if (mono.isNull()) return 0;  // a text only Qt's own layout places
    require(mono.size() == picture.size() && mono.format() == QImage::Format_Mono, "1-bit picture of another size");
    for (int y = 0; y < symbol.height; ++y) {
        for (int x = 0; x < symbol.width; ++x)
            if ((mono.pixelIndex(x, y) == 1) != ((picture.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF))
                fail("1-bit pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") differs");
        const uchar* row = mono.constScanLine(y);
        for (int bit = symbol.width; bit < mono.bytesPerLine() * 8; ++bit)
            if (row[bit / 8] & (0x80 >> (bit % 8))) fail("a bit past the right edge is set in row " + std::to_string(y));
    }
    return 0;
}
