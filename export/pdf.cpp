#include "export/pdf.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "render/paint_picture.h"
#include "render/text_raster.h"

namespace tarvel {

namespace {

constexpr long long kUnitsPerPoint = 10000;

// Ten-thousandths of a point as points with no more digits than they need:
// "110.4", "48".
std::string points(long long units) {
    std::string out = std::to_string(units / kUnitsPerPoint);
    if (const long long rest = units % kUnitsPerPoint; rest != 0) {
        std::string fraction = std::to_string(rest);
        fraction.insert(0, 4 - fraction.size(), '0');
        while (fraction.back() == '0') fraction.pop_back();
        out += '.' + fraction;
    }
    return out;
}

// `dots` dots at `dpi` in ten-thousandths of a point, rounded down: a page a
// little smaller than the picture is rasterised to its whole dots, one a
// little larger to a further row of white.
long long pointUnits(long long dots, int dpi) { return dots * 72 * kUnitsPerPoint / dpi; }

// The length of one dot at `dpi` in points, 72 / dpi, to ten decimal places
// and without trailing zeros: "0.75", "0.24", "0.3546798030" less its zero.
// std::to_chars, unlike printf, writes a decimal point whatever the locale.
std::string pointsPerDot(int dpi) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, 72.0 / dpi, std::chars_format::fixed, 10).ptr;
    std::string out(digits, end);
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// The byte WinAnsiEncoding gives a character, '?' for one it lacks
// (ISO 32000-1, Annex D.2): ASCII and the printable Latin-1 characters are
// their own codes; 0x80-0x9F hold the typographic characters of Windows
// code page 1252.
char winAnsi(char32_t c) {
    if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    static constexpr struct {
        char32_t character;
        unsigned char code;
    } kTypographic[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
        {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
        {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
        {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
    };
    for (const auto& entry : kTypographic)
        if (entry.character == c) return static_cast<char>(entry.code);
    return '?';
}

// A PDF literal string of the text: "(400638133368)", with the
// parentheses and backslashes escaped (ISO 32000-1, 7.3.4.2).
std::string literalString(TextView text) {
    std::string out = "(";
    for (char32_t c : text) {
        const char code = winAnsi(c);
        if (code == '(' || code == ')' || code == '\\') out += '\\';
        out += code;
    }
    return out + ')';
}

// The page's drawing, in dots of the page from its top-left corner: the
// first transformation scales a dot to its points and turns y downwards.
std::string pageContent(const Symbol& symbol, int pictureDpi, int pageDpi, int scale, long long pageTop) {
    const std::string width = std::to_string(static_cast<long long>(symbol.width) * scale);
    const std::string height = std::to_string(static_cast<long long>(symbol.height) * scale);
    const std::string dot = pointsPerDot(pageDpi);
    std::string out;
    out.reserve(symbol.bars.size() * 24 + 256);
    out += "q\n" + dot + " 0 0 -" + dot + " 0 " + points(pageTop) + " cm\n";
    // Nothing is drawn outside the symbol's rectangle, as in the picture.
    out += "0 0 " + width + ' ' + height + " re W n\n";
    out += "1 g\n0 0 " + width + ' ' + height + " re f\n0 g\n";
    // Each bar filled on its own: a reader that fits a lone rectangle to
    // the pixel grid (as poppler does) then gives it its exact columns.
    for (const Bar& bar : symbol.bars) {
        if (bar.x2 <= bar.x1 || bar.bottom <= bar.top) continue;
        out += std::to_string(static_cast<long long>(bar.x1) * scale) + ' ' +
               std::to_string(static_cast<long long>(bar.top) * scale) + ' ' +
               std::to_string(static_cast<long long>(bar.x2 - bar.x1) * scale) + ' ' +
               std::to_string(static_cast<long long>(bar.bottom - bar.top) * scale) + " re f\n";
    }
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // No pixel height in the picture, no text here either.
        const int pixelSize = pointsToPixels(item.pointSize, pictureDpi);
        if (pixelSize <= 0) continue;
        const int size = pixelSize * scale;
        const TextBox box = measureText(size, item.text);
        const long long x = static_cast<long long>(item.x) * scale, y = static_cast<long long>(item.y) * scale;
        out += "1 g\n" + std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(box.width) + ' ' +
               std::to_string(box.ascent + box.descent) + " re f\n0 g\n";
        // The text matrix turns y upwards again, so the glyphs stand upright
        // on the baseline.
        out += "BT\n/F1 " + std::to_string(size) + " Tf\n1 0 0 -1 " + std::to_string(x) + ' ' +
               std::to_string(y + box.ascent) + " Tm\n" + literalString(item.text) + " Tj\nET\n";
    }
    out += "Q\n";
    return out;
}

// The objects of a document, numbered from 1 in the order they are added,
// and the cross-reference table that finds them (ISO 32000-1, 7.5).
class PdfDocument {
public:
    PdfDocument() { bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

    void addObject(const std::string& body) {
        offsets_.push_back(bytes_.size());
        bytes_ += std::to_string(offsets_.size()) + " 0 obj\n" + body + "\nendobj\n";
    }

    void addStream(const std::string& data) {
        addObject("<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "endstream");
    }

    // The table, the trailer naming the catalogue (object `root`) and the
    // document information (object `info`), and the end.
    std::string finish(int root, int info) {
        const std::size_t table = bytes_.size();
        const std::string count = std::to_string(offsets_.size() + 1);
        bytes_ += "xref\n0 " + count + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets_) {
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            bytes_ += entry;
        }
        bytes_ += "trailer\n<< /Size " + count + " /Root " + std::to_string(root) + " 0 R /Info " +
                  std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
        return std::move(bytes_);
    }

private:
    std::string bytes_;
    std::vector<std::size_t> offsets_;
};

}  // namespace

std::string pdfBytes(const Symbol& symbol, int pictureDpi, int pageDpi, int dotsPerPixel) {
    // The raster picture's size at `pageDpi`.
    const long long width = pointUnits(static_cast<long long>(symbol.width) * dotsPerPixel, pageDpi);
    const long long height = pointUnits(static_cast<long long>(symbol.height) * dotsPerPixel, pageDpi);
    const std::string content = pageContent(symbol, pictureDpi, pageDpi, dotsPerPixel, height);

    PdfDocument document;
    document.addObject("<< /Type /Catalog /Pages 2 0 R >>");
    document.addObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    document.addObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + points(width) + ' ' + points(height) +
                       "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>");
    document.addStream(content);
    document.addObject("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    document.addObject("<< /Creator (Tarvel) /Producer (Tarvel) >>");
    return document.finish(1, 6);
}

}  // namespace tarvel
