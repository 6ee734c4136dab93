/*
 * Turns the parsed command line into the settings of a label sheet, and later fills each label's
 * text from a record's fields. readSheetOptions checks the options in a fixed order and stops at
 * the first problem, which it reports as a SheetOptionError. Checking and filling of label texts
 * share one scanner, forEachPiece, so both agree on what counts as a place. Filling reports no
 * error of its own and therefore relies on the check having passed before.
 */
#include "cli/sheet_options.h"

#include <string_view>

#include "cli/utf8_text.h"
#include "core/drawing_options.h"
#include "core/print_module.h"

namespace tarvel::cli {

namespace {

// The places of a --label-text: each "{N}" with its column N, or -1 for
// text. Calls `text(begin, end)` for each piece of plain text and
// `place(column)` for each place; false when a brace belongs to no place.
template <typename TextPiece, typename Place>
bool forEachPiece(std::string_view text, TextPiece&& piece, Place&& place) {
    // For "ab{4} €" the calls are piece "ab", place 4, piece " €". An empty text makes no call and
    // is well-formed. On false, the calls for the pieces before the bad brace have already been
    // made.
    std::size_t next = 0;
    while (next < text.size()) {
        const std::size_t open = text.find_first_of("{}", next);
        if (open == std::string_view::npos) {
            piece(text.substr(next));
            return true;
        }
        if (text[open] == '}') return false;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos || close == open + 1) return false;
        const std::string_view digits = text.substr(open + 1, close - open - 1);
        // Six digits at most keep std::stoi within int, so it cannot throw here. A second "{"
        // before the "}" fails as a non-digit. "{0}" passes and is left to the caller to judge.
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 6) return false;
        piece(text.substr(next, open - next));
        place(std::stoi(std::string(digits)));
        next = close + 1;
    }
    return true;
}

// A --label-text: text with {N} for the batch's column N; every brace
// belongs to such a place.
void checkLabelText(const std::string& text) {
    // The digits carry no sign, so a column below 1 can only be zero, as in "{0}" or "{00}".
    bool fromZero = false;
    const bool wellFormed = forEachPiece(
        text, [](std::string_view) {}, [&](int column) { fromZero = fromZero || column < 1; });
    if (!wellFormed)
        throw SheetOptionError("--label-text: »" + shownValue(text) +
                               "«: Klammern nur um eine Spaltennummer, z. B. »{4} €«");
    if (fromZero) throw SheetOptionError("--label-text: »" + shownValue(text) + "«: die Spalten zählen ab {1}");
}

// Rethrows an OptionError as SheetOptionError, so callers of readSheetOptions meet the same type
// as for the other sheet options.
int integerOption(const OptionParser& parser, std::string_view name, int min, int max) {
    try {
        return integerOptionValue(name, parser.value(name), min, max);
    } catch (const OptionError& e) {
        throw SheetOptionError(e.what());
    }
}

// Asks isSet first because value() alone would return the table's default for an option not given.
std::optional<std::string> optionalValue(const OptionParser& parser, std::string_view name) {
    if (!parser.isSet(name)) return std::nullopt;
    return parser.value(name);
}

// The label's module: --module-width in millimetres alone, or in whole
// dots with --dpi.
void readModule(const OptionParser& parser, SheetRun& sheet) {
    if (const std::optional<std::string> width = optionalValue(parser, "module-width")) {
        const std::optional<int> micrometres = micrometresFromText(*width);
        // The empty case is tested first, as the comparisons read the number. Both limits are
        // themselves allowed.
        if (!micrometres || *micrometres < kMinModuleMicrometres || *micrometres > kMaxModuleMicrometres)
            throw SheetOptionError("--module-width: »" + shownValue(*width) + "« ist keine Modulbreite von " +
                                   millimetresUtf8(kMinModuleMicrometres) + " bis " +
                                   millimetresUtf8(kMaxModuleMicrometres));
        sheet.moduleMicrometres = micrometres;
    }
    if (parser.isSet("dpi")) sheet.dpi = integerOption(parser, "dpi", kMinFileDpi, kMaxFileDpi);
}

}  // namespace

// Surrounding white space and ASCII case are ignored, so " List " counts as "list".
bool asksForSheetList(const OptionParser& parser) {
    if (!parser.isSet("sheet")) return false;
    std::string value = withoutWhiteSpaceAround(parser.value("sheet"));
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return value == "list";
}

std::optional<SheetRun> readSheetOptions(const OptionParser& parser) {
    if (!parser.isSet("sheet")) {
        // --module-width and --dpi are not in this list, since a drawing without a sheet takes
        // them too.
        for (const char* option : kSheetOnlyOptions)
            if (parser.isSet(option)) throw SheetOptionError("--" + std::string(option) + " gilt nur mit --sheet");
        return std::nullopt;
    }
    SheetRun sheet;
    try {
        // Read before the other values because the range of --start below depends on the layout.
        // Margins and pitch are passed as empty optionals when not given.
        sheet.layout = readSheetLayout(parser.value("sheet"), optionalValue(parser, "sheet-margins"),
                                       optionalValue(parser, "sheet-pitch"));
    } catch (const SheetLayoutError& e) {
        throw SheetOptionError(e.what());
    }
    for (const char* option : {"factor", "bar-height", "quiet-zone", "size", "formats", "name", "stdout"})
        if (parser.isSet(option))
            throw SheetOptionError("--" + std::string(option) +
                                   " gilt nicht mit --sheet: das Etikett bestimmt Modulbreite, Balkenhöhe und "
                                   "Ruhezonen, und --out nennt die eine PDF-Datei");
    if (!parser.isSet("batch")) throw SheetOptionError("--sheet braucht --batch: ein Etikett je Zeile");
    if (!parser.isSet("out")) throw SheetOptionError("--sheet braucht --out DATEI.pdf: die Datei der Etikettenbögen");
    if (!sheetFilePlace(parser.value("out")))
        throw SheetOptionError("--out: »" + shownValue(parser.value("out")) +
                               "« nennt keine Datei; mit --sheet ist es die PDF-Datei, z. B. --out etiketten.pdf");
    readModule(parser, sheet);
    // Takes every --label-text in the order given, one per line of text, where the other options
    // keep only their last value. Without any, the list is empty and there is nothing to check.
    sheet.labelText = parser.values("label-text");
    for (const std::string& text : sheet.labelText) checkLabelText(text);
    sheet.textAbove = parser.isSet("label-text-above");
    // The upper bound leaves at least one free cell on the first sheet: with 24 labels per sheet,
    // --start may be at most 23.
    if (parser.isSet("start")) sheet.start = integerOption(parser, "start", 0, sheet.layout.labelsPerSheet() - 1);
    if (parser.isSet("copies")) sheet.copies = integerOption(parser, "copies", 1, 10000);
    return sheet;
}

// Splits at the last "/": "a/b.pdf" gives folder "a" and name "b.pdf", while "b.pdf" alone gives
// folder ".".
std::optional<SheetFilePlace> sheetFilePlace(const std::string& out) {
    const std::size_t slash = out.rfind('/');
    SheetFilePlace place;
    if (slash == std::string::npos) {
        place.folder = ".";
        place.name = out;
    } else {
        // A slash at position 0 is the root itself. Cutting before it would leave "/b.pdf" with an
        // empty folder.
        place.folder = slash == 0 ? "/" : out.substr(0, slash);
        place.name = out.substr(slash + 1);
    }
    if (place.name.empty() || place.name == "." || place.name == "..") return std::nullopt;
    return place;
}

// The scanner's result is ignored, so a malformed text would yield just the part before its bad
// brace. Field contents are appended without being scanned again, so a "{2}" inside a field stays
// as it is. With "{4} €" and a fourth field "2.50" the result is "2.50 €"; a record of three
// fields gives " €".
std::string filledLabelText(const std::string& text, const std::vector<std::string>& fields) {
    std::string filled;
    forEachPiece(
        text, [&](std::string_view piece) { filled += piece; },
        [&](int column) {
        // The lower bound is tested before the cast and the subtraction, so column 0 cannot wrap
        // round to a huge index.
        if (column >= 1 && static_cast<std::size_t>(column) <= fields.size())
            filled += fields[static_cast<std::size_t>(column) - 1];
        });
    return filled;
}

}  // namespace tarvel::cli
