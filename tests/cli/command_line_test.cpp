// tarvel-cli's command line: the help text byte for byte as it has always
// been, the ways an option and its value may be written, and the words of
// each complaint about the command line itself.

#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/option_parser.h"
#include "core/text.h"
#include "tests/cli/cli_process.h"

namespace {

// Reads the raw bytes without translating line ends. If the file cannot be opened the failure is
// recorded but the function still returns, with an empty string, so the byte-for-byte test checks
// for that before it compares.
std::string goldenHelp() {
    QFile file(QStringLiteral(TARVEL_CLI_TEST_DATA "/help.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
}

// Parses inside the test process, with the program's name put in front as the first argument. The
// strings are passed on as bytes, so a test can hand over text that is not valid UTF-8.
tarvel::cli::Parsed parsed(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tarvel-cli");
    return tarvel::cli::parseCommandLine(arguments);
}

}  // namespace

// Compares the message for each spelling of the help option with the stored file. The name set by
// `parsed` appears in the first line, so the stored file has to carry that same name.
TEST(CliCommandLine, TheHelpIsTheGoldenFileByteForByte) {
    const std::string golden = goldenHelp();
    ASSERT_FALSE(golden.empty());
    for (const char* option : {"--help", "-h", "-help", "--help=", "-h="}) {
        SCOPED_TRACE(option);
        // "--help=" and "-h=" give an empty value to an option that takes none, which is a usage
        // error although help was asked for.
        if (std::string(option).ends_with('=')) {
            // A flag takes no value, help or not.
            EXPECT_EQ(parsed({option}).exitCode, tarvel::cli::kExitUsage);
            continue;
        }
        const tarvel::cli::Parsed help = parsed({option});
        EXPECT_EQ(help.exitCode, tarvel::cli::kExitOk);
        // A missing invocation means there is nothing to run. Help and errors both look like this,
        // and the exit code tells them apart.
        EXPECT_FALSE(help.invocation);
        EXPECT_EQ(help.message, golden);
    }
}

// The program names itself in the help as it was called.
TEST(CliCommandLine, TheProgramPrintsTheHelpUnderTheNameItWasCalledBy) {
    // Runs the real binary, whose first argument is the full path it was started with, unlike the
    // fixed name used by `parsed`.
    QTemporaryDir dir;
    const clitest::CliResult run = clitest::runCli({"--help"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    std::string expected = goldenHelp();
    // Replaces the first line up to but not including its line break. The rest must match the
    // stored file unchanged, so the name may appear nowhere else in it.
    expected.replace(0, expected.find('\n'), "Aufruf: " TARVEL_CLI_PATH " [Optionen]");
    EXPECT_EQ(run.out.toStdString(), expected);
    // Help that was asked for belongs on standard output, with nothing on standard error.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(CliCommandLine, TheVersionNamesTheProgramAndItsLicence) {
    for (const char* option : {"--version", "-v", "-version"}) {
        const tarvel::cli::Parsed version = parsed({option});
        EXPECT_EQ(version.exitCode, tarvel::cli::kExitOk);
        // The version is pasted in from the build's macro, so a new version number needs no edit
        // here.
        EXPECT_EQ(version.message, "tarvel-cli " TARVEL_VERSION "\nLizenz: MIT (siehe LICENSE)\n");
    }
}

// Covers the ways to spell an option and its value: one dash or two, joined by "=" or as the next
// argument. An option that needs a value takes the next argument whatever it looks like, so
// "--data --stdout" sets the data and does not switch on standard output.
TEST(CliCommandLine, AValueFollowsAnEqualsSignOrComesAsTheNextArgument) {
    struct Case {
        std::vector<std::string> arguments;
        // The request holds its data as UTF-32, so "Grüße" is compared as five code points and not
        // as UTF-8 bytes.
        const char32_t* data;
    };
    const Case cases[] = {
        {{"--data=ABC"}, U"ABC"},
        {{"--data", "ABC"}, U"ABC"},
        {{"-data", "ABC"}, U"ABC"},
        {{"-data=ABC"}, U"ABC"},
        {{"--data=A=B"}, U"A=B"},               // the first "=" ends the name
        {{"--data", "-reverse"}, U"-reverse"},  // a value may start with a dash
        {{"--data", "--stdout"}, U"--stdout"},
        {{"--data", "-"}, U"-"},
        {{"--data", "A", "--data", "B"}, U"B"},  // the last one counts
        {{"--data="}, U""},
        {{"--data", "Grüße"}, U"Grüße"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const tarvel::cli::Parsed run = parsed(c.arguments);
        // The invocation is read on the next line, so the test stops here when parsing failed and
        // shows the message instead.
        ASSERT_TRUE(run.invocation) << run.message;
        EXPECT_EQ(run.invocation->request.data, c.data);
    }
    // "-stdout" takes no value, so the "-formats" behind it is read as an option; after "-data"
    // the same word would have been the data.
    const tarvel::cli::Parsed flags = parsed({"-data", "A", "-stdout", "-formats", "bmp", "--out=o"});
    ASSERT_TRUE(flags.invocation) << flags.message;
    EXPECT_TRUE(flags.invocation->toStdout);
    EXPECT_EQ(flags.invocation->outDirectory, "o");
    // "--formats" names each format once, in the window's order, in any case.
    const tarvel::cli::Parsed formats = parsed({"--data", "A", "--formats", " PNG ,bmp,png\u00a0"});
    ASSERT_TRUE(formats.invocation) << formats.message;
    // " PNG ", "bmp" and "png" with a no-break space behind it come down to two formats. Bmp
    // stands first although it was typed second.
    EXPECT_EQ(formats.invocation->formats,
              (std::vector<tarvel::FileFormat>{tarvel::FileFormat::Bmp, tarvel::FileFormat::Png}));
}

// Each row expects one exact message, so the rows also fix which mistake is named when a command
// line has several.
TEST(CliCommandLine, EachMistakeOfTheCommandLineIsNamedInItsOwnWords) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;  // before "\nMehr mit --help."
    };
    // Unknown options are looked for before the others are judged: in "--stdout=1 --colour" the
    // complaint is about the later "--colour". An unknown name is shown with two dashes even if
    // typed with one, while a missing value repeats the option as typed, "-data". An escape
    // character is shown as <U+001B>, so it does not reach the terminal as a control code.
    const Case cases[] = {
        {{"--colour"}, "Unbekannte Option »--colour«"},
        {{"-colour"}, "Unbekannte Option »--colour«"},
        // A name of one letter is shown as a short option, however typed.
        {{"--x"}, "Unbekannte Option »-x«"},
        {{"-x"}, "Unbekannte Option »-x«"},
        {{"--colour=red", "--data", "A"}, "Unbekannte Option »--colour«"},
        {{"--data", "A", "--colour", "--size"}, "Unbekannte Option »--colour«"},  // the first of them
        {{"--data", "A", "--stdout=1", "--colour"}, "Unbekannte Option »--colour«"},
        {{"--\x1b[2J"}, "Unbekannte Option »--<U+001B>[2J«"},
        {{"--data"}, "--data: der Wert fehlt"},
        {{"-data"}, "-data: der Wert fehlt"},
        {{"--symbology", "ean13", "--out"}, "--out: der Wert fehlt"},
        {{"--stdout=1", "--data", "A"}, "--stdout: der Wert fehlt"},
        {{"--data", "A", "extra"}, "Unerwartetes Argument »extra«; die Daten gehören hinter --data"},
        {{"--data", "A", "-"}, "Unerwartetes Argument »-«; die Daten gehören hinter --data"},
        {{"--data", "A", "--", "--stdout"}, "Unerwartetes Argument »--stdout«; die Daten gehören hinter --data"},
        {{"--data", "A\xff"}, "--data: kein gültiger UTF-8-Text"},
        {{"--data-hex", "\xc3"}, "--data-hex: kein gültiger UTF-8-Text"},
        {{"--batch", "-", "--name", "\xe2\x82{n}"}, "--name: kein gültiger UTF-8-Text"},
        {{"--data", "A", "--formats", "png,gif"},
         "--formats: unbekanntes Format »gif« (erlaubt: bmp,bmp90,bmp180,jpeg,emf,png,svg,pdf)"},
        {{"--data", "A", "--out="}, "--out: das Verzeichnis fehlt"},
        {{"--batch", "-", "--encoding", " Latin1 "},
         "--encoding: »Latin1« ist keine der Kodierungen utf-8 und windows-1252"},
        {{"--batch", "-", "--column", "2", "--separator", "ab"}, "--separator: »ab« ist kein einzelnes Trennzeichen"},
        {{"--data", "A", "--data-hex", "41"}, "--data und --data-hex schließen einander aus"},
        {{}, "Es fehlt --data TEXT oder --batch DATEI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const tarvel::cli::Parsed run = parsed(c.arguments);
        // No invocation means that a faulty command line cannot start a partial run.
        EXPECT_FALSE(run.invocation);
        EXPECT_EQ(run.exitCode, tarvel::cli::kExitUsage);
        // Compared whole, so a second complaint added to the first would fail.
        EXPECT_EQ(run.message, std::string(c.message) + "\nMehr mit --help.");
    }
    // Read as given, in any case and with spaces around it.
    const tarvel::cli::Parsed encoding = parsed({"--batch", "-", "--encoding", "\tWINDOWS-1252 "});
    ASSERT_TRUE(encoding.invocation) << encoding.message;
    // The value had a tab in front, a space behind and was in capitals, and still names the
    // encoding.
    EXPECT_EQ(encoding.invocation->encoding, tarvel::cli::TextEncoding::Windows1252);
}

// Descriptions that test each rule of the help's layout, set beside the
// layout of Qt's own parser, which the help has always had.
TEST(CliCommandLine, TheHelpWrapsDescriptionsAsItAlwaysHas) {
    // One option to lay out. An empty `valueName` stands for an option that takes no value.
    struct Case {
        const char* name;
        const char* valueName;
        const char* description;
    };
    // A single word longer than a line has no space to break at, which tests the layout's last
    // resort. The table keeps a pointer into this string, so it has to outlive the table.
    const std::string longWord(120, 'x');
    // No expected layout is written down; Qt's parser produces it for each row. A new rule is
    // tested by adding a description that needs it.
    const Case cases[] = {
        {"out", "DIR", "Kurz."},
        {"out", "DIR", ""},
        {"out", "DIR", "Genau so lang, dass das letzte Wort der ersten Zeile an den Rand stößt und umbricht, ja."},
        {"out", "DIR", longWord.c_str()},
        {"out", "DIR", "Erste Zeile\nzweite Zeile\n\nnach einer leeren"},
        {"out", "DIR", "Wörter mit Umlauten: Größe, Übergröße, Maß, Höhe, Breite, Länge, Tiefe, Fläche, Gewicht."},
        {"out", "DIR",
         "Geschützte\u00a0Leerzeichen\u00a0zwischen\u00a0allen\u00a0Wörtern\u00a0dieser\u00a0Beschreibung\u00a0hier"},
        {"ein-sehr-langer-optionsname-der-ueber-fuenfzig-zeichen-hinausgeht", "WERT",
         "Der Name ist länger als seine Spalte und geht auf den folgenden Zeilen weiter."},
        {"x", "", "Ein Buchstabe."},
        {"out", "DIR", "Endet mit Leerzeichen   "},
        {"out", "DIR", "  Beginnt mit Leerzeichen, und ist dabei lang genug, um mehr als eine Zeile zu füllen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A parser for each row keeps the width of the name column dependent on this option alone.
        // In a shared help the longest name would set the column for the others too.
        QCommandLineParser qt;
        qt.addOption(QCommandLineOption(QString::fromUtf8(c.name), QString::fromUtf8(c.description),
                                        QString::fromUtf8(c.valueName)));
        const QString qtHelp = qt.helpText();
        // Cuts off everything up to and including Qt's heading, whose nine characters count the
        // line break. Only the option's own lines are left to compare.
        const std::string expected = qtHelp.mid(qtHelp.indexOf(QStringLiteral("Options:\n")) + 9).toStdString();

        const tarvel::cli::OptionParser ours({{{c.name}, c.description, c.valueName, {}}});
        const std::string help = ours.helpText("p", "");
        // The German heading is ten characters long with its line break. Both offsets must follow
        // their headings if one of these is reworded, or the two texts no longer start at the same
        // place.
        EXPECT_EQ(help.substr(help.find("Optionen:\n") + 10), expected);
    }
}
