// A redraw runs on every change of a setting: encode the data, make a fresh
// picture, paint bars and text. Measured per symbology at the window's
// default settings against libzint encoding and rastering the same data
// with its text, and, without text, against plain loops that fill a
// picture of the same size and its bars.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zint.h>

#include "bench/figures.h"
#include "bench/benchmarks.h"
#include "core/drawing.h"
#include "render/painter.h"

namespace bench {

namespace {

constexpr int kDpi = 96;

struct SymbologyCase {
    const char* name;
    tarvel::Symbology symbology;
    int zintType;
};

const SymbologyCase kCases[] = {
    {"Code 39", tarvel::Symbology::Code39, BARCODE_CODE39},
    {"Interleaved 2 of 5", tarvel::Symbology::Interleaved2of5, BARCODE_C25INTER},
    {"EAN-13", tarvel::Symbology::EAN13, BARCODE_EANX},
    {"EAN-8", tarvel::Symbology::EAN8, BARCODE_EANX},
    {"Code 128 B", tarvel::Symbology::Code128B, BARCODE_CODE128},
};

// The window's default data field, as each symbology completes it.
std::string dataFor(tarvel::Symbology s) {
    return s == tarvel::Symbology::EAN8 ? "4006381" : "400638133368";
}

tarvel::DrawRequest defaultRequest(tarvel::Symbology s, bool text) {
    tarvel::DrawRequest r;
    r.symbology = s;
    const std::string data = dataFor(s);
    r.data = tarvel::Text(data.begin(), data.end());
    r.textSize = text ? 8 : 0;
    r.eanDigits = text;
    return r;
}

tarvel::Symbol symbolOf(const tarvel::DrawRequest& r) {
    tarvel::DrawOutcome out = tarvel::draw(r);
    if (!out.symbol) std::abort();
    return std::move(*out.symbol);
}

// libzint with its text below the bars: it prints text from scale 1 on
// (two pixels a module), so that is the scale; the bars are 50 pixels
// tall like ours.
void zintRaster(int type, const std::string& data) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = type;
    z->height = 25;
    z->scale = 1;
    z->show_hrt = 1;
    const int rc = ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data.data()),
                                              static_cast<int>(data.size()), 0);
    if (rc >= ZINT_ERROR) std::abort();
    benchmark::DoNotOptimize(z->bitmap);
    ZBarcode_Delete(z);
}

void redrawWithText(benchmark::State& state, const SymbologyCase& c) {
    const tarvel::DrawRequest request = defaultRequest(c.symbology, true);
    const std::string data = dataFor(c.symbology);
    measurePair(state,
                {std::string("Neuzeichnen mit Text, ") + c.name, ReferenceKind::Peer, 1.0,
                 c.symbology == tarvel::Symbology::Code39
                     ? "libzint prints its text only from two pixels a module on, so its picture is "
                       "about twice as wide; bars 50 px tall in both"
                     : ""},
                {"draw + paintSymbol", [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); }, {}},
                {"libzint encode + raster with text", [&] { zintRaster(c.zintType, data); }, {}});
}

// A redraw whose text was never drawn before: Qt lays it out and the
// glyphs are looked up (typing into the data field).
void redrawNewText(benchmark::State& state) {
    tarvel::DrawRequest request = defaultRequest(tarvel::Symbology::Code39, true);
    unsigned counter = 0;
    std::string data;
    measurePair(state, {"Neuzeichnen mit neuem Text, Code 39", ReferenceKind::Peer, 0, ""},
                {"draw + paintSymbol, text not seen before",
                 [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); },
                 [&] {
                     data = "4006381" + std::to_string(10000 + counter++ % 90000);
                     request.data = tarvel::Text(data.begin(), data.end());
                 }},
                {"libzint encode + raster with text", [&] { zintRaster(BARCODE_CODE39, data); }, {}});
}

void redrawWithoutText(benchmark::State& state, const SymbologyCase& c) {
    const tarvel::DrawRequest request = defaultRequest(c.symbology, false);
    const tarvel::Symbol symbol = symbolOf(request);
    measurePair(state, {std::string("Neuzeichnen ohne Text, ") + c.name, ReferenceKind::Floor, 2.0, ""},
                {"draw + paintSymbol", [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); }, {}},
                {"plain loops: picture and bars", [&] { plainLoopPicture(symbol); }, {}});
}

}  // namespace

QImage redraw(const tarvel::DrawRequest& request, int dpi) {
    tarvel::DrawOutcome out = tarvel::draw(request);
    return out.symbol ? tarvel::paintSymbol(*out.symbol, dpi) : QImage();
}

// The floor: a fresh buffer of the picture's size, filled row by row in the
// simplest loops there are: each row white, then the bars that reach it.
void plainLoopPicture(const tarvel::Symbol& symbol) {
    const int w = symbol.width, h = symbol.height;
    auto* pixels = static_cast<std::uint32_t*>(std::malloc(static_cast<std::size_t>(w) * h * 4));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * w;
        for (int x = 0; x < w; ++x) row[x] = 0xFFFFFFFFu;
        for (const tarvel::Bar& bar : symbol.bars)
            if (y < bar.bottom)
                for (int x = std::max(bar.x1, 0); x < bar.x2 && x < w; ++x) row[x] = 0xFF000000u;
    }
    benchmark::DoNotOptimize(pixels);
    benchmark::ClobberMemory();
    std::free(pixels);
}

void registerRedrawBenchmarks() {
    for (const SymbologyCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("redraw_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawWithText(s, c); });
    benchmark::RegisterBenchmark("redraw_text/new text", redrawNewText);
    for (const SymbologyCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("redraw_no_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawWithoutText(s, c); });
}

}  // namespace bench
