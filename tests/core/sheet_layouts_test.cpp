// The sheets of labels: the table of common A4 sheets with the figures they
// are sold with, layouts given by their figures (centred, or with margins
// and a pitch), and the refusal of a grid that leaves its page.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/sheet_layouts.h"

using namespace tarvel;

namespace {

struct NamedCase {
    const char* name;
    int columns, rows;
    int labelWidth, labelHeight;  // micrometres
    int marginTop, marginLeft;
    int pitchHorizontal, pitchVertical;
};

// The sheets as sold; the centred ones' margins are what the grid leaves
// of 210 × 297 mm, halved.
const NamedCase kNamed[] = {
    {"a4-3x7-70x42.3", 3, 7, 70000, 42300, 450, 0, 70000, 42300},
    {"a4-3x8-70x37", 3, 8, 70000, 37000, 500, 0, 70000, 37000},
    {"a4-3x8-70x36", 3, 8, 70000, 36000, 4500, 0, 70000, 36000},
    {"a4-2x8-105x37", 2, 8, 105000, 37000, 500, 0, 105000, 37000},
    {"a4-4x10-48.5x25.4", 4, 10, 48500, 25400, 21500, 8000, 48500, 25400},
    {"a4-3x11-70x25.4", 3, 11, 70000, 25400, 8800, 0, 70000, 25400},
    {"a4-3x7-63.5x38.1", 3, 7, 63500, 38100, 15150, 7250, 66000, 38100},
    {"a4-2x7-99.1x38.1", 2, 7, 99100, 38100, 15150, 4650, 101600, 38100},
    {"a4-1x1-210x297", 1, 1, 210000, 297000, 0, 0, 210000, 297000},
};

TEST(SheetLayouts, TheTableHoldsTheCommonA4SheetsWithTheirFigures) {
    ASSERT_EQ(namedSheetLayouts().size(), std::size(kNamed));
    for (std::size_t i = 0; i < std::size(kNamed); ++i) {
        const NamedCase& c = kNamed[i];
        const SheetLayout& l = namedSheetLayouts()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(l.name, c.name);
        EXPECT_EQ(l.pageWidth, 210000);
        EXPECT_EQ(l.pageHeight, 297000);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.labelWidth, c.labelWidth);
        EXPECT_EQ(l.labelHeight, c.labelHeight);
        EXPECT_EQ(l.marginTop, c.marginTop);
        EXPECT_EQ(l.marginLeft, c.marginLeft);
        EXPECT_EQ(l.pitchHorizontal, c.pitchHorizontal);
        EXPECT_EQ(l.pitchVertical, c.pitchVertical);
        EXPECT_EQ(sheetLayoutProblem(l), "");
        // The last label ends within the page, and the gap sheets are as
        // wide on the right and below as on the left and above.
        const LabelCell last = labelCell(l, l.labelsPerSheet() - 1);
        EXPECT_LE(last.left + l.labelWidth, 210000);
        EXPECT_LE(last.top + l.labelHeight, 297000);
        EXPECT_EQ(210000 - (last.left + l.labelWidth), l.marginLeft);
        EXPECT_EQ(297000 - (last.top + l.labelHeight), l.marginTop);
        // Each is found by its name, in any case.
        std::string upper = c.name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(readSheetLayout(upper).labelWidth, c.labelWidth);
    }
}

TEST(SheetLayouts, CellsRunInReadingOrder) {
    const SheetLayout l = readSheetLayout("a4-3x7-63.5x38.1");
    EXPECT_EQ(labelCell(l, 0).left, 7250);
    EXPECT_EQ(labelCell(l, 0).top, 15150);
    EXPECT_EQ(labelCell(l, 2).left, 7250 + 2 * 66000);
    EXPECT_EQ(labelCell(l, 2).top, 15150);
    EXPECT_EQ(labelCell(l, 3).left, 7250);
    EXPECT_EQ(labelCell(l, 3).top, 15150 + 38100);
    EXPECT_EQ(labelCell(l, 20).left, 7250 + 2 * 66000);
    EXPECT_EQ(labelCell(l, 20).top, 15150 + 6 * 38100);
}

struct GivenCase {
    const char* sheet;
    std::optional<std::string_view> margins, pitch;
    int pageWidth, pageHeight, columns, rows, labelWidth, labelHeight, marginTop, marginLeft, pitchH, pitchV;
};

TEST(SheetLayouts, AGivenLayoutIsCentredUnlessMarginsAreGiven) {
    const GivenCase cases[] = {
        {"A4 3x8 70x37", {}, {}, 210000, 297000, 3, 8, 70000, 37000, 500, 0, 70000, 37000},
        {"  a4   4×10  48,5x25.4 ", {}, {}, 210000, 297000, 4, 10, 48500, 25400, 21500, 8000, 48500, 25400},
        {"A4 3x7 63.5x38.1", "15.15,7.25", "66,38.1", 210000, 297000, 3, 7, 63500, 38100, 15150, 7250, 66000, 38100},
        {"A4 3x7 63.5x38.1", "15,15;7,25", "66 38,1", 210000, 297000, 3, 7, 63500, 38100, 15150, 7250, 66000, 38100},
        // A pitch alone: the grid with its gaps is centred.
        {"A4 3x7 63.5x38.1", {}, "66,38.1", 210000, 297000, 3, 7, 63500, 38100, 15150, 7250, 66000, 38100},
        {"Letter 3x10 66.7x25.4", {}, {}, 215900, 279400, 3, 10, 66700, 25400, 12700, 7900, 66700, 25400},
        {"100x150 1x1 100x150", {}, {}, 100000, 150000, 1, 1, 100000, 150000, 0, 0, 100000, 150000},
    };
    for (const GivenCase& c : cases) {
        SCOPED_TRACE(c.sheet);
        const SheetLayout l = readSheetLayout(c.sheet, c.margins, c.pitch);
        EXPECT_EQ(l.name, "");
        EXPECT_EQ(l.pageWidth, c.pageWidth);
        EXPECT_EQ(l.pageHeight, c.pageHeight);
        EXPECT_EQ(l.columns, c.columns);
        EXPECT_EQ(l.rows, c.rows);
        EXPECT_EQ(l.labelWidth, c.labelWidth);
        EXPECT_EQ(l.labelHeight, c.labelHeight);
        EXPECT_EQ(l.marginTop, c.marginTop);
        EXPECT_EQ(l.marginLeft, c.marginLeft);
        EXPECT_EQ(l.pitchHorizontal, c.pitchH);
        EXPECT_EQ(l.pitchVertical, c.pitchV);
    }
}

struct RefusedCase {
    const char* sheet;
    std::optional<std::string_view> margins, pitch;
    const char* message;
};

TEST(SheetLayouts, ALayoutThatDoesNotFitOrCannotBeReadIsRefusedWithTheReason) {
    const RefusedCase cases[] = {
        {"A4 3x8 71x37", {}, {}, "--sheet: 3 Etiketten von 71 mm brauchen 213 mm, die Seite ist 210 mm breit"},
        {"A4 3x9 70x37", {}, {}, "--sheet: 9 Etiketten von 37 mm brauchen 333 mm, die Seite ist 297 mm hoch"},
        {"A4 3x8 70x37",
         "0.5,10",
         {},
         "--sheet: 3 Etiketten von 70 mm brauchen mit dem Rand 220 mm, die Seite ist 210 mm breit"},
        {"A4 3x7 63.5x38.1",
         {},
         "60,38.1",
         "--sheet: der Abstand von 60 mm ist kleiner als die Breite der Etiketten (63,5 mm), sie überlappen einander"},
        {"A4 3x8",
         {},
         {},
         "--sheet: »A4 3x8« ist kein Format: ein Name aus --sheet list oder SEITE SPALTENxZEILEN BREITExHÖHE, "
         "z. B. 'A4 3x8 70x37'"},
        {"A4 0x8 70x37", {}, {}, "--sheet: »0x8« ist kein Raster der Form SPALTENxZEILEN (z. B. 3x8, je 1 bis 100)"},
        {"A4 3x8 70x0",
         {},
         {},
         "--sheet: »70x0« ist keine Etikettengröße der Form BREITExHÖHE in Millimetern (z. B. 70x37, größer als 0 "
         "und höchstens 1000)"},
        {"A4 3x8 70.1234x37",
         {},
         {},
         "--sheet: »70.1234x37« ist keine Etikettengröße der Form BREITExHÖHE in Millimetern (z. B. 70x37, größer "
         "als 0 und höchstens 1000)"},
        {"B9 3x8 70x37",
         {},
         {},
         "--sheet: »B9« ist keine Seitengröße (A3, A4, A5, A6, Letter, Legal oder der Form BREITExHÖHE in "
         "Millimetern (z. B. 70x37, größer als 0 und höchstens 1000)"},
        {"A4 3x8 70x37",
         "15,15,7,25",
         {},
         "--sheet-margins: »15,15,7,25« sind nicht zwei Maße OBEN,LINKS in Millimetern (z. B. 15.15,7.25 oder "
         "15,15;7,25)"},
        {"a4-3x8-70x37",
         "1,1",
         {},
         "--sheet-margins und --sheet-pitch gelten nur für ein Format aus seinen Maßen (z. B. --sheet 'A4 3x8 "
         "70x37'): a4-3x8-70x37 hat die Maße des Bogens"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.sheet);
        try {
            readSheetLayout(c.sheet, c.margins, c.pitch);
            ADD_FAILURE() << "not refused";
        } catch (const SheetLayoutError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SheetLayouts, TheListNamesEveryLayoutWithEveryFigure) {
    const std::string table = sheetLayoutTable();
    for (const char* line : {
             "a4-3x7-70x42.3      210 × 297 mm   3 × 7    70 × 42,3 mm     0,45 mm, 0 mm        70 mm, 42,3 mm",
             "a4-4x10-48.5x25.4   210 × 297 mm   4 × 10   48,5 × 25,4 mm   21,5 mm, 8 mm        48,5 mm, 25,4 mm",
             "a4-3x7-63.5x38.1    210 × 297 mm   3 × 7    63,5 × 38,1 mm   15,15 mm, 7,25 mm    66 mm, 38,1 mm",
             "a4-2x7-99.1x38.1    210 × 297 mm   2 × 7    99,1 × 38,1 mm   15,15 mm, 4,65 mm    101,6 mm, 38,1 mm",
             "a4-1x1-210x297      210 × 297 mm   1 × 1    210 × 297 mm     0 mm, 0 mm           210 mm, 297 mm",
         })
        EXPECT_NE(table.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << table;
}

TEST(SheetLayouts, MillimetresAreReadWithAPointOrAComma) {
    EXPECT_EQ(micrometresFromText("42.3"), 42300);
    EXPECT_EQ(micrometresFromText("15,15"), 15150);
    EXPECT_EQ(micrometresFromText("0.001"), 1);
    EXPECT_EQ(micrometresFromText("70"), 70000);
    for (const char* bad : {"", ".5", "5.", "5,1234", "-1", "1e3", "5 ", "12a"})
        EXPECT_EQ(micrometresFromText(bad), std::nullopt) << bad;
}

}  // namespace
