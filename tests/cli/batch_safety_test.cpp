// Nothing lost without a word: file names unique across lines and formats,
// arguments reaching the parser untouched, the real cause of a failure,
// results that cannot be written, input read as a stream, CSV records
// across lines, overlong lines, U+FEFF, and data the drawing would change.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/batch_input.h"
#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"
#include "tests/support/qt_printers.h"
#include "tests/support/rasterise.h"
#include "tests/support/zbar_reader.h"

using namespace clitest;

namespace {

QStringList entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString errorsOf(const CliResult& run) { return QString::fromUtf8(run.err); }

}  // namespace

TEST(CliBatchNames, EveryFileNameBelongsToOneLine) {
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray input;
        QByteArray out;
        const char* refusal;
        QStringList files;
    };
    const Case cases[] = {
        {"a format's ending makes another line's name",
         {"--formats", "bmp,bmp90", "--name", "{data}"},
         "X\nX-90\n",
         "1\tX\n",
         "Zeile 2: der Dateiname »X-90.bmp« gehört schon zu Zeile 1",
         {"X-90.bmp", "X.bmp"}},
        {"names that differ only in case, for file systems that fold it",
         {"--symbology", "code128b", "--formats", "svg", "--name", "{data}"},
         "Ab\naB\n",
         "1\tAb\n",
         "Zeile 2: der Dateiname »aB.svg« gehört schon zu Zeile 1",
         {"Ab.svg"}},
        {"two texts completed to the same number",
         {"--symbology", "ean13", "--formats", "bmp", "--name", "{completed}"},
         "400638133393\n4006381333931\n",
         "1\t4006381333931\n",
         "Zeile 2: der Dateiname »4006381333931.bmp« gehört schon zu Zeile 1",
         {"4006381333931.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const CliResult run = runCli(QStringList{"--batch", "-", "--out", "out"} + c.arguments, dir.path(), c.input);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, c.out);
        EXPECT_TRUE(errorsOf(run).contains(QString::fromUtf8(c.refusal))) << run.err.toStdString();
        EXPECT_EQ(entries(dir.path() + "/out"), c.files);
    }
}

// Qt takes its own options out of the arguments it is given; none of them
// may be taken from our data.
TEST(CliArguments, DataThatLooksLikeAQtOptionIsData) {
    for (const char* data : {"-platform", "-reverse", "-style", "-qwindowgeometry", "-session"}) {
        SCOPED_TRACE(data);
        QTemporaryDir dir;
        const CliResult run =
            runCli({"--symbology", "code128b", "--data", data, "--formats", "svg", "--out", "out"}, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QByteArray(data) + '\n');
    }
}

TEST(CliBatch, AFolderThatCannotBeMadeNamesItsCause) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    QFile planted(dir.path() + "/out/000001");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    const CliResult taken = runCli({"--batch", "-", "--out", "out", "--formats", "svg"}, dir.path(), "A\n");
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_TRUE(errorsOf(taken).contains(
        "Zeile 1: Verzeichnis out/000001 kann nicht angelegt werden (es steht dort schon etwas anderes)"))
        << taken.err.toStdString();

    // A folder the user may not write in: the run drops root's rights
    // where it has them, since root may write anywhere.
    ASSERT_TRUE(QDir(dir.path()).mkpath("locked"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path() + "/locked").constData(), 0555), 0);
    CliSetup asUser;
    if (::geteuid() == 0) {
        asUser.inChild = [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
        };
        // A copy the other user may run, wherever the build lies.
        asUser.program = dir.path() + "/tarvel-cli";
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEL_CLI_PATH), asUser.program));
        ASSERT_EQ(::chmod(QFile::encodeName(asUser.program).constData(), 0755), 0);
    }
    const CliResult denied = runCli({"--batch", "-", "--out", "locked", "--formats", "svg"}, dir.path(), "A\n", asUser);
    EXPECT_EQ(denied.exitCode, 1);
    EXPECT_TRUE(errorsOf(denied).contains("Zeile 1: Verzeichnis locked/000001 kann nicht angelegt werden (keine Berechtigung)"))
        << denied.err.toStdString();
    const CliResult deniedOut =
        runCli({"--data", "A", "--out", "locked/sub", "--formats", "svg"}, dir.path(), {}, asUser);
    EXPECT_EQ(deniedOut.exitCode, 1);
    EXPECT_TRUE(errorsOf(deniedOut).contains("Verzeichnis locked/sub kann nicht angelegt werden (keine Berechtigung)"))
        << deniedOut.err.toStdString();
}

TEST(CliOutput, ResultsThatCannotBeWrittenFailTheRun) {
    QTemporaryDir dir;
    CliSetup full;
    full.standardOutputFile = QStringLiteral("/dev/full");
    const CliResult single = runCli({"--data", "AB", "--out", "o", "--formats", "svg"}, dir.path(), {}, full);
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_TRUE(errorsOf(single).contains("Die Standardausgabe kann nicht geschrieben werden")) << single.err.toStdString();

    const CliResult batch = runCli({"--batch", "-", "--out", "b", "--formats", "svg"}, dir.path(), "A\nB\n", full);
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_TRUE(errorsOf(batch).contains("Die Standardausgabe kann nicht geschrieben werden")) << batch.err.toStdString();

    const CliResult toStdout = runCli({"--data", "AB", "--formats", "png", "--stdout"}, dir.path(), {}, full);
    EXPECT_EQ(toStdout.exitCode, 1);
}

// A slow producer (a scanner, a script): each line is drawn and reported
// as it arrives, and Ctrl+C ends the wait for the next one at once.
TEST(CliBatch, LinesAreDrawnAsTheyArriveAndCtrlCEndsTheWait) {
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(TARVEL_CLI_PATH), {"--batch", "-", "--out", "out", "--formats", "svg"});
    ASSERT_TRUE(process.waitForStarted());
    process.write("A1\n");
    QByteArray out;
    for (int i = 0; i < 300 && !out.contains('\n'); ++i) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    EXPECT_EQ(out, QByteArray("1\tA1\n"));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(process.readAllStandardError().contains("Abgebrochen nach Zeile 1"));
    EXPECT_EQ(entries(dir.path() + "/out/000001"), QStringList{"Bar.svg"});
}

TEST(CliBatchInput, RecordsAcrossLinesMarksAndOverlongLines) {
    struct Expected {
        long long number;
        const char16_t* data;  // or, when problem is set, what the problem says
        bool problem = false;
    };
    struct Case {
        const char* what;
        QByteArray input;
        int column;
        std::vector<Expected> lines;
    };
    const QByteArray overlong(tarvel::cli::kMaxLineBytes + 1, 'B');
    const Case cases[] = {
        {"a quoted field holds a line break; numbers are the record's first line",
         "Name,EAN\n\"Kaffee\ngemahlen\",4006381333931\r\nTee,9783161484100\n",
         2,
         {{1, u"EAN"}, {2, u"4006381333931"}, {4, u"9783161484100"}}},
        {"the break inside the field is kept",
         "\"a\r\nb\",x\n",
         1,
         {{1, u"a\r\nb"}}},
        {"a quote inside a plain field opens nothing",
         "ab\"c,1\nd,2\n",
         2,
         {{1, u"1"}, {2, u"2"}}},
        {"an unclosed quote takes the rest of the input",
         "\"open,1\nd,2\n",
         2,
         {{1, u"nicht geschlossen", true}}},
        {"a byte order mark only at the very start is dropped",
         "\xEF\xBB\xBF" "A\n\xEF\xBB\xBF" "B\n\xEF\xBB\xBF\n",
         0,
         {{1, u"A"}, {2, u"\uFEFFB"}, {3, u"\uFEFF"}}},
        {"a mark before a quoted field",
         "\xEF\xBB\xBF\"x\ny\",1\n",
         1,
         {{1, u"x\ny"}}},
        {"an overlong line is refused and the next one read",
         "A\n" + overlong + "\nC",
         0,
         {{1, u"A"}, {2, u"länger als 32767 Bytes", true}, {3, u"C"}}},
        {"the longest line there may be",
         QByteArray(tarvel::cli::kMaxLineBytes, 'D') + "\r\n",
         0,
         {{1, nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fed in one piece and byte by byte: a record may end anywhere in
        // a chunk read.
        for (const bool byteByByte : {false, true}) {
            std::vector<tarvel::cli::BatchLine> lines;
            tarvel::cli::LineSplitter splitter({c.column, U',', false});
            const tarvel::cli::LineSplitter::Sink sink = [&](tarvel::cli::BatchLine&& l) { lines.push_back(std::move(l)); };
            if (byteByByte)
                for (char b : c.input) splitter.feed(&b, 1, sink);
            else splitter.feed(c.input.constData(), static_cast<std::size_t>(c.input.size()), sink);
            splitter.finish(sink);
            ASSERT_EQ(lines.size(), c.lines.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(lines[i].number, c.lines[i].number);
                if (!c.lines[i].data) {
                    EXPECT_EQ(lines[i].data.size(), tarvel::cli::kMaxLineBytes);
                } else if (c.lines[i].problem) {
                    EXPECT_NE(lines[i].problem.find(QStringView(c.lines[i].data).toString().toStdString()),
                              std::string::npos)
                        << lines[i].problem;
                } else {
                    EXPECT_EQ(lines[i].data, QStringView(c.lines[i].data).toString().toStdString());
                    EXPECT_EQ(lines[i].problem, "");
                }
            }
        }
    }
}

TEST(CliBatch, HeaderAndCsvRecordsAcrossLines) {
    QTemporaryDir dir;
    const QByteArray csv = "Artikel;EAN\n\"Kaffee;\ngemahlen\";4006381333931\nTee;9783161484100\n";
    const CliResult run = runCli({"--symbology", "ean13", "--batch", "-", "--column", "2", "--separator", ";", "--header",
                                  "--out", "out", "--formats", "bmp", "--name", "{n}"},
                                 dir.path(), csv);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("2\t4006381333931\n4\t9783161484100\n"));
    EXPECT_EQ(entries(dir.path() + "/out"), (QStringList{"2.bmp", "4.bmp"}));
}

// A line of 100 MB is refused with its number and the limit, and costs the
// run no more memory than a short one.
TEST(CliBatch, AnOverlongLineIsRefusedWithoutBeingHeld) {
    QTemporaryDir dir;
    // Written piece by piece: the test process itself stays small, and its
    // size is what a child starts from.
    QFile lines(dir.path() + "/lines.txt");
    ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
    lines.write("400638133368\n");
    const QByteArray piece(1 << 20, '4');
    for (int i = 0; i < 100; ++i) ASSERT_EQ(lines.write(piece), piece.size());
    lines.write("\n9783161484100\n");
    lines.close();
    const CliResult run = runCli(
        {"--symbology", "ean13", "--complete", "--batch", "lines.txt", "--out", "out", "--formats", "svg"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray("1\t4006381333689\n3\t9783161484100\n"));
    EXPECT_TRUE(errorsOf(run).contains("Zeile 2: länger als 32767 Bytes; so lange Daten kann keine Symbologie zeichnen"))
        << run.err.left(500).toStdString();
    rusage usage{};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 150 * 1024) << "kB";  // the line alone, held as text, would be 300 MB
}

TEST(CliBatch, AByteOrderMarkIsDataExceptAtTheStart) {
    QTemporaryDir dir;
    const CliResult run = runCli({"--batch", "-", "--out", "out", "--formats", "svg"}, dir.path(),
                                 "\xEF\xBB\xBF" "A\n\xEF\xBB\xBF" "B\n\xEF\xBB\xBF\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray("1\tA\n"));
    const QString err = errorsOf(run);
    EXPECT_TRUE(err.contains(QRegularExpression("Zeile 2: [^\n]*U\\+FEFF"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QRegularExpression("Zeile 3: [^\n]*U\\+FEFF"))) << err.toStdString();
}

// By default what the drawing would change beyond completing the data is
// refused; --complete applies the window's rules, names each change and
// writes what the window writes.
TEST(CliDataRules, ChangesAreRefusedOrNamed) {
    struct Case {
        const char* symbology;
        const char* data;
        const char* refusal;   // without --complete; nullptr: accepted as it stands
        const char* completed;
        const char* note;      // with --complete
    };
    const Case cases[] = {
        {"ean13", "4006381333930", "Prüfziffer 0 falsch, richtig wäre 1", "4006381333931", "Prüfziffer 0 ersetzt durch 1"},
        {"ean13", "400638133393155", "EAN-13 hat 13 Ziffern, hier sind es 15", "4006381333931", "gekürzt"},
        {"ean8", "963850741", "EAN-8 hat 8 Ziffern, hier sind es 9", "96385074", "gekürzt"},
        {"code128c", "12345", "ungerade Ziffernzahl", "123450", "0 angehängt"},
        {"ean13", "400638133368", nullptr, "4006381333689", nullptr},
        {"ean13", "4006381333931", nullptr, "4006381333931", nullptr},
        {"i25", "12345", nullptr, "123457", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " " + c.data);
        QTemporaryDir dir;
        const QStringList common{"--symbology", c.symbology, "--formats", "bmp", "--data"};
        const CliResult strict = runCli(common + QStringList{c.data, "--out", "strict"}, dir.path());
        const CliResult completing = runCli(common + QStringList{c.data, "--complete", "--out", "complete"}, dir.path());
        const CliResult reference = runCli(common + QStringList{c.completed, "--out", "reference"}, dir.path());
        ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();
        EXPECT_EQ(completing.exitCode, 0) << completing.err.toStdString();
        EXPECT_EQ(completing.out, QByteArray(c.completed) + '\n');
        EXPECT_EQ(readFile(dir.path() + "/complete/Bar.bmp"), readFile(dir.path() + "/reference/Bar.bmp"));
        if (c.refusal) {
            EXPECT_EQ(strict.exitCode, 1);
            EXPECT_TRUE(errorsOf(strict).contains(QString::fromUtf8(c.refusal))) << strict.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(dir.path() + "/strict"));
            EXPECT_TRUE(errorsOf(completing).contains(QString::fromUtf8(c.note))) << completing.err.toStdString();
        } else {
            EXPECT_EQ(strict.exitCode, 0) << strict.err.toStdString();
            EXPECT_EQ(strict.out, QByteArray(c.completed) + '\n');
            EXPECT_EQ(strict.errorsBesidesWarnings(), QByteArray());
            EXPECT_EQ(completing.errorsBesidesWarnings(), QByteArray());
        }
    }
    QTemporaryDir dir;
    const CliResult empty = runCli({"--data", "", "--out", "out"}, dir.path());
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(errorsOf(empty).contains("keine Daten")) << empty.err.toStdString();
}

TEST(CliOptions, NamesFormatsAndSymbologiesAsUsersTypeThem) {
    QTemporaryDir dir;
    const CliResult run = runCli({"--symbology", "EAN13", "--data", "400638133368", "--formats", "PDF,bmp", "--name",
                                  "{data}-{completed}", "--out", "out"},
                                 dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(entries(dir.path() + "/out"),
              (QStringList{"400638133368-4006381333689.bmp", "400638133368-4006381333689.pdf"}));
    const QByteArray pdf = readFile(dir.path() + "/out/400638133368-4006381333689.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const testsupport::Decoded decoded =
        testsupport::decode(testsupport::rasterisePdf(pdf, 96), ZXing::BarcodeFormat::EAN13);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, "4006381333689");
}

// The window answers --help and --version on the terminal instead of
// opening; no display is needed for it.
TEST(WindowArguments, HelpAndVersionPrintAndEnd) {
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        QProcess window;
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));  // no such display
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(TARVEL_WINDOW_PATH), {argument});
        ASSERT_TRUE(window.waitForFinished(20000));
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(window.exitCode(), 0);
        const QByteArray out = window.readAllStandardOutput();
        EXPECT_TRUE(out.startsWith(argument == std::string("--help") ? "Aufruf: tarvel" : "tarvel 1.0")) << out.toStdString();
    }
}

// --verify reads every symbol back exactly as drawn, without a margin
// added: one a reader would not take is refused by its line, the others
// are written.
TEST(CliVerify, ASymbolThatDoesNotReadBackIsRefusedAndTheOthersWritten) {
    QTemporaryDir dir;
    // Two digits of Interleaved 2 of 5 are too few for a reader to trust.
    const CliResult batch = runCli({"--symbology", "i25", "--verify", "--quiet-zone", "10", "--batch", "-", "--out", "out",
                                    "--formats", "bmp", "--name", "{n}"},
                                   dir.path(), "12\n123456\n");
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(batch.out, QByteArray("2\t123456\n"));
    EXPECT_TRUE(errorsOf(batch).contains("Zeile 1: Nicht lesbar")) << batch.err.toStdString();
    EXPECT_EQ(entries(dir.path() + "/out"), QStringList{"2.bmp"});
    EXPECT_EQ(testsupport::decode(QImage(dir.path() + "/out/2.bmp"), ZXing::BarcodeFormat::ITF, 0).text, "123456");

    // Bars of one pixel carry no symbol a reader finds.
    const CliResult flat = runCli({"--verify", "--data", "ABC", "--bar-height", "1", "--out", "flat"}, dir.path());
    EXPECT_EQ(flat.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/flat"));
    const CliResult tall = runCli({"--verify", "--data", "ABC", "--quiet-zone", "10", "--out", "tall"}, dir.path());
    EXPECT_EQ(tall.exitCode, 0) << tall.err.toStdString();
    EXPECT_EQ(tall.out, QByteArray("ABC\n"));
}

// What falls short of the symbology's standard is said once per batch, at
// the first line that has it; --quiet-zone standard gives each symbol the
// quiet zone its standard asks for, and zbar reads it with no margin added.
TEST(CliStandard, ShortfallsAreWarnedOnceAndTheStandardQuietZoneIsDrawn) {
    QTemporaryDir dir;
    const QByteArray lines = "400638133393\n978316148410\n590123412345\n";
    const CliResult plain = runCli({"--symbology", "ean13", "--batch", "-", "--out", "plain", "--formats", "bmp"},
                                   dir.path(), lines);
    EXPECT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_EQ(plain.out.count('\n'), 3);
    EXPECT_EQ(plain.err.count("Warnung"), 2) << plain.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(plain.err).startsWith(
              QStringLiteral("Zeile 1: Warnung: Ruhezone 1 Pixel: EAN-13 braucht links 11 und rechts 7 Module "
                             "(also mindestens 2 Pixel)\n"
                             "Zeile 1: Warnung: kürzeste Balken 37 Pixel: EAN-13 braucht mindestens 70 Pixel "
                             "(69,24 Module)\n")));

    const CliResult standard = runCli({"--symbology", "ean13", "--quiet-zone", "standard", "--bar-height", "83",
                                       "--batch", "-", "--out", "standard", "--formats", "bmp", "--verify"},
                                      dir.path(), lines);
    EXPECT_EQ(standard.exitCode, 0) << standard.err.toStdString();
    EXPECT_FALSE(standard.err.contains("Warnung")) << standard.err.toStdString();
    const QImage picture(dir.path() + "/standard/000001/Bar.bmp");
    // Left 2 pixels of quiet zone and 9 of room for the leading digit, right
    // the standard's 7 modules.
    EXPECT_EQ(picture.width(), 11 + 95 + 7);
    EXPECT_EQ(testsupport::blackColumns(picture, 0).substr(0, 6), "11,13,");
    EXPECT_EQ(testsupport::readWithZbar(picture, tarvel::Symbology::EAN13), "4006381333931");

    const CliResult wrong = runCli({"--quiet-zone", "normal", "--data", "A"}, dir.path());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(wrong.err).contains("--quiet-zone: »normal« ist keine ganze Zahl")) << wrong.err.toStdString();
}
