#include "export/svg.h"

#include <charconv>
#include <vector>

#include "core/text.h"
#include "render/paint_picture.h"
#include "render/text_raster.h"

namespace tarvel {

namespace {

// The family the text names: Arial, whose metrics the program's built-in
// Liberation Sans shares, so that a viewer's Arial (or its stand-in) fills
// the cells the painter measured.
constexpr char kSvgFontFamily[] = "Arial";

// XML 1.0 has no place for most control characters, not even as character
// references; they are shown by their Unicode control pictures, the way a
// reader of the printed label would want to see them. A leading U+FEFF is
// a character of the text like any other, not a byte order mark.
void appendXmlText(std::string& out, TextView text) {
    Text xml;
    xml.reserve(text.size());
    for (char32_t c : text) {
        switch (c) {
        case U'&': xml += U"&amp;"; continue;
        case U'<': xml += U"&lt;"; continue;
        case U'>': xml += U"&gt;"; continue;
        case U'"': xml += U"&quot;"; continue;
        default: break;
        }
        if (c < 0x20) c = 0x2400 + c;
        else if (c == 0x7F) c = 0x2421;
        else if ((c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) c = 0xFFFD;
        xml += c;
    }
    out += toUtf8(xml);
}

std::string number(long long v) { return std::to_string(v); }

// The decimal digits of v at `at` (room for 11 characters); the end.
char* putNumber(char* at, int v) { return std::to_chars(at, at + 11, v).ptr; }

// Every bar as a closed rectangle of one path: a matrix symbol has hundreds
// of dark runs, which as elements of their own would make most of the file
// and most of a viewer's work. "M1 0h2v10h-2z" is the bar over columns 1
// and 2, rows 0 to 9. Each bar is put together in a buffer of its own and
// appended at once.
void appendBarsPath(std::string& out, const std::vector<Bar>& bars) {
    out += "<path fill=\"#000\" d=\"";
    out.reserve(out.size() + bars.size() * 24 + 8);
    bool first = true;
    for (const Bar& bar : bars) {
        if (bar.x2 <= bar.x1 || bar.bottom <= bar.top) continue;
        // Five numbers of at most 11 characters and 8 others.
        char piece[64];
        char* at = piece;
        if (!first) *at++ = ' ';
        first = false;
        *at++ = 'M';
        at = putNumber(at, bar.x1);
        *at++ = ' ';
        at = putNumber(at, bar.top);
        *at++ = 'h';
        at = putNumber(at, bar.x2 - bar.x1);
        *at++ = 'v';
        at = putNumber(at, bar.bottom - bar.top);
        *at++ = 'h';
        *at++ = '-';
        at = putNumber(at, bar.x2 - bar.x1);
        *at++ = 'z';
        out.append(piece, static_cast<std::size_t>(at - piece));
    }
    out += "\"/>\n";
}

// `dots` dots at `dpi` in millimetres, to a tenth of a micrometre and with
// no more digits than they need: 468 dots at 300 dpi are "39.624mm".
std::string millimetres(long long dots, int dpi) {
    constexpr long long kTenthMicrometresPerInch = 254000;
    const long long tenths = (dots * kTenthMicrometresPerInch * 2 + dpi) / (2LL * dpi);
    std::string out = number(tenths / 10000);
    if (const long long rest = tenths % 10000; rest != 0) {
        std::string fraction = number(rest);
        fraction.insert(0, 4 - fraction.size(), '0');
        while (fraction.back() == '0') fraction.pop_back();
        out += '.' + fraction;
    }
    return out + "mm";
}

}  // namespace

std::string svgBytes(const Symbol& symbol, int dpi, const std::optional<PrintModule>& onPaper) {
    const std::string w = number(symbol.width), h = number(symbol.height);
    // The drawing stays in the symbol's pixels (the viewBox); only the size
    // it is shown at changes. On paper that is the raster picture's: every
    // pixel is the module's whole dots at the printing resolution, not the
    // module's width rounded to a micrometre.
    const auto shown = [&](int pixels) {
        return onPaper ? millimetres(static_cast<long long>(pixels) * onPaper->dots, onPaper->dpi) : number(pixels);
    };
    const std::string shownWidth = shown(symbol.width);
    const std::string shownHeight = shown(symbol.height);
    std::string out;
    // The header, the background and a bar's usual share: one allocation.
    out.reserve(320 + symbol.bars.size() * 24);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + shownWidth + "\" height=\"" + shownHeight +
           "\" viewBox=\"0 0 " + w + ' ' + h + "\" shape-rendering=\"crispEdges\">\n";
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";
    appendBarsPath(out, symbol.bars);
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // A size of less than half a pixel has no pixel height: the picture
        // shows no text there, and neither does the file.
        const int pixelSize = pointsToPixels(item.pointSize, dpi);
        if (pixelSize <= 0) continue;
        // The cell and the baseline are measured by the picture's painter, so
        // the text stands where the picture has it, on the cell it paints.
        const TextBox box = measureText(pixelSize, item.text);
        out += "<rect x=\"" + number(item.x) + "\" y=\"" + number(item.y) + "\" width=\"" + number(box.width) +
               "\" height=\"" + number(box.ascent + box.descent) + "\" fill=\"#fff\"/>\n";
        out += "<text x=\"" + number(item.x) + "\" y=\"" + number(item.y + box.ascent) + "\" font-family=\"" +
               std::string(kSvgFontFamily) + "\" font-size=\"" + number(pixelSize) +
               "px\" fill=\"#000\" xml:space=\"preserve\">";
        appendXmlText(out, item.text);
        out += "</text>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace tarvel
