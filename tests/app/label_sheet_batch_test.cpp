// The heading of a CSV file for the window's sheets of labels: its
// separator chosen as tarvel-cli chooses it, its column names decoded by
// the batch's rules.

#include <gtest/gtest.h>

#include "app/label_sheet_batch.h"

namespace {

TEST(CsvHeading, TheSeparatorIsTheOneTheHeadingHoldsMostOfOutsideQuotes) {
    struct Case {
        const char* file;
        QChar separator;
        QStringList columns;
    };
    const Case cases[] = {
        {"Artikel;EAN;Preis\n1;2;3\n", u';', {"Artikel", "EAN", "Preis"}},
        {"Artikel,EAN\r\n", u',', {"Artikel", "EAN"}},
        {"Artikel\tEAN\n", u'\t', {"Artikel", "EAN"}},
        // The semicolon inside the quotes is text.
        {"\"Preis; netto\",EAN\n", u',', {"Preis; netto", "EAN"}},
        // A tie goes to the semicolon, no separator at all to the comma.
        {"a;b,c\n", u';', {"a", "b,c"}},
        {"EAN\n", u',', {"EAN"}},
        // Blanks around a name are not part of it; a blank name stays blank.
        {" EAN ;;Text\n", u';', {"EAN", "", "Text"}},
        // Windows-1252, as a spreadsheet saves it.
        {"St\xFC"
         "ck;EAN\n",
         u';',
         {QStringLiteral("St\u00FCck"), "EAN"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const tarvel::CsvHeading heading = tarvel::readCsvHeading(QByteArray(c.file));
        EXPECT_TRUE(heading.problem.isEmpty()) << heading.problem.toStdString();
        EXPECT_EQ(heading.separator, c.separator);
        EXPECT_EQ(heading.columns, c.columns);
    }
}

TEST(CsvHeading, AFileWithoutAHeadingSaysSo) {
    EXPECT_EQ(tarvel::readCsvHeading(QByteArray()).problem, QStringLiteral("Die Datei ist leer"));
    EXPECT_EQ(tarvel::readCsvHeading(QByteArray("\nEAN\n")).problem,
              QStringLiteral("Die erste Zeile nennt keine Spalten: keine Daten"));
}

TEST(CsvRecords, EachLineKeepsItsNumberItsDataAndItsFields) {
    const QByteArray file("Artikel;EAN\nSchraube;4006381333931\nMutter; 4006381333931\n\"Zwei\nZeilen\";4,00638E+12\n");
    const tarvel::CsvHeading heading = tarvel::readCsvHeading(file);
    const std::vector<tarvel::CsvRecord> records = tarvel::readCsvRecords(file, heading, 2, tarvel::Symbology::EAN13);
    ASSERT_EQ(records.size(), 3U);
    EXPECT_EQ(records[0].line, 2);
    EXPECT_EQ(records[0].data, "4006381333931");
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"Schraube", "4006381333931"}));
    EXPECT_EQ(records[1].line, 3);
    EXPECT_TRUE(records[1].problem.contains(QStringLiteral("Leerzeichen am Anfang")))
        << records[1].problem.toStdString();
    // A quoted field's line break keeps the record on its first line.
    EXPECT_EQ(records[2].line, 4);
    EXPECT_TRUE(records[2].problem.contains(QStringLiteral("wissenschaftlicher Schreibweise")))
        << records[2].problem.toStdString();
}

}  // namespace
