#include "core/label_fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/symbologies.h"

namespace tarvel {

namespace {

// Windows-1252's characters at 0x80 to 0x9F; 0 where it has none.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The advances of Liberation Sans (which has Helvetica's and Arial's) for
// the bytes 0x20 to 0xFF of Windows-1252, in thousandths of an em, as its
// horizontal metrics give them at 2048 units per em.
constexpr std::array<short, 224> kGlyphWidths = {
    278,  278, 355, 556, 556, 889,  667,  191,  333, 333,  389, 584, 278,  333, 278, 278,  //
    556,  556, 556, 556, 556, 556,  556,  556,  556, 556,  278, 278, 584,  584, 584, 556,  //
    1015, 667, 667, 722, 722, 667,  611,  778,  722, 278,  500, 667, 556,  833, 722, 778,  //
    667,  778, 722, 667, 611, 722,  667,  944,  667, 667,  611, 278, 278,  278, 469, 556,  //
    333,  556, 556, 500, 556, 556,  278,  556,  556, 222,  222, 500, 222,  833, 556, 556,  //
    556,  556, 333, 500, 278, 556,  500,  722,  500, 500,  500, 334, 260,  334, 584, 0,    //
    556,  0,   222, 556, 333, 1000, 556,  556,  333, 1000, 667, 333, 1000, 0,   611, 0,    //
    0,    222, 222, 333, 333, 350,  556,  1000, 333, 1000, 500, 333, 944,  0,   500, 667,  //
    278,  333, 556, 556, 556, 556,  260,  556,  333, 737,  370, 556, 584,  333, 737, 552,  //
    400,  549, 333, 333, 333, 576,  537,  333,  333, 333,  365, 556, 834,  834, 834, 611,  //
    667,  667, 667, 667, 667, 667,  1000, 722,  667, 667,  667, 667, 278,  278, 278, 278,  //
    722,  722, 778, 778, 778, 778,  778,  584,  778, 722,  722, 722, 722,  667, 667, 611,  //
    556,  556, 556, 556, 556, 556,  889,  500,  556, 556,  556, 556, 278,  278, 278, 278,  //
    556,  556, 556, 556, 556, 556,  556,  549,  611, 556,  556, 556, 556,  500, 556, 500,  //
};

constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr double kMillimetresPerInch = 25.4;
// The module range of a symbology whose standard leaves it to the
// application, in micrometres.
constexpr int kOpenRangeMinimum = 250, kOpenRangeMaximum = 1000;

std::optional<unsigned char> windows1252(char32_t c) {
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] != 0 && kWindows1252High[i] == c) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// "29,83 mm", "0,264 mm": to the hundredth (a module to the thousandth),
// a decimal comma, no trailing zeros.
std::string millimetres(double value, int decimals = 2) {
    const long long scale = decimals == 3 ? 1000 : 100;
    const long long units = std::llround(value * static_cast<double>(scale));
    std::string text = std::to_string(units / scale);
    if (const long long rest = units % scale; rest != 0) {
        std::string fraction = std::to_string(scale + rest).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "," + fraction;
    }
    return text + " mm";
}

std::string area(double width, double height) {
    const std::string w = millimetres(width);
    return w.substr(0, w.size() - 3) + " \xC3\x97 " + millimetres(height);
}

struct ModuleRange {
    int minimum, maximum;  // micrometres
};

ModuleRange moduleRange(const SymbologyInfo& info) {
    if (info.minimums.minModuleMicrometres > 0)
        return {info.minimums.minModuleMicrometres, info.minimums.maxModuleMicrometres};
    return {kOpenRangeMinimum, kOpenRangeMaximum};
}

// A module width in millimetres rounded down to a whole micrometre, or to
// whole dots at `dpi`.
double roundedDown(double module, std::optional<int> dpi) {
    if (dpi) return std::floor(module * *dpi / kMillimetresPerInch + 1e-9) * kMillimetresPerInch / *dpi;
    return std::floor(module * 1000 + 1e-9) / 1000;
}

// The symbol's shape in modules, as the fit needs it.
struct SymbolModules {
    double width = 0, height = 0;  // all of it, quiet zones and text included
    double length = 0;             // bars only (the first bar's left edge to the last one's right)
    double textLine = 0;           // the height beside the bars (the text line)
};

SymbolModules modulesOf(const Symbol& symbol, int barHeight) {
    int left = symbol.width, right = 0;
    for (const Bar& bar : symbol.bars) {
        left = std::min(left, bar.x1);
        right = std::max(right, bar.x2);
    }
    return {static_cast<double>(symbol.width), static_cast<double>(symbol.height),
            static_cast<double>(std::max(0, right - left)), static_cast<double>(symbol.height - barHeight)};
}

struct TextBlock {
    std::vector<PlacedLine> lines;  // placed from the block's top, left at 0
    double height = 0;
    std::string refusal;
};

TextBlock textBlock(const std::vector<Text>& texts, double room) {
    TextBlock block;
    for (const Text& text : texts) {
        const std::optional<std::string> bytes = labelTextBytes(text);
        if (!bytes) {
            const auto missing = std::find_if(text.begin(), text.end(),
                                              [](char32_t c) { return !windows1252(c) || !hasVisibleForm(c); });
            block.refusal = "Text »" + shownText(text) + "«: das Zeichen " + namedCharacter(*missing) +
                            " hat keinen Platz in der Schrift des Etiketts (Windows-1252)";
            return block;
        }
        const double ems = labelTextEms(*bytes);
        double size = kLabelTextPoints * kMillimetresPerPoint;
        if (ems * size > room) size = room / ems;
        if (size < kLabelSmallestTextPoints * kMillimetresPerPoint - 1e-9) {
            block.refusal = "Text »" + shownText(text) + "« ist auch in " +
                            std::to_string(static_cast<int>(kLabelSmallestTextPoints)) + " pt " +
                            millimetres(ems * kLabelSmallestTextPoints * kMillimetresPerPoint) +
                            " breit, das Etikett hat " + millimetres(room) + " Platz";
            return block;
        }
        const double lineHeight = kLabelLineSpacingEms * size;
        const double baseline =
            block.height + (lineHeight - (kLabelFontAscent + kLabelFontDescent) * size) / 2 + kLabelFontAscent * size;
        block.lines.push_back({*bytes, (room - ems * size) / 2, baseline, size, ems * size});
        block.height += lineHeight;
    }
    return block;
}

// How the module of a linear symbol without a nominal size is bounded by
// the height: its bars at least the greater of `percent` % of its length
// and `minimumBar` millimetres, with its text line below them.
double largestModuleForHeight(const SymbolModules& s, double room, int percent, double minimumBar) {
    double largest = room / (percent * s.length / 100 + s.textLine);
    if (s.textLine > 0) largest = std::min(largest, (room - minimumBar) / s.textLine);
    else if (minimumBar > room) largest = 0;
    return largest;
}

// The bar height, in modules, of a linear symbol without a nominal size at
// `module`: as tall as `room` allows, at least the standard's minimum and
// at most half the symbol's length.
int barModules(const SymbolModules& s, double module, double room, int percent, double minimumBar) {
    const double shortest = std::max(percent * s.length / 100 * module, minimumBar);
    const double wanted = std::min(room - s.textLine * module, std::max(shortest, s.length * module / 2));
    const int most = static_cast<int>(std::floor((room - s.textLine * module) / module + 1e-9));
    const int least = static_cast<int>(std::ceil(shortest / module - 1e-9));
    return std::clamp(std::max(least, static_cast<int>(std::floor(wanted / module + 1e-9))), 1,
                      std::max(1, std::min(most, kMaxBarHeight)));
}

std::optional<Symbol> drawnSymbol(const DrawRequest& request, std::string& refusal) {
    DrawOutcome outcome = draw(request);
    if (outcome.refusal) refusal = outcome.refusal->message;
    return std::move(outcome.symbol);
}

// The refusal of a symbol too large for its label at `module`.
std::string tooLarge(const SymbologyInfo& info, double width, double height, double module, bool given,
                     double roomWidth, double roomHeight, bool withText) {
    return std::string(info.name) + " braucht bei " +
           (given ? "der Modulbreite " : "der kleinsten Modulbreite der Norm (") + millimetres(module, 3) +
           (given ? " " : ") ") + area(width, height) + ", das Etikett hat innerhalb von " +
           millimetres(kLabelPaddingMicrometres / 1000.0) + " Rand" + (withText ? " neben dem Text " : " ") +
           area(roomWidth, roomHeight) + " Platz";
}

struct ModuleChoice {
    double module = 0;    // millimetres
    std::string refusal;  // why none fits
};

// The module for a symbol of the shape `s`: the given one, or the largest
// within the standard's range that the room takes; a refusal with the
// figures when the symbol does not fit even at the smallest.
ModuleChoice chooseModule(const SymbologyInfo& info, const SymbolModules& s, const LabelRequest& label, bool linearOpen,
                          double roomWidth, double roomHeight, bool withText) {
    const StandardMinimums& m = info.minimums;
    const double minimumBar = m.barHeightMicrometres / 1000.0;
    const ModuleRange range = moduleRange(info);
    const bool given = label.moduleMicrometres.has_value();
    double module = 0, largestUnrounded = 0;
    if (given) {
        module = roundedDown(*label.moduleMicrometres / 1000.0, label.dpi);
    } else {
        double largest = std::min(roomWidth / s.width, range.maximum / 1000.0);
        largest = std::min(largest, linearOpen
                                        ? largestModuleForHeight(s, roomHeight, m.barHeightPercentOfLength, minimumBar)
                                        : roomHeight / s.height);
        largestUnrounded = largest;
        module = roundedDown(largest, label.dpi);
    }
    const double smallest = given ? module : range.minimum / 1000.0;
    // Fits, but not in whole dots at the resolution.
    if (!given && label.dpi && module < smallest - 1e-9 && largestUnrounded >= smallest) {
        return {0, std::string(info.name) + ": die größte Modulbreite, die das Etikett fasst, ist bei " +
                       std::to_string(*label.dpi) + " dpi " +
                       std::to_string(std::lround(module * *label.dpi / kMillimetresPerInch)) + " Punkte (" +
                       millimetres(module, 3) + ") breit, weniger als die kleinste der Norm (" +
                       millimetres(smallest, 3) + ")"};
    }
    const double neededHeight =
        linearOpen
            ? std::max(m.barHeightPercentOfLength * s.length / 100 * smallest, minimumBar) + s.textLine * smallest
            : s.height * smallest;
    const bool fits = module > 0 && module >= smallest - 1e-9 && s.width * smallest <= roomWidth + 1e-9 &&
                      neededHeight <= roomHeight + 1e-9;
    if (!fits) {
        return {0, tooLarge(info, s.width * smallest, neededHeight, smallest, given, roomWidth, roomHeight, withText)};
    }

    return {module, {}};
}

}  // namespace

std::optional<std::string> labelTextBytes(TextView text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char32_t c : text) {
        const std::optional<unsigned char> code = windows1252(c);
        if (!code || !hasVisibleForm(c)) return std::nullopt;
        bytes += static_cast<char>(*code);
    }
    return bytes;
}

int labelGlyphWidth(unsigned char code) { return code < 0x20 ? 0 : kGlyphWidths[code - 0x20]; }

double labelTextEms(const std::string& bytes) {
    long long thousandths = 0;
    for (char c : bytes) thousandths += labelGlyphWidth(static_cast<unsigned char>(c));
    return static_cast<double>(thousandths) / 1000;
}

FittedLabel fitLabel(const DrawRequest& drawn, const LabelRequest& label) {
    FittedLabel out;
    const SymbologyInfo& info = symbologyInfo(drawn.symbology);
    const double labelWidth = label.widthMicrometres / 1000.0, labelHeight = label.heightMicrometres / 1000.0;
    const double padding = kLabelPaddingMicrometres / 1000.0;
    const double roomWidth = labelWidth - 2 * padding;
    if (roomWidth <= 0 || labelHeight - 2 * padding <= 0) {
        out.refusal = "Das Etikett von " + area(labelWidth, labelHeight) + " hat innerhalb von " +
                      millimetres(padding) + " Rand keinen Platz";
        return out;
    }

    TextBlock text = textBlock(label.textLines, roomWidth);
    if (!text.refusal.empty()) {
        out.refusal = text.refusal;
        return out;
    }
    const double textHeight = text.lines.empty() ? 0 : text.height + kLabelTextGapMillimetres;
    const double roomHeight = labelHeight - 2 * padding - textHeight;

    DrawRequest r = drawn;
    r.factor = 1;
    useStandardQuietZones(r);
    const std::optional<NominalSize> nominal = nominalSize(r.symbology);
    const bool linearOpen = !nominal && !info.isMatrix();
    const int probeBarHeight = 10;
    if (nominal) r.barHeight = fromAscii(std::to_string(nominal->barHeightModules));
    else if (linearOpen) r.barHeight = fromAscii(std::to_string(probeBarHeight));
    std::optional<Symbol> symbol = drawnSymbol(r, out.refusal);
    if (!symbol) return out;
    const SymbolModules s = modulesOf(*symbol, linearOpen ? probeBarHeight : 0);

    const ModuleChoice choice = chooseModule(info, s, label, linearOpen, roomWidth, roomHeight, !text.lines.empty());
    if (!choice.refusal.empty()) {
        out.refusal = choice.refusal;
        return out;
    }
    const double module = choice.module;
    if (linearOpen) {
        const StandardMinimums& m = info.minimums;
        const int bars = barModules(s, module, roomHeight, m.barHeightPercentOfLength, m.barHeightMicrometres / 1000.0);
        r.barHeight = fromAscii(std::to_string(bars));
        symbol = drawnSymbol(r, out.refusal);
        if (!symbol) return out;
    }
    for (const TextItem& item : symbol->texts) {
        if (!labelTextBytes(item.text)) {
            out.refusal = "Der Text »" + shownText(item.text) + "« des " + std::string(info.name) +
                          " hat Zeichen, die die Schrift des Etiketts (Windows-1252) nicht hat";
            return out;
        }
    }

    const double symbolWidth = symbol->width * module, symbolHeight = symbol->height * module;
    const double contentTop = (labelHeight - symbolHeight - textHeight) / 2;
    out.moduleMillimetres = module;
    out.symbolLeft = (labelWidth - symbolWidth) / 2;
    out.symbolTop = label.textAbove ? contentTop + textHeight : contentTop;
    const double textTop = label.textAbove ? contentTop : contentTop + symbolHeight + kLabelTextGapMillimetres;
    for (PlacedLine& line : text.lines) {
        line.left += padding;
        line.baseline += textTop;
    }
    out.lines = std::move(text.lines);
    out.symbol = std::move(symbol);
    out.request = std::move(r);
    return out;
}

}  // namespace tarvel
