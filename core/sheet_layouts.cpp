/*
 * Turns the text of the sheet options into a checked label geometry in micrometres, and prints the
 * table of known sheets. readSheetLayout first looks the text up among the named layouts;
 * otherwise it splits it into page, grid and label size, then settles the pitch, then the margins,
 * and passes the result to sheetLayoutProblem. The small readers work on views into the caller's
 * text and report bad input by throwing SheetLayoutError, while micrometresFromText returns
 * nothing and leaves the message to its caller. The tables are constants, so no call changes what
 * a later one sees.
 */
#include "core/sheet_layouts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>
#include <vector>

namespace tarvel {

namespace {

constexpr int kA4Width = 210000, kA4Height = 297000;

// A grid centred on its page without gaps between the labels.
SheetLayout centred(const char* name, int columns, int rows, int width, int height) {
    // The values are positional and must follow the order of SheetLayout's fields, where the top
    // margin comes before the left one. For 3 × 8 labels of 70 × 36 mm the top margin is (297000 -
    // 288000) / 2 = 4500 and the left one 0.
    return SheetLayout{name,
                       kA4Width,
                       kA4Height,
                       columns,
                       rows,
                       width,
                       height,
                       (kA4Height - rows * height) / 2,
                       (kA4Width - columns * width) / 2,
                       width,
                       height};
}

// The common A4 label sheets as sold: the sizes of their labels and grids.
// The two with gaps between their columns are the common 21- and 14-label
// sheets, whose pitch and margins are the sheets' own: 63,5 × 38,1 mm at a
// pitch of 66 mm (7,25 mm left and right of the grid, 15,15 mm above and
// below it) and 99,1 × 38,1 mm at 101,6 mm (4,65 mm and 15,15 mm).
const std::array<SheetLayout, 9> kNamedLayouts = {
    centred("a4-3x7-70x42.3", 3, 7, 70000, 42300),
    centred("a4-3x8-70x37", 3, 8, 70000, 37000),
    centred("a4-3x8-70x36", 3, 8, 70000, 36000),
    centred("a4-2x8-105x37", 2, 8, 105000, 37000),
    centred("a4-4x10-48.5x25.4", 4, 10, 48500, 25400),
    centred("a4-3x11-70x25.4", 3, 11, 70000, 25400),
    SheetLayout{"a4-3x7-63.5x38.1", kA4Width, kA4Height, 3, 7, 63500, 38100, 15150, 7250, 66000, 38100},
    SheetLayout{"a4-2x7-99.1x38.1", kA4Width, kA4Height, 2, 7, 99100, 38100, 15150, 4650, 101600, 38100},
    centred("a4-1x1-210x297", 1, 1, kA4Width, kA4Height),
};

// The names are kept in lower case because pageOf compares them with lowered text.
struct PageSize {
    const char* name;
    int width, height;
};

// ISO 216's A sizes and the North American letter and legal.
constexpr std::array kPageSizes = {
    PageSize{"a3", 297000, 420000}, PageSize{"a4", kA4Width, kA4Height}, PageSize{"a5", 148000, 210000},
    PageSize{"a6", 105000, 148000}, PageSize{"letter", 215900, 279400},  PageSize{"legal", 215900, 355600},
};

// Labels larger than a metre or a grid of more than 100 labels a side are
// no sheet of labels; the limits keep every sum of the geometry in an int.
constexpr int kMaxMicrometres = 1000000;
// With both limits the widest grid is 99 * 1000000 + 1000000 = 100000000 micrometres, and a margin
// adds at most 1000000 more, well inside a 32-bit int.
constexpr int kMaxGridSide = 100;

std::string lowered(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because tolower is undefined for negative values, which the
    // bytes of "×" or "ß" would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Returns a view into the same characters, so the caller's text must outlive the result.
std::string_view withoutSpaceAround(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Drops empty parts, so several separators in a row count as one and those at the ends are
// ignored. The parts are views into `text`.
std::vector<std::string_view> splitOn(std::string_view text, const auto& isSeparator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the last character, so that the end of the text closes the last part as a
    // separator would.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isSeparator(text[i])) continue;
        if (i > start) parts.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

// "3x8", "70x42.3", "3×8": two parts around an x.
std::optional<std::pair<std::string_view, std::string_view>> pairAroundX(std::string_view text) {
    constexpr std::string_view kTimes = "\xC3\x97";
    // The multiplication sign is two bytes in UTF-8, so it is searched for as a string and skipped
    // by its full length. The text is cut at the first sign found: "3x8x2" gives "3" and "8x2",
    // and the number readers then refuse the second part.
    if (const std::size_t times = text.find(kTimes); times != std::string_view::npos)
        return std::pair(text.substr(0, times), text.substr(times + kTimes.size()));
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    return std::pair(text.substr(0, x), text.substr(x + 1));
}

// Takes digits alone, without sign or blanks. Three digits at most keep the value below 1000, so
// the sum cannot overflow; the range itself is checked in gridOf.
std::optional<int> wholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Callers dereference their optionals right after the check that calls this, which is sound only
// because it never returns.
[[noreturn]] void refuse(const std::string& why) { throw SheetLayoutError("--sheet: " + why); }

// A size "70x37" in micrometres, each side above 0 and at most a metre.
std::pair<int, int> sizeOf(std::string_view text, const char* what) {
    // Without an x there are no parts, and both sides stay empty, so the one test below covers a
    // missing separator, an unreadable number and a figure out of range.
    const auto parts = pairAroundX(text);
    const std::optional<int> width = parts ? micrometresFromText(parts->first) : std::nullopt;
    const std::optional<int> height = parts ? micrometresFromText(parts->second) : std::nullopt;
    if (!width || !height || *width <= 0 || *height <= 0 || *width > kMaxMicrometres || *height > kMaxMicrometres)
        refuse("»" + std::string(text) + "« ist keine " + what +
               " der Form BREITExHÖHE in Millimetern (z. B. 70x37, größer als 0 und höchstens 1000)");
    return {*width, *height};
}

// Names are tried before figures: "A4" gives 210000 × 297000, while "100x150" matches no name and
// is read as 100000 × 150000. The message quotes the text as typed, not the lowered copy.
std::pair<int, int> pageOf(std::string_view text) {
    const std::string name = lowered(text);
    for (const PageSize& page : kPageSizes)
        if (name == page.name) return {page.width, page.height};
    return sizeOf(text, "Seitengröße (A3, A4, A5, A6, Letter, Legal oder");
}

std::pair<int, int> gridOf(std::string_view text) {
    const auto parts = pairAroundX(text);
    const std::optional<int> columns = parts ? wholeNumber(parts->first) : std::nullopt;
    const std::optional<int> rows = parts ? wholeNumber(parts->second) : std::nullopt;
    if (!columns || !rows || *columns < 1 || *rows < 1 || *columns > kMaxGridSide || *rows > kMaxGridSide)
        refuse("»" + std::string(text) + "« ist kein Raster der Form SPALTENxZEILEN (z. B. 3x8, je 1 bis " +
               std::to_string(kMaxGridSide) + ")");
    return {*columns, *rows};
}

// "15.15,7.25", "15,15;7,25" or "15,15 7,25": two figures, separated by a
// semicolon, by blanks, or (with decimal points) by a comma.
std::pair<int, int> figurePair(std::string_view text, const char* option, const char* form) {
    const std::string_view trimmed = withoutSpaceAround(text);
    std::vector<std::string_view> parts;
    // The order of these tests matters, since a comma may also be a decimal sign. In "15,15;7,25"
    // the semicolon separates and the commas stay in the figures, giving 15150 and 7250. The comma
    // separates only when there is neither semicolon nor blank inside, so "15,15" alone is read as
    // 15 mm and 15 mm.
    if (trimmed.find(';') != std::string_view::npos) parts = splitOn(trimmed, [](char c) { return c == ';'; });
    else if (trimmed.find_first_of(" \t") != std::string_view::npos)
        parts = splitOn(trimmed, [](char c) { return c == ' ' || c == '\t'; });
    else parts = splitOn(trimmed, [](char c) { return c == ','; });
    std::optional<int> first, second;
    if (parts.size() == 2) {
        first = micrometresFromText(withoutSpaceAround(parts[0]));
        second = micrometresFromText(withoutSpaceAround(parts[1]));
    }
    // Zero is accepted here, unlike in sizeOf, because a margin may be 0. A pitch of 0 is left to
    // sheetLayoutProblem, which refuses it as soon as there is more than one label on that side.
    if (!first || !second || *first > kMaxMicrometres || *second > kMaxMicrometres)
        throw SheetLayoutError(std::string(option) + ": »" + std::string(text) + "« sind nicht zwei Maße " + form +
                               " in Millimetern (z. B. 15.15,7.25 oder 15,15;7,25)");
    return {*first, *second};
}

// How much of one side the grid takes: the last label's far edge.
long long gridExtent(int count, int pitch, int label) { return static_cast<long long>(count - 1) * pitch + label; }

}  // namespace

// For a4-3x8-70x37, index 4 is column 1, row 1, so its corner lies at 70000 from the left and 500
// + 37000 = 37500 from the top. The layout needs at least one column, as the index is divided by
// it.
LabelCell labelCell(const SheetLayout& layout, int index) {
    const int column = index % layout.columns, row = index / layout.columns;
    return {layout.marginLeft + column * layout.pitchHorizontal, layout.marginTop + row * layout.pitchVertical};
}

std::span<const SheetLayout> namedSheetLayouts() { return kNamedLayouts; }

std::optional<int> micrometresFromText(std::string_view text) {
    // Twelve characters at most keep `whole` below 10^12, so multiplying it by 1000 further down
    // stays far within a long long.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long whole = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) whole = whole * 10 + (text[i] - '0');
    // At least one digit must come before the decimal sign, so ".5" is refused, and so is a
    // leading minus.
    if (i == 0) return std::nullopt;
    long long fraction = 0;
    int decimals = 0;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
            // A fourth decimal is refused, not rounded, since it could not be kept exactly in
            // micrometres.
            if (decimals == 3) return std::nullopt;
            fraction = fraction * 10 + (text[i] - '0');
        }
        // A decimal sign without digits after it, as in "42.", is refused.
        if (decimals == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // Scales the decimals to thousandths: "42.3" has fraction 3 with one decimal, which becomes
    // 300, and the result is 42300.
    for (; decimals < 3; ++decimals) fraction *= 10;
    const long long micrometres = whole * 1000 + fraction;
    // Ensures that the value fits an int: the limit is 1000000000 micrometres. The callers here
    // apply their own, tighter limit and can name the option in the message.
    if (micrometres > 1000LL * kMaxMicrometres) return std::nullopt;
    return static_cast<int>(micrometres);
}

std::string millimetresShown(int micrometres) {
    std::string text = std::to_string(micrometres / 1000);
    // Adding 1000 and cutting off the first digit keeps the leading zeros: 15050 gives "1050",
    // then "050", and is shown as "15,05 mm".
    std::string fraction = std::to_string(1000 + micrometres % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "," + fraction;
    return text + " mm";
}

std::string sheetLayoutProblem(const SheetLayout& layout) {
    // Checks one direction of the grid. It is run across the page first and down the page only if
    // that found nothing, so a layout wrong in both is reported for its width.
    const auto side = [](int count, int pitch, int label, int margin, int page, const char* across,
                         const char* extent) -> std::string {
        // The pitch counts only between two labels, so a single column or row may have any pitch.
        if (count > 1 && pitch < label)
            return "der Abstand von " + millimetresShown(pitch) + " ist kleiner als die " + across +
                   " der Etiketten (" + millimetresShown(label) + "), sie überlappen einander";
        // A centred grid larger than its page has a margin below 0.
        const long long needed = std::max(margin, 0) + gridExtent(count, pitch, label);
        // Both tests are needed. Centring 213000 on a page of 210000 gives the margin -1500, but a
        // grid just 1 micrometre too large gives -1 / 2, which truncates to 0, and only the sum
        // shows that it does not fit.
        if (margin < 0 || needed > page)
            return std::to_string(count) + " Etiketten von " + millimetresShown(label) + " brauchen " +
                   (margin > 0 ? "mit dem Rand " : "") + millimetresShown(static_cast<int>(needed)) +
                   ", die Seite ist " + millimetresShown(page) + " " + extent;
        return {};
    };
    std::string problem = side(layout.columns, layout.pitchHorizontal, layout.labelWidth, layout.marginLeft,
                               layout.pageWidth, "Breite", "breit");
    if (problem.empty())
        problem = side(layout.rows, layout.pitchVertical, layout.labelHeight, layout.marginTop, layout.pageHeight,
                       "Höhe", "hoch");
    return problem;
}

SheetLayout readSheetLayout(std::string_view sheet, std::optional<std::string_view> margins,
                            std::optional<std::string_view> pitch) {
    const std::string_view text = withoutSpaceAround(sheet);
    const std::string name = lowered(text);
    for (const SheetLayout& layout : kNamedLayouts) {
        // `name` is already in lower case, so "A4-3X8-70X37" finds its layout too.
        if (name != layout.name) continue;
        if (margins || pitch)
            throw SheetLayoutError(
                "--sheet-margins und --sheet-pitch gelten nur für ein Format aus seinen Maßen "
                "(z. B. --sheet 'A4 3x8 70x37'): " +
                layout.name + " hat die Maße des Bogens");
        return layout;
    }
    const std::vector<std::string_view> parts =
        splitOn(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    // Blanks separate the three parts, so none may stand inside one: "A4 3x8 70 x 37" splits into
    // five and is refused.
    if (parts.size() != 3)
        refuse("»" + std::string(sheet) +
               "« ist kein Format: ein Name aus --sheet list oder SEITE SPALTENxZEILEN BREITExHÖHE, "
               "z. B. 'A4 3x8 70x37'");
    SheetLayout layout;
    std::tie(layout.pageWidth, layout.pageHeight) = pageOf(parts[0]);
    std::tie(layout.columns, layout.rows) = gridOf(parts[1]);
    std::tie(layout.labelWidth, layout.labelHeight) = sizeOf(parts[2], "Etikettengröße");
    // Labels stand edge to edge unless a pitch is given. This has to be settled before the
    // margins, as centring measures the grid with its pitch.
    layout.pitchHorizontal = layout.labelWidth;
    layout.pitchVertical = layout.labelHeight;
    if (pitch)
        std::tie(layout.pitchHorizontal, layout.pitchVertical) =
            figurePair(*pitch, "--sheet-pitch", "H,V (waagerecht, senkrecht)");
    // The two options differ in order: margins name the vertical figure first, the pitch the
    // horizontal one. Without margins, 3 columns of 63500 at a pitch of 66000 take 195500, which
    // leaves 14500 of an A4 page and so 7250 on the left.
    if (margins) {
        std::tie(layout.marginTop, layout.marginLeft) = figurePair(*margins, "--sheet-margins", "OBEN,LINKS");
    } else {
        // Centred: what the grid leaves of the page, half on either side.
        layout.marginLeft = static_cast<int>(
            (layout.pageWidth - gridExtent(layout.columns, layout.pitchHorizontal, layout.labelWidth)) / 2);
        layout.marginTop = static_cast<int>(
            (layout.pageHeight - gridExtent(layout.rows, layout.pitchVertical, layout.labelHeight)) / 2);
    }
    // Runs last, because only now are all the figures set, whether given or derived.
    if (const std::string problem = sheetLayoutProblem(layout); !problem.empty()) refuse(problem);
    return layout;
}

std::string sheetLayoutTable() {
    std::string out =
        "Name                Seite          Raster   Etikett          Rand oben, links     Abstand waagerecht, "
        "senkrecht\n";
    const auto padded = [](std::string text, std::size_t width) {
        // The multiplication sign takes two bytes and one column.
        std::size_t columns = 0;
        // Counts the bytes that begin a UTF-8 character and skips continuation bytes, which have
        // the form 10xxxxxx. Padding by bytes would set every line with a "×" one column short.
        for (unsigned char c : text) columns += (c & 0xC0) != 0x80 ? 1 : 0;
        if (columns < width) text.append(width - columns, ' ');
        return text;
    };
    const auto size = [](int width, int height) {
        std::string w = millimetresShown(width), h = millimetresShown(height);
        // Cuts the three characters " mm" from the width, so that the unit stands once, as in "70
        // × 42,3 mm".
        return w.substr(0, w.size() - 3) + " \xC3\x97 " + h;
    };
    for (const SheetLayout& l : kNamedLayouts) {
        // The widths 20, 15, 9, 17 and 21 are those of the columns in the heading above and must
        // change together with it. A longer text is not cut but pushes the rest of its line to the
        // right.
        out += padded(l.name, 20);
        out += padded(size(l.pageWidth, l.pageHeight), 15);
        out += padded(std::to_string(l.columns) + " \xC3\x97 " + std::to_string(l.rows), 9);
        out += padded(size(l.labelWidth, l.labelHeight), 17);
        out += padded(millimetresShown(l.marginTop) + ", " + millimetresShown(l.marginLeft), 21);
        out += millimetresShown(l.pitchHorizontal) + ", " + millimetresShown(l.pitchVertical) + "\n";
    }
    return out;
}

}  // namespace tarvel
