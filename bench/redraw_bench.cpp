// A redraw runs on every change of a setting: encode the data, make a fresh
// picture, paint bars and text. Measured per symbology at the window's
// default settings against libzint encoding and rastering the same data
// with its text, and, without text, against plain loops that fill a
// picture of the same size and its bars.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <zint.h>

#include "bench/benchmarks.h"
#include "bench/figures.h"
#include "bench/matrix_peer.h"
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

// The shortest-form Code 128 and GS1-128 against libzint at the same
// picture size: 2 pixels a module (libzint's scale 1), a quiet zone of 10
// modules on either side (the quiet zone ISO/IEC 15417 asks for), bars 50
// pixels tall and the text line of each, or none; the bar height of
// Tarvel's picture is chosen so that both pictures are equally tall. The
// redraw of the matrix symbols (bench/matrix_peer.h) measures them: it
// checks every picture's size first and refuses to measure (the
// benchmark's line shows why) where they differ.
constexpr int kLinearFactor = 2;
constexpr int kLinearQuietModules = 10;
constexpr int kZintBarModules = 25;  // libzint's height, in modules: 50 pixels at scale 1

// Set where the sizes differ; the benchmark's line names the picture.
bool linearSizesDiffered = false;

struct LinearPeerCase {
    const char* name;   // in the benchmark's name
    const char* label;  // in the summary
    tarvel::Symbology symbology;
};

const LinearPeerCase kLinearPeerCases[] = {
    {"Code 128 shortest", "Code 128 (automatisch)", tarvel::Symbology::Code128Auto},
    {"GS1-128", "GS1-128", tarvel::Symbology::GS1_128},
};

zint_symbol* zintLinear(int type, bool gs1, bool text, const std::string& data) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = type;
    if (gs1) z->input_mode = GS1_MODE;
    z->height = kZintBarModules;
    z->show_hrt = text ? 1 : 0;
    z->scale = kLinearFactor / 2.0f;
    z->whitespace_width = kLinearQuietModules;
    const int rc = ZBarcode_Encode_and_Buffer(z, reinterpret_cast<const unsigned char*>(data.data()),
                                              static_cast<int>(data.size()), 0);
    if (rc >= ZINT_ERROR) {
        std::fprintf(stderr, "libzint: %s\n", z->errtxt);
        std::abort();
    }
    return z;
}

// A GTIN-14's check digit over its first 13 digits: weights 3 and 1 from
// the right (GS1 General Specifications, 7.9).
char gtinCheckDigit(const std::string& digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const int d = digits[digits.size() - 1 - i] - '0';
        sum += i % 2 == 0 ? 3 * d : d;
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// kRotatingTexts element strings (01)(17)(10) of a pack's label: GTIN,
// expiry and batch changing, the same on every run; as Tarvel
// (parentheses) and libzint (brackets) take them. libzint 2.11 chooses its
// code sets by fixed rules rather than the shortest form and needs a
// character or two more for some texts of other shapes (a serial of
// digits and letters after the batch); for these, both symbols are equally
// long.
std::vector<PeerText> rotatingGs1128() {
    std::uint32_t seed = 0x6128u;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % n;
    };
    auto pick = [&next](const char* alphabet, int count) {
        const auto n = static_cast<std::uint32_t>(std::strlen(alphabet));
        std::string s;
        for (int i = 0; i < count; ++i) s += alphabet[next(n)];
        return s;
    };
    std::vector<PeerText> texts;
    while (texts.size() < kRotatingTexts) {
        std::string gtin = "0400638" + pick("0123456789", 6);
        gtin += gtinCheckDigit(gtin);
        char expiry[8];
        std::snprintf(expiry, sizeof expiry, "27%02u%02u", next(12) + 1, next(28) + 1);
        const std::string batch = pick("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 6);
        const std::string fields[] = {"01", gtin, "17", expiry, "10", batch};
        PeerText t;
        for (std::size_t i = 0; i < std::size(fields); i += 2) {
            t.tarvel += "(" + fields[i] + ")" + fields[i + 1];
            t.zint += "[" + fields[i] + "]" + fields[i + 1];
        }
        texts.push_back(std::move(t));
    }
    return texts;
}

// Tarvel's request at the picture size of libzint's: the bar height is
// what makes the heights equal, the text line of each being its own.
tarvel::DrawRequest linearRequest(tarvel::Symbology s, bool text, const PeerText& first,
                                  const std::function<zint_symbol*(const std::string&)>& zint) {
    tarvel::DrawRequest r;
    r.symbology = s;
    r.data = tarvel::Text(first.tarvel.begin(), first.tarvel.end());
    r.factor = kLinearFactor;
    r.quietZone = kLinearQuietModules * kLinearFactor;
    r.textSize = text ? 8 : 0;
    zint_symbol* z = zint(first.zint);
    const int textLine = text ? r.textSize + 7 : 0;
    const std::string bars = std::to_string(z->bitmap_height - textLine);
    r.barHeight = tarvel::Text(bars.begin(), bars.end());
    ZBarcode_Delete(z);
    return r;
}

void linearRedrawNewText(benchmark::State& state, tarvel::Symbology s, const char* name, bool text) {
    const bool gs1 = s == tarvel::Symbology::GS1_128;
    const int type = gs1 ? BARCODE_GS1_128 : BARCODE_CODE128;
    std::vector<PeerText> texts;
    if (gs1) texts = rotatingGs1128();
    else
        for (const std::string& t : rotatingData(s)) texts.push_back({t, t});
    std::function<zint_symbol*(const std::string&)> zint = [type, gs1, text](const std::string& d) {
        return zintLinear(type, gs1, text, d);
    };
    const tarvel::DrawRequest request = linearRequest(s, text, texts.front(), zint);
    measureMatrixRedraw(state,
                        {{std::string("Neuzeichnen mit neuem Text, ") + name + (text ? ", mit Text" : ", ohne Text"),
                          ReferenceKind::Peer, 0.6,
                          gs1 ? "1000 Elementketten (01)(17)(10) in Folge, in beiden dieselben; 2 Pixel je "
                                "Modul, Ruhezone 10 Module, Bildgröße in beiden gleich (geprüft)"
                              : "1000 Texte aus Ziffern, Buchstaben und Zeichen in Folge, in beiden dieselben; 2 "
                                "Pixel je Modul, Ruhezone 10 Module, Bildgröße in beiden gleich (geprüft)"},
                         gs1 ? "GS1-128" : "Code-128",
                         "draw + paintSymbol, text not seen before",
                         std::move(texts),
                         request,
                         std::move(zint)},
                        linearSizesDiffered);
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
    case tarvel::Symbology::Code128Auto:
        // Runs of digits among letters, so that code set C comes and goes.
        alphabet =
            "01234567890123456789012345678901234567890123456789"  // digits: half of all
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz -./";
        length = 16;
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
    for (const LinearPeerCase& c : kLinearPeerCases)
        for (bool text : {true, false}) {
            const std::string name = std::string("redraw_new_text/") + c.name + (text ? "/text" : "/no_text");
            auto run = [&c, text](benchmark::State& s) { linearRedrawNewText(s, c.symbology, c.label, text); };
            benchmark::RegisterBenchmark(name.c_str(), run);
        }
    for (const SymbologyCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("redraw_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawWithText(s, c); });
    for (const SymbologyCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("redraw_no_text/") + c.name).c_str(),
                                     [&c](benchmark::State& s) { redrawWithoutText(s, c); });
}

}  // namespace bench
