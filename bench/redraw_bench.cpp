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

// The same text drawn again (a changed setting): the painter has it laid
// out already.
void redrawWithText(benchmark::State& state, const SymbologyCase& c) {
    const tarvel::DrawRequest request = defaultRequest(c.symbology, true);
    const std::string data = dataFor(c.symbology);
    measurePair(state,
                {std::string("Neuzeichnen mit gleichem Text, ") + c.name, ReferenceKind::Peer, 0.5,
                 c.symbology == tarvel::Symbology::Code39
                     ? "libzint prints its text only from two pixels a module on, so its picture is "
                       "about twice as wide; bars 50 px tall in both"
                     : ""},
                {"draw + paintSymbol", [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); }, {}},
                {"libzint encode + raster with text", [&] { zintRaster(c.zintType, data); }, {}});
}

void redrawNewText(benchmark::State& state, const SymbologyCase& c) {
    tarvel::DrawRequest request = defaultRequest(c.symbology, true);
    const std::vector<std::string> texts = rotatingData(c.symbology);
    for (const std::string& t : texts) {
        request.data = tarvel::Text(t.begin(), t.end());
        symbolOf(request);  // every text must draw, or the figure measures a refusal
    }
    std::size_t next = 0;
    const std::string* data = &texts.front();
    measurePair(state,
                {std::string("Neuzeichnen mit neuem Text, ") + c.name, ReferenceKind::Peer, 0.6,
                 c.symbology == tarvel::Symbology::Code39
                     ? "a new data text each time, 1000 in turn, the same in both"
                     : ""},
                {"draw + paintSymbol, text not seen before",
                 [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); },
                 [&] {
                     data = &texts[next++ % texts.size()];
                     request.data = tarvel::Text(data->begin(), data->end());
                 }},
                {"libzint encode + raster with text", [&] { zintRaster(c.zintType, *data); }, {}});
}

void redrawWithoutText(benchmark::State& state, const SymbologyCase& c) {
    const tarvel::DrawRequest request = defaultRequest(c.symbology, false);
    const tarvel::Symbol symbol = symbolOf(request);
    measurePair(state, {std::string("Neuzeichnen ohne Text, ") + c.name, ReferenceKind::Floor, 2.0, ""},
                {"draw + paintSymbol", [&] { benchmark::DoNotOptimize(redraw(request, kDpi)); }, {}},
                {"plain loops: picture and bars", [&] { plainLoopPicture(symbol); }, {}});
}

}  // namespace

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

// What a user meets: every keystroke and every batch line brings a text
// the painter has not drawn before. Each symbology rotates through this
// many data texts, far more than the painter keeps laid out, and libzint
// draws the same texts in the same order.

// Data texts of the symbology's own character set and usual length, the
// same on every run (a fixed pseudo-random sequence).
std::vector<std::string> rotatingData(tarvel::Symbology s) {
    const char* alphabet = "0123456789";
    std::size_t length = 12;
    switch (s) {
    case tarvel::Symbology::Code39:
        alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
        length = 10;
        break;
    case tarvel::Symbology::EAN8:
        length = 7;
        break;
    case tarvel::Symbology::Code128B:
        alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./:AVToWaYe";
        length = 12;
        break;
    default:
        break;
    }
    const std::size_t n = std::strlen(alphabet);
    std::uint32_t seed = 0x7A12u + static_cast<std::uint32_t>(s);
    std::vector<std::string> texts;
    while (texts.size() < kRotatingTexts) {
        std::string t;
        for (std::size_t i = 0; i < length; ++i) {
            seed = seed * 1664525u + 1013904223u;
            t += alphabet[(seed >> 16) % n];
        }
        // Code 39 ignores blanks at either end; keep the texts apart.
        if (s == tarvel::Symbology::Code39 && (t.front() == ' ' || t.back() == ' ')) continue;
        texts.push_back(std::move(t));
    }
    return texts;
}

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
        benchmark::RegisterBenchmark((std::string("redraw_new_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawNewText(s, c); });
    for (const SymbologyCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("redraw_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawWithText(s, c); });
    for (const SymbologyCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("redraw_no_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawWithoutText(s, c); });
}

}  // namespace bench
