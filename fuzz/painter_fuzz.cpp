// The painter on small symbols of any shape the symbol model allows: bars
// anywhere inside the picture, in any order, overlapping or not, and text
// items of any allowed size at any place, inside the picture or not. The picture
// must have the symbol's size, hold only black and white, and above the
// first text line be black exactly where a bar lies. AddressSanitizer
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
        s.bars.push_back({x1, x2, in.ConsumeIntegralInRange(1, s.height)});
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
            if (y < b.bottom) std::fill(black.begin() + b.x1, black.begin() + b.x2, 1);
        for (int x = 0; x < symbol.width; ++x) {
            const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF)
                fail("pixel neither black nor white at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
            if (y < clearRows && (c == 0) != (black[static_cast<std::size_t>(x)] != 0))
                fail("pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                     (c == 0 ? "black outside every bar" : "white inside a bar"));
        }
    }
    return 0;
}
