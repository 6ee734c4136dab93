// A shop's article list as a spreadsheet saves it: UTF-8 with or without a
// byte order mark, or Windows-1252; CRLF, quoted separators, line breaks
// and doubled quotes; the separator found from the heading; empty fields,
// stray spaces and numbers a spreadsheet turned into scientific notation
// refused with the reason; and a refusal shared by many lines shown for
// its first lines, then counted.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/batch_input.h"
#include "cli/command_line.h"
#include "cli/message_digest.h"
#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"

using namespace clitest;
using tarvel::cli::BatchFormat;
using tarvel::cli::BatchLine;
using tarvel::cli::TextEncoding;

namespace {

// Lists files and leaves directories out, sorted by name. Hidden files are included so that a
// leftover would be noticed.
QStringList entries(const QString& directory) {
    return QDir(directory).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened reads as empty rather than failing here, so a caller that compares
// contents needs another check that the file is there, such as a listing of the names.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns nothing because the ASSERT macros need a void function. A failed one leaves this helper
// but not the test that called it. The file is closed at the end so that a program started next
// sees every byte.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
}

// Standard error without the warnings about the standard's minimums.
QStringList errorLines(const CliResult& run) {
    // Decoded from UTF-8 so the German messages compare as text. Empty parts are skipped, since
    // the last line break would otherwise add an empty entry.
    return QString::fromUtf8(run.errorsBesidesWarnings()).split(u'\n', Qt::SkipEmptyParts);
}

// What a line is expected to come out as: its number and either its data
// or a part of its refusal; notice, where given, is said before it.
struct Expected {
    // The line on which the record starts. It can skip values after a heading or a field with a
    // line break in it.
    long long number;
    // Null where the line is refused.
    const char16_t* data;
    // Null means that the line must be accepted. Otherwise a part of the message is enough.
    const char16_t* problem = nullptr;
    // Unlike `problem` this is compared whole, and null means that the line must bring no notice
    // at all.
    const char16_t* notice = nullptr;
};

// Reads the input whole and byte by byte (a record, and the encoding's
// decision, may fall anywhere in a read) and compares both with the lines
// expected.
// A text expected, in UTF-8 as the reader gives it (a U+FEFF kept).
std::string utf8(const char16_t* text) { return text ? QStringView(text).toString().toStdString() : std::string(); }

// A null part becomes an empty string, which is found in any text, so callers test the pointer
// first.
bool holds(const std::string& text, const char16_t* part) { return text.find(utf8(part)) != std::string::npos; }

// Feeds the same input to two splitters, once in one piece and once a byte at a time. Both must
// give the same lines, which shows that a quoted field, a CRLF or a multi-byte character may be
// cut by the edge of a read.
void expectLines(const QByteArray& input, const BatchFormat& format, const std::vector<Expected>& expected) {
    for (const bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "byte by byte" : "whole");
        std::vector<BatchLine> lines;
        // A new splitter for each pass: it remembers the encoding, the separator and the line
        // number, and those must not carry over from the first pass.
        tarvel::cli::LineSplitter splitter(format);
        // The splitter hands each line to this callback as it is settled, and the line is moved
        // into the vector, so the order of the calls is the order compared below.
        const tarvel::cli::LineSplitter::Sink sink = [&](BatchLine&& line) { lines.push_back(std::move(line)); };
        if (byteByByte)
            for (const char b : input) splitter.feed(&b, 1, sink);
        else splitter.feed(input.constData(), static_cast<std::size_t>(input.size()), sink);
        // Only here does the splitter learn that no more bytes follow, which it needs in order to
        // tell empty lines at the end from empty lines between records.
        splitter.finish(sink);
        // Stops before the loop, which uses one index for both vectors.
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Expected& e = expected[i];
            SCOPED_TRACE(e.number);
            EXPECT_EQ(lines[i].number, e.number);
            if (e.problem) {
                // A refused line carries no data, so nothing can be drawn from it by mistake.
                EXPECT_TRUE(lines[i].data.empty());
                EXPECT_TRUE(holds(lines[i].problem, e.problem)) << lines[i].problem;
            } else {
                EXPECT_EQ(lines[i].data, utf8(e.data));
                EXPECT_EQ(lines[i].problem, "");
            }
            // Checked for accepted and refused lines alike, so a notice that is repeated or comes
            // too early fails.
            EXPECT_EQ(lines[i].notice, utf8(e.notice));
        }
    }
}

// A format for one column, counted from 1. The separator is fixed and everything else keeps its
// default until the caller changes it.
BatchFormat csv(int column, char32_t separator = U';') {
    BatchFormat format;
    format.column = column;
    format.separator = separator;
    return format;
}

}  // namespace

// With Detect, lines of pure ASCII settle nothing, and the first line with a byte beyond ASCII
// decides for the rest of the input: valid UTF-8 makes it UTF-8, anything else Windows-1252. A
// later line that does not fit the decision is refused, because the lines before it have already
// been handed out.
TEST(CsvInput, EncodingsAreDecidedOnTheStream) {
    struct Case {
        const char* what;
        QByteArray input;
        TextEncoding encoding;
        std::vector<Expected> lines;
    };
    // Said on the line that brings the decision and on no later one. It is not expected where the
    // encoding was given.
    const char16_t* windows = u"Datei als Windows-1252 gelesen";
    const Case cases[] = {
        {"ASCII, then Windows-1252: read as Windows-1252 from there, said once",
         "Brot\nM\xFC"
         "sli\n\xD6l \x80\n",
         TextEncoding::Detect,
         {{1, u"Brot"}, {2, u"Müsli", nullptr, windows}, {3, u"Öl €"}}},
        {"the bytes of 0x80 to 0x9F are the code page's own characters",
         "\x80\x82\x8A\x8C\x91\x92\x93\x94\x96\x97\x99\x9F\n",
         TextEncoding::Detect,
         {{1, u"€‚ŠŒ‘’“”–—™Ÿ", nullptr, windows}}},
        {"the five undefined bytes are refused by their value",
         "\xE4\n\x81\n\x8D\n\x8F\n\x90\n\x9D\n",
         TextEncoding::Detect,
         {{1, u"ä", nullptr, windows},
          {2, nullptr, u"das Byte 0x81 ist in Windows-1252 kein Zeichen"},
          {3, nullptr, u"0x8D"},
          {4, nullptr, u"0x8F"},
          {5, nullptr, u"0x90"},
          {6, nullptr, u"0x9D"}}},
        {"UTF-8 beyond ASCII first: the file is UTF-8, a line that is not is refused",
         "Gr\xC3\xBC\xC3\x9F"
         "e\nM\xFC"
         "sli\n\xC3\x96l\n",
         TextEncoding::Detect,
         {{1, u"Grüße"},
          {2, nullptr, u"kein gültiger UTF-8-Text (die Datei ist UTF-8, wie Zeile 1 zeigt)"},
          {3, u"Öl"}}},
        {"a byte order mark makes it UTF-8 from the start",
         "\xEF\xBB\xBF"
         "Brot\nM\xFC"
         "sli\n",
         TextEncoding::Detect,
         {{1, u"Brot"}, {2, nullptr, u"kein gültiger UTF-8-Text (die Datei beginnt mit der Kennung für UTF-8)"}}},
        {"Windows-1252 first: a later line of UTF-8 beyond ASCII is refused, not misread",
         "M\xFC"
         "sli\nGr\xC3\xBC\xC3\x9F"
         "e\nBrot\n",
         TextEncoding::Detect,
         {{1, u"Müsli", nullptr, windows},
          {2, nullptr, u"UTF-8-Text, doch die Datei wird seit Zeile 1 als Windows-1252 gelesen"},
          {3, u"Brot"}}},
        {"forced UTF-8: each line that is none refused as it stands, nothing said",
         "Brot\nM\xFC"
         "sli\n\xC3\x96l\n",
         TextEncoding::Utf8,
         {{1, u"Brot"}, {2, nullptr, u"kein gültiger UTF-8-Text"}, {3, u"Öl"}}},
        {"forced Windows-1252: UTF-8 bytes are read as Windows-1252, nothing said",
         "Gr\xC3\xBC\xC3\x9F"
         "e\n\xFC\n",
         TextEncoding::Windows1252,
         {{1, u"GrÃ¼ÃŸe"}, {2, u"ü"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchFormat format;
        format.encoding = c.encoding;
        // No column is set, so each whole line is the data and the cases test nothing but the
        // encoding.
        expectLines(c.input, format, c.lines);
    }
    // With a forced UTF-8 the refusal is exactly today's, without a cause.
    BatchFormat utf8;
    // This variable hides the helper function `utf8` until the end of the test, so the helper
    // cannot be called below it.
    utf8.encoding = TextEncoding::Utf8;
    // The table compares only a part of each message and would let an added cause pass, so here
    // the message is compared whole.
    EXPECT_EQ(tarvel::cli::batchLines("\xFC\n", utf8).front().problem, "kein gültiger UTF-8-Text");
}

TEST(CsvInput, RecordsFieldsAndSeparators) {
    struct Case {
        const char* what;
        QByteArray input;
        BatchFormat format;
        std::vector<Expected> lines;
    };
    // `csv` sets a semicolon, but with `findSeparator` on the heading decides. A heading without a
    // separator gives the comma, not this preset semicolon.
    BatchFormat found = csv(2);
    found.findSeparator = true;
    BatchFormat foundWithHeader = found;
    foundWithHeader.header = true;
    // The section sign is the single byte 0xA7 in Windows-1252 but two bytes in UTF-8, so the
    // encoding is set along with it.
    BatchFormat windowsSection = csv(2, u'\u00A7');
    windowsSection.encoding = TextEncoding::Windows1252;
    const Case cases[] = {
        {"the separator of the heading: semicolon, though the rows hold commas",
         "Artikel;EAN\nKaffee, gemahlen;4006381333931\n",
         found,
         {{1, u"EAN"}, {2, u"4006381333931"}}},
        {"comma", "Artikel,EAN\n\"Kaffee; gemahlen\",4006381333931\n", found, {{1, u"EAN"}, {2, u"4006381333931"}}},
        {"tab",
         "Artikel\tEAN\tPreis\nKaffee; gemahlen, fein\t4006381333931\t4,99\n",
         found,
         {{1, u"EAN"}, {2, u"4006381333931"}}},
        {"separators inside quotes do not count: two semicolons quoted, one comma outside",
         "\"Name;Art;Sorte\",EAN\nKaffee,4006381333931\n",
         found,
         {{1, u"EAN"}, {2, u"4006381333931"}}},
        {"no separator in the heading: a comma",
         "EAN\n\"x\",4006381333931\n",
         found,
         {{1, nullptr, u"die Zeile hat nur 1 Spalte(n), nicht Spalte 2"}, {2, u"4006381333931"}}},
        {"a tie goes to the semicolon", "a;b,c\nx,y;z\n", found, {{1, u"b,c"}, {2, u"z"}}},
        {"an empty first line is the heading --header skips; the separator comes from the first line of text",
         "\r\nArtikel;EAN\r\nTee;9783161484100\r\n",
         foundWithHeader,
         {{2, u"EAN"}, {3, u"9783161484100"}}},
        {"CRLF, a quoted line break, doubled quotes and a quoted separator",
         "\"Kaffee\r\ngemahlen\";\"4006381333931\"\r\n\"Tee \"\"gr\xC3\xBCn\"\"\";\"97;83\"\r\n",
         csv(1),
         {{1, u"Kaffee\r\ngemahlen"}, {3, u"Tee \"grün\""}}},
        {"the quoted field itself", "\"Tee \"\"gr\xC3\xBCn\"\"\";\"97;83\"\r\n", csv(2), {{1, u"97;83"}}},
        {"a separator that is a Windows-1252 byte",
         "Gr\xF6\xDF"
         "e\xA7"
         "EAN\xA7"
         "x\n",
         windowsSection,
         {{1, u"EAN"}}},
        {"empty and blank fields are refused, an empty line too; empty lines at the end are no lines",
         "a;1\nb;\nc;   \n\r\nd;\"\"\ne;2\n\r\n\n",
         csv(2),
         {{1, u"1"},
          {2, nullptr, u"keine Daten"},
          {3, nullptr, u"keine Daten"},
          {4, nullptr, u"keine Daten"},
          {5, nullptr, u"keine Daten"},
          {6, u"2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectLines(c.input, c.format, c.lines);
    }
}

// Checks the two refusals meant for spreadsheet damage, stray spaces and scientific notation, and
// the two settings that change them.
TEST(CsvInput, SpacesAndScientificNumbers) {
    struct Case {
        const char* field;  // in the second column
        // `digits` says that the symbology takes digits, which is what turns on the refusal of
        // scientific numbers; `trim` stands for --trim.
        bool trim, digits;
        const char16_t* data;
        const char16_t* problem;
    };
    // Trimming comes before the check for a number: " 4,00638E+12 " is still refused with `trim`,
    // and the message shows it without its spaces. Spaces inside a text stay, as in "Tee  grün".
    // One digit before the comma or point marks a spreadsheet's number, so "40.0638E+12" passes,
    // while a negative exponent is refused like a positive one.
    const Case cases[] = {
        {" 4006381333931", false, true, nullptr, u"» 4006381333931« hat Leerzeichen am Anfang (--trim entfernt sie)"},
        {"4006381333931 ", false, true, nullptr, u"»4006381333931 « hat Leerzeichen am Ende (--trim entfernt sie)"},
        {" 4006381333931  ", false, true, nullptr, u"hat Leerzeichen am Anfang und am Ende"},
        {"4006381333931\xC2\xA0", false, true, nullptr, u"hat Leerzeichen am Ende"},  // a no-break space
        {"\" 4006381333931 \"", false, true, nullptr, u"hat Leerzeichen am Anfang und am Ende"},
        {" 4006381333931 ", true, true, u"4006381333931", nullptr},
        {" Tee  grün ", true, false, u"Tee  grün", nullptr},
        {"4,00638E+12", false, true, nullptr,
         u"»4,00638E+12« ist eine Zahl in wissenschaftlicher Schreibweise: die Spalte war in der Tabelle als Zahl "
         u"formatiert, bitte als Text formatieren"},
        {"4.00638E+12", false, true, nullptr, u"»4.00638E+12« ist eine Zahl in wissenschaftlicher Schreibweise"},
        {"4.00638e12", false, true, nullptr, u"»4.00638e12« ist eine Zahl in wissenschaftlicher Schreibweise"},
        {"9,78316E-05", false, true, nullptr, u"wissenschaftlicher Schreibweise"},
        {" 4,00638E+12 ", true, true, nullptr, u"»4,00638E+12« ist eine Zahl"},
        // Free text may be meant as it stands.
        {"4,00638E+12", false, false, u"4,00638E+12", nullptr},
        {"4E+12", false, false, u"4E+12", nullptr},
        // Not a spreadsheet's number.
        {"40.0638E+12", false, true, u"40.0638E+12", nullptr},
        {"4006381333931", false, true, u"4006381333931", nullptr},
        {"(01)04006381333931", false, true, u"(01)04006381333931", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        BatchFormat format = csv(2);
        format.trim = c.trim;
        format.refuseScientificNumbers = c.digits;
        // The field is put behind a first column and closed with CRLF. Cases with no space behind
        // the number also show that the CR is not taken for one.
        const auto lines = tarvel::cli::batchLines(std::string("Kaffee;") + c.field + "\r\n", format);
        ASSERT_EQ(lines.size(), 1u);
        // A row with a problem needs only a part of the message; the others must come out with
        // exactly the data and no message.
        if (c.problem) {
            EXPECT_TRUE(holds(lines[0].problem, c.problem)) << lines[0].problem;
        } else {
            EXPECT_EQ(lines[0].problem, "");
            EXPECT_EQ(lines[0].data, utf8(c.data));
        }
    }
    // The whole line is the data, spaces and all; --trim takes them off.
    EXPECT_EQ(tarvel::cli::batchLines(" AB \n", 0, U',').front().data, " AB ");
    BatchFormat trimmed;
    trimmed.trim = true;
    EXPECT_EQ(tarvel::cli::batchLines(" AB \n", trimmed).front().data, "AB");
}

// Only where the data are digits or a GS1 element string is a number in
// scientific notation refused: Code 39, Code 128 and the free-text matrix
// codes may carry "4E+12" as it stands.
TEST(CsvInput, ScientificNumbersAreRefusedWhereTheDataAreDigits) {
    // The flag says whether the symbology refuses such numbers. A symbology that is added to the
    // program needs a row here, or its choice is not tested.
    const std::pair<const char*, bool> symbologies[] = {
        {"code39", false}, {"code128a", false},      {"code128b", false},    {"code128", false},
        {"qr", false},     {"datamatrix", false},    {"i25", true},          {"ean13", true},
        {"ean8", true},    {"code128c", true},       {"code128-gs1", true},  {"gs1-128", true},
        {"upca", true},    {"upce", true},           {"isbn", true},         {"itf14", true},
        {"gs1-qr", true},  {"gs1-datamatrix", true}, {"digital-link", true}, {"ifa-ppn", true},
    };
    for (const auto& [name, refused] : symbologies) {
        SCOPED_TRACE(name);
        // Goes through the real command line, so the test covers the whole way from the name of
        // the symbology to the setting that the splitter reads.
        const tarvel::cli::Parsed parsed =
            tarvel::cli::parseCommandLine({"tarvel-cli", "--symbology", name, "--batch", "-", "--column", "2"});
        ASSERT_TRUE(parsed.invocation) << parsed.message;
        const BatchFormat format = tarvel::cli::batchFormat(*parsed.invocation);
        EXPECT_EQ(format.refuseScientificNumbers, refused);
        // A --column without --separator is what makes the reader look for the separator itself.
        EXPECT_TRUE(format.findSeparator);
    }
    const tarvel::cli::Parsed given =
        tarvel::cli::parseCommandLine({"tarvel-cli", "--batch", "-", "--column", "2", "--separator", "\t"});
    ASSERT_TRUE(given.invocation);
    // A separator that was given is taken at its word and the heading is not asked. The tab is
    // passed as the character itself.
    EXPECT_FALSE(tarvel::cli::batchFormat(*given.invocation).findSeparator);
    EXPECT_EQ(tarvel::cli::batchFormat(*given.invocation).separator, U'\t');
}

// Feeds one digest with three messages that go past, just past and exactly up to the limit of 20.
TEST(CsvInput, ARepeatedMessageIsShownForItsFirstLinesThenCounted) {
    // Counts each message text by itself, so a new message is still shown after another has used
    // up its 20.
    tarvel::cli::MessageDigest digest;
    int shown = 0;
    // `show` answers whether this line is to be printed: true for the first 20, false for the
    // other 480, which are counted.
    for (int i = 0; i < 500; ++i) shown += digest.show("Bitte 12 oder 13 Zahlen eingeben!!") ? 1 : 0;
    EXPECT_EQ(shown, 20);
    // The 21st call is the first to be held back, which gives the singular wording "1 weitere
    // Zeile" below.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(digest.show("Prüfziffer 0 falsch, richtig wäre 9"), i < 20);
    // Exactly 20 are all shown, so nothing is held back and this message is missing from the
    // closing list.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(digest.show("keine Daten"));
    EXPECT_EQ(digest.heldBack(),
              (std::vector<std::string>{"… und 480 weitere Zeilen: Bitte 12 oder 13 Zahlen eingeben!!",
                                        "… und 1 weitere Zeile: Prüfziffer 0 falsch, richtig wäre 9"}));
}

// The same list in three encodings: the files, their names and the results
// are the same, and only the Windows-1252 file is said to be one, once.
TEST(CsvInput, AShopListInEveryEncodingGivesTheSameFiles) {
    const QByteArray utf8Rows =
        "Artikel;EAN;Preis in \xE2\x82\xAC\r\n"               // 1
        "\"M\xC3\xBCsli; Nuss\";4006381333931;3,49\r\n"       // 2
        "\"Tee \"\"gr\xC3\xBCn\"\"\";9783161484100;2,49\r\n"  // 3
        "\"Kaffee\r\ngemahlen\";4,00638E+12;4,99\r\n"         // 4-5
        "Zucker;;0,89\r\n"                                    // 6
        "Salz; 4006381333931;0,59\r\n"                        // 7
        "\xC3\x96l;9783161484100 ;1,99\r\n"                   // 8
        "Brot;400638133368;2,00\r\n"                          // 9
        "\r\n";                                               // no line
    // Qt writes "?" for a character that Latin-1 lacks, here the euro sign, and the replacement
    // turns that into 0x80, its byte in Windows-1252. The umlauts have the same byte in both. This
    // works only while the rows hold no question mark of their own.
    const QByteArray windowsRows = QString::fromUtf8(utf8Rows).toLatin1().replace("\x3F", "\x80");
    ASSERT_EQ(windowsRows.count('\x80'), 1);  // the euro sign, the one character beyond Latin-1
    struct Encoding {
        const char* what;
        QByteArray file;
        QStringList options;
        // Whether the program is expected to say that it read the file as Windows-1252: so when it
        // found that out itself, not when it was told.
        bool noticed;
    };
    const Encoding encodings[] = {
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + utf8Rows, {}, false},
        {"UTF-8", utf8Rows, {}, false},
        {"Windows-1252", windowsRows, {}, true},
        {"Windows-1252 as asked for", windowsRows, {"--encoding", "windows-1252"}, false},
    };
    // Keeps the picture from the first encoding, and each later one is compared with it byte for
    // byte.
    std::optional<QByteArray> firstPicture;
    for (const Encoding& e : encodings) {
        SCOPED_TRACE(e.what);
        QTemporaryDir dir;
        writeFile(dir.path() + "/artikel.csv", e.file);

        // The EAN column.
        const CliResult byNumber =
            runCli(QStringList{"--symbology", "ean13", "--batch", "artikel.csv", "--column", "2", "--header", "--name",
                               "{n}-{data}", "--formats", "bmp", "--out", "ean"} +
                       e.options,
                   dir.path());
        EXPECT_EQ(byNumber.exitCode, 1);
        EXPECT_EQ(byNumber.out, QByteArray("2\t4006381333931\n3\t9783161484100\n9\t4006381333689\n"));
        // The notice is expected first, then the refusals in the order of their lines. The
        // comparison below is exact, so an additional message fails as well.
        QStringList expectedErrors;
        if (e.noticed) expectedErrors << "Datei als Windows-1252 gelesen";
        expectedErrors << "Zeile 4: »4,00638E+12« ist eine Zahl in wissenschaftlicher Schreibweise: die Spalte war "
                          "in der Tabelle als Zahl formatiert, bitte als Text formatieren"
                       << "Zeile 6: keine Daten"
                       << "Zeile 7: » 4006381333931« hat Leerzeichen am Anfang (--trim entfernt sie)"
                       << "Zeile 8: »9783161484100 « hat Leerzeichen am Ende (--trim entfernt sie)";
        // The last line is the summary. It is taken off and only its beginning is compared, since
        // what follows the counts is not fixed here.
        QStringList errors = errorLines(byNumber);
        // Taking the last entry needs a list that is not empty, so the test stops here if nothing
        // was printed.
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors.takeLast().startsWith("3 geschrieben, 4 abgelehnt, ")) << byNumber.err.toStdString();
        EXPECT_EQ(errors, expectedErrors);
        EXPECT_EQ(entries(dir.path() + "/ean"),
                  (QStringList{"2-4006381333931.bmp", "3-9783161484100.bmp", "9-400638133368.bmp"}));
        const QByteArray picture = readAll(dir.path() + "/ean/2-4006381333931.bmp");
        if (!firstPicture) firstPicture = picture;
        EXPECT_EQ(picture, *firstPicture);

        // --trim takes the spaces off lines 7 and 8.
        const CliResult trimmed = runCli(QStringList{"--symbology", "ean13", "--batch", "artikel.csv", "--column", "2",
                                                     "--header", "--trim", "--formats", "bmp", "--out", "trimmed"} +
                                             e.options,
                                         dir.path());
        EXPECT_EQ(completedLines(trimmed.out).size(), 5u) << trimmed.err.toStdString();
        EXPECT_EQ(completedLines(trimmed.out)[7], QStringLiteral("4006381333931"));
        EXPECT_EQ(completedLines(trimmed.out)[8], QStringLiteral("9783161484100"));
        EXPECT_TRUE(trimmed.err.contains("5 geschrieben, 2 abgelehnt")) << trimmed.err.toStdString();

        // The article column: umlauts, quotes and separators survive into
        // the results, the names and the symbols.
        const CliResult byName =
            runCli(QStringList{"--symbology", "code128", "--batch", "artikel.csv", "--column", "1", "--header",
                               "--name", "{data}", "--formats", "bmp", "--out", "names"} +
                       e.options,
                   dir.path());
        // Code 128 takes free text, so the same file goes through without a refusal, even the
        // article with a line break in it.
        EXPECT_EQ(byName.exitCode, 0) << byName.err.toStdString();
        // The notice belongs on standard error; on standard output it would get between the
        // results that scripts read.
        EXPECT_EQ(QString::fromUtf8(byName.out).count(QStringLiteral("Datei als")), 0);
        EXPECT_EQ(QString::fromUtf8(byName.err).count(QStringLiteral("Datei als Windows-1252 gelesen")),
                  e.noticed ? 1 : 0);
        const auto completed = completedLines(byName.out);
        EXPECT_EQ(completed.at(2), QStringLiteral("Müsli; Nuss"));
        EXPECT_EQ(completed.at(3), QStringLiteral("Tee \"grün\""));
        EXPECT_EQ(completed.at(8), QStringLiteral("Öl"));
        // The names are searched for one by one and not compared as a full list, so the name made
        // from the text with a line break is left open.
        const QStringList names = entries(dir.path() + "/names");
        for (const char* name : {"Müsli; Nuss.bmp", "Tee \"grün\".bmp", "Öl.bmp", "Zucker.bmp"})
            EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name << " in " << names.join(" | ").toStdString();
        for (const char* text : {"Müsli; Nuss", "Öl"}) {
            const QImage symbol(dir.path() + "/names/" + QString::fromUtf8(text) + ".bmp");
            ASSERT_FALSE(symbol.isNull()) << text;
            // Reads the symbol back as UTF-8, which shows that the umlauts reach the bars
            // themselves and not just the file name.
            EXPECT_EQ(testsupport::decode(symbol, ZXing::BarcodeFormat::Code128).text, text);
        }
    }
}

// Repeats the search for the separator with the real program and no --separator, reading from
// standard input.
TEST(CsvInput, ASeparatorIsFoundFromTheHeadingOfTheFile) {
    // Every file also holds the other separators in its rows, such as the comma in "4,99". A
    // choice made from the rows instead of the heading could pick the wrong column.
    const std::pair<const char*, QByteArray> files[] = {
        {"semicolon", "Artikel;EAN;Preis\r\nKaffee, gemahlen;4006381333931;4,99\r\n"},
        {"comma", "Artikel,EAN,Preis\r\n\"Kaffee; gemahlen\",4006381333931,\"4,99\"\r\n"},
        {"tab", "Artikel\tEAN\tPreis\r\nKaffee; gemahlen, fein\t4006381333931\t4,99\r\n"},
    };
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        const CliResult run = runCli({"--symbology", "ean13", "--batch", "-", "--column", "2", "--header", "--formats",
                                      "bmp", "--out", "out"},
                                     dir.path(), file);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray("2\t4006381333931\n"));
    }
}

// 500 lines refused for the same reason, a few for another: the first 20
// of each are named where they stand, the rest of them counted once at the
// end; the summary counts every line.
TEST(CsvInput, ManyLinesRefusedAlikeAreCountedAtTheEnd) {
    // Builds the input and the expected messages side by side, so the line numbers in the messages
    // come from the same loop that writes the lines.
    QTemporaryDir dir;
    QByteArray input = "EAN\r\n";
    QStringList expected;
    int shortOnes = 0;
    for (int line = 2; line <= 501; ++line) {
        if (line % 100 == 0) {
            // Twelve characters long, so it passes the check of the length and fails on its "x",
            // which gives the second message.
            input += "40063813336x\r\n";
            expected << QStringLiteral("Zeile %1: 'x' ist kein gültiger Integerwert").arg(line);
        } else {
            input += "12345\r\n";
            if (++shortOnes <= 20) expected << QStringLiteral("Zeile %1: Bitte 12 oder 13 Zahlen eingeben!!").arg(line);
        }
    }
    input += "4006381333931\r\n";
    // 495 short lines less the 20 shown leave 475 to be counted in one message after the last
    // line.
    expected << QStringLiteral("… und %1 weitere Zeilen: Bitte 12 oder 13 Zahlen eingeben!!").arg(shortOnes - 20);
    writeFile(dir.path() + "/liste.csv", input);
    const CliResult run = runCli({"--symbology", "ean13", "--batch", "liste.csv", "--column", "1", "--header",
                                  "--formats", "bmp", "--name", "{n}", "--out", "out"},
                                 dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray("502\t4006381333931\n"));
    QStringList errors = errorLines(run);
    ASSERT_FALSE(errors.isEmpty());
    // The summary counts the lines that were held back as well, so it says 500 and not the 25 that
    // were named.
    EXPECT_TRUE(errors.takeLast().startsWith("1 geschrieben, 500 abgelehnt, ")) << run.err.toStdString();
    // The order matters: refusals stand in the order of the input, and the count comes after them.
    EXPECT_EQ(errors, expected);
}

// An unknown encoding is refused by its value. The other two rows use valid options without a
// batch, which must be an error and not be ignored in silence.
TEST(CsvInput, EncodingAndTrimAreBatchOptions) {
    const Refused cases[] = {
        {{"--batch", "-", "--encoding", "latin9"},
         2,
         "--encoding: »latin9« ist keine der Kodierungen utf-8 und windows-1252"},
        {{"--data", "A", "--encoding", "utf-8"}, 2, "--encoding gilt nur mit --batch"},
        {{"--data", "A", "--trim"}, 2, "--trim gilt nur mit --batch"},
    };
    expectRefused(cases);
}
