#pragma once
// Sheets of labels: a page, a grid of equal labels on it, and where the
// grid stands. Every figure is in micrometres, so that the sizes sold in
// tenths and hundredths of a millimetre (42,3 mm; 15,15 mm) are exact.
//
// A layout is named from a table of the common A4 sheets
// ("a4-3x8-70x37") or given as "A4 3x8 70x37" (page, columns × rows,
// label width × height), centred on the page without gaps unless margins
// and a pitch are given. A layout whose grid leaves the page is refused
// with the figures that do not fit.
//
// Plain C++20, no Qt.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvel {

struct SheetLayout {
    std::string name;  // the table's name ("a4-3x8-70x37"); empty for a layout given by its figures
    int pageWidth = 0, pageHeight = 0;
    int columns = 0, rows = 0;
    int labelWidth = 0, labelHeight = 0;
    // From the page's top and left edge to the first label's.
    int marginTop = 0, marginLeft = 0;
    // From one label's left (top) edge to the next one's.
    int pitchHorizontal = 0, pitchVertical = 0;

    int labelsPerSheet() const { return columns * rows; }
};

// A label's place on its page: its top-left corner from the page's
// top-left corner, in micrometres.
struct LabelCell {
    int left = 0, top = 0;
};

// The cell of the label at `index` (0 to labelsPerSheet() - 1) in reading
// order: left to right, then top to bottom.
LabelCell labelCell(const SheetLayout& layout, int index);

// A layout that cannot be used; what(): German, UTF-8, naming the option
// and the figures: "--sheet: 3 Etiketten von 71 mm brauchen 213 mm, die
// Seite ist 210 mm breit".
class SheetLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The common A4 sheets, in the order `--sheet list` prints them.
std::span<const SheetLayout> namedSheetLayouts();

// The layout `--sheet` names or gives, with `--sheet-margins TOP,LEFT` and
// `--sheet-pitch H,V` where given (a named layout takes neither: its
// figures are the sheet's as sold). Throws SheetLayoutError, also for a
// grid that does not fit its page.
SheetLayout readSheetLayout(std::string_view sheet, std::optional<std::string_view> margins = std::nullopt,
                            std::optional<std::string_view> pitch = std::nullopt);

// Why the grid does not fit its page (German, UTF-8), or empty when it does.
std::string sheetLayoutProblem(const SheetLayout& layout);

// Millimetres as typed ("70", "42.3", "15,15"): up to three decimals, a
// point or a comma; nothing for anything else.
std::optional<int> micrometresFromText(std::string_view text);

// "42,3 mm", "70 mm", "15,15 mm": a decimal comma, no trailing zeros.
std::string millimetresShown(int micrometres);

// The table `--sheet list` prints: one line per layout with every figure.
std::string sheetLayoutTable();

}  // namespace tarvel
