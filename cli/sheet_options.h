#pragma once
// The options of --sheet, which draws every batch line as a label of a
// sheet into one PDF: the layout, the label's module, its text lines, the
// cells of a sheet used before and the copies of each line. Read from the
// command line's options here, so that the command line itself only hands
// them over. Plain C++20: values are UTF-8 strings.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/option_parser.h"
#include "core/sheet_layouts.h"

namespace tarvel::cli {

struct SheetRun {
    SheetLayout layout;
    // --label-text, one per line of text: the text with {N} for the
    // batch's column N (counted from 1), e.g. "{4} €".
    std::vector<std::string> labelText;
    bool textAbove = false;  // --label-text-above
    int start = 0;           // --start: cells of the first sheet used before
    int copies = 1;          // --copies: labels per batch line
    // --module-width and --dpi: the module on every label, in whole dots
    // at dpi when given; the largest that fits each label otherwise.
    std::optional<int> moduleMicrometres;
    std::optional<int> dpi;
};

// A sheet option that cannot be used. what(): German, UTF-8, naming the
// option: "--copies gilt nur mit --sheet".
class SheetOptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options (beside --sheet) that only a sheet takes, and the drawing
// options a sheet reads itself (the label decides the module).
inline constexpr const char* kSheetOnlyOptions[] = {"sheet-margins",    "sheet-pitch", "label-text",
                                                    "label-text-above", "start",       "copies"};
inline constexpr const char* kSheetModuleOptions[] = {"module-width", "dpi"};

// Whether --sheet asks for the table of layouts (»--sheet list«).
bool asksForSheetList(const OptionParser& parser);

// The run's sheet when --sheet is given, nothing otherwise. Throws
// SheetOptionError for a value that cannot be used, for an option that
// does not go with a sheet (--factor, --formats, …) and for a sheet option
// without --sheet.
std::optional<SheetRun> readSheetOptions(const OptionParser& parser);

// Where --out puts the PDF: its folder ("." for a bare name) and its plain
// file name.
struct SheetFilePlace {
    std::string folder, name;
};

// The folder and name of `out`; nothing when it ends in no file name ("",
// "etiketten/", "..").
std::optional<SheetFilePlace> sheetFilePlace(const std::string& out);

// The text of a label's line: each {N} replaced by the record's field N
// (counted from 1); a field the record lacks is empty.
std::string filledLabelText(const std::string& text, const std::vector<std::string>& fields);

}  // namespace tarvel::cli
