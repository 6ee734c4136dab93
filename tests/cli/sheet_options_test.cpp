// tarvel-cli's options of the sheets of labels: `--sheet list` prints the
// table, a layout that does not fit and the options that need --sheet are
// usage errors naming the reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/sheet_layouts.h"

namespace {

using tarvel::cli::parseCommandLine;

std::vector<std::string> arguments(std::initializer_list<const char*> list) {
    std::vector<std::string> out{"tarvel-cli"};
    for (const char* a : list) out.emplace_back(a);
    return out;
}

TEST(SheetOptions, SheetListPrintsTheTableAndEnds) {
    for (const char* list : {"list", "LIST"}) {
        const tarvel::cli::Parsed parsed = parseCommandLine(arguments({"--sheet", list}));
        EXPECT_EQ(parsed.exitCode, tarvel::cli::kExitOk);
        EXPECT_FALSE(parsed.invocation);
        EXPECT_EQ(parsed.message, tarvel::sheetLayoutTable());
    }
}

TEST(SheetOptions, WrongSheetOptionsAreUsageErrorsWithTheReason) {
    struct Case {
        std::initializer_list<const char*> arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"--sheet", "A4 3x8 71x37", "--batch", "-", "--out", "l.pdf"},
         "--sheet: 3 Etiketten von 71 mm brauchen 213 mm, die Seite ist 210 mm breit"},
        {{"--sheet", "a4-3x8-70x37", "--batch", "-", "--out", "l.pdf", "--start", "24"},
         "--start: 24 liegt nicht im erlaubten Bereich 0 bis 23"},
        {{"--sheet", "a4-3x8-70x37", "--batch", "-", "--out", "l.pdf", "--factor", "2"},
         "--factor gilt nicht mit --sheet: das Etikett bestimmt Modulbreite, Balkenhöhe und Ruhezonen, und --out "
         "nennt die eine PDF-Datei"},
        {{"--sheet", "a4-3x8-70x37", "--data", "1", "--out", "l.pdf"}, "--sheet braucht --batch: ein Etikett je Zeile"},
        {{"--sheet", "a4-3x8-70x37", "--batch", "-"}, "--sheet braucht --out DATEI.pdf: die Datei der Etikettenbögen"},
        {{"--sheet", "a4-3x8-70x37", "--batch", "-", "--out", "l.pdf", "--label-text", "{0}"},
         "--label-text: »{0}«: die Spalten zählen ab {1}"},
        {{"--sheet", "a4-3x8-70x37", "--batch", "-", "--out", "l.pdf", "--module-width", "9"},
         "--module-width: »9« ist keine Modulbreite von 0,05 mm bis 5 mm"},
        {{"--copies", "2", "--batch", "-"}, "--copies gilt nur mit --sheet"},
        {{"--label-text", "{3}", "--batch", "-"}, "--label-text gilt nur mit --sheet"},
    };
    for (const Case& c : cases) {
        const tarvel::cli::Parsed parsed = parseCommandLine(arguments(c.arguments));
        SCOPED_TRACE(c.message);
        EXPECT_EQ(parsed.exitCode, tarvel::cli::kExitUsage);
        EXPECT_FALSE(parsed.invocation);
        EXPECT_EQ(parsed.message, std::string(c.message) + "\nMehr mit --help.");
    }
}

}  // namespace
