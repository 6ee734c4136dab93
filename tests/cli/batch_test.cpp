// Batches: every line drawn and decoded, bad lines reported while the good
// ones are written, file names kept inside --out, and Ctrl+C leaving only
// complete files.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>

#include "cli/batch_input.h"
#include "cli/output_files.h"
#include "core/drawing.h"
#include "core/text.h"
#include "tests/cli/cases.h"
#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"

using namespace clitest;
using tarvel::cli::batchLines;
using tarvel::cli::csvField;

namespace {

QStringList entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct Generated {
    const char* symbology;
    Symbology kind;
    const char* alphabet;
    int minLength, maxLength;
};

}  // namespace

TEST(CliBatch, EveryLineOfEverySymbologyDecodesToItsCompletedText) {
    const Generated kinds[] = {
        {"code39", Symbology::Code39, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 1, 12},
        {"i25", Symbology::Interleaved2of5, "0123456789", 5, 15},
        {"ean13", Symbology::EAN13, "0123456789", 12, 13},
        {"ean8", Symbology::EAN8, "0123456789", 7, 8},
        {"code128a", Symbology::Code128A, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ !#*", 1, 15},
        {"code128b", Symbology::Code128B, "0123456789abcdefghijklmnopqrstuvwxyzABC ~{}", 1, 15},
        {"code128c", Symbology::Code128C, "0123456789", 1, 20},
        {"code128-gs1", Symbology::Code128GS1, "0123456789", 2, 16},
    };
    std::mt19937 random(13);
    for (const Generated& g : kinds) {
        SCOPED_TRACE(g.symbology);
        const std::string alphabet = g.alphabet;
        QByteArray input;
        std::vector<QString> data;
        for (int i = 0; i < 12; ++i) {
            const int length = std::uniform_int_distribution<int>(g.minLength, g.maxLength)(random);
            QString text;
            for (int k = 0; k < length; ++k)
                text += QChar(alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
            // Code 39 and the text line: a line of spaces would be blank.
            if (text.trimmed().isEmpty()) text = QStringLiteral("A");
            data.push_back(text);
            input += text.toUtf8() + (i % 2 ? "\r\n" : "\n");
        }
        QTemporaryDir dir;
        // Random check digits and odd Code 128 C counts: completed as the
        // window completes them.
        const CliResult run = runCli({"--symbology", g.symbology, "--complete", "--batch", "-", "--formats", "bmp", "--out", "out"},
                               dir.path(), input);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const auto completed = completedLines(run.out);
        ASSERT_EQ(completed.size(), data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            const long long number = static_cast<long long>(i) + 1;
            tarvel::DrawRequest request;
            request.symbology = g.kind;
            request.data = data[i].toStdU32String();
            const tarvel::DrawOutcome outcome = tarvel::draw(request);
            const QString expected = QString::fromStdU32String(outcome.data);
            EXPECT_EQ(completed.at(number), expected) << data[i].toStdString();
            const QImage picture(dir.path() + QStringLiteral("/out/%1/Bar.bmp").arg(number, 6, 10, QLatin1Char('0')));
            ASSERT_FALSE(picture.isNull()) << number;
            const auto decoded = testsupport::decode(picture, testsupport::zxingFormat(g.kind));
            EXPECT_TRUE(decoded.valid) << data[i].toStdString();
            EXPECT_EQ(QString::fromStdString(decoded.text), expected);
        }
    }
}

TEST(CliBatch, BadLinesAreReportedAndTheGoodOnesWritten) {
    QTemporaryDir dir;
    QFile file(dir.path() + "/numbers.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "400638133368\r\n"  // 1: good, check digit appended
        "12345\r\n"         // 2: too short
        "\r\n"              // 3: empty, refused
        "40063813336x\n"    // 4: no digit
        "   \n"             // 5: only spaces, refused
        "9783161484100\n"   // 6: good as it stands
        "\xff\xfe"
        "12\n"             // 7: no UTF-8, and UTF-8 is asked for
        "4006381333931");  // 8: good, no line end
    file.close();
    const CliResult run = runCli({"--symbology", "ean13", "--batch", "numbers.txt", "--encoding", "utf-8", "--out",
                                  "out", "--formats", "bmp,svg"},
                                 dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray("1\t4006381333689\n6\t9783161484100\n8\t4006381333931\n"));
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains("Zeile 2: Bitte 12 oder 13 Zahlen eingeben!!")) << err.toStdString();
    EXPECT_TRUE(err.contains("Zeile 4: '")) << err.toStdString();
    EXPECT_TRUE(err.contains("Zeile 7: kein gültiger UTF-8-Text")) << err.toStdString();
    EXPECT_TRUE(err.contains("Zeile 3: keine Daten")) << err.toStdString();
    EXPECT_TRUE(err.contains("Zeile 5: keine Daten")) << err.toStdString();
    EXPECT_FALSE(err.contains("Windows-1252")) << err.toStdString();
    EXPECT_TRUE(err.contains("3 geschrieben, 5 abgelehnt")) << err.toStdString();
    EXPECT_EQ(entries(dir.path() + "/out"), (QStringList{"000001", "000006", "000008"}));
    for (const char* line : {"000001", "000006", "000008"})
        EXPECT_EQ(entries(dir.path() + "/out/" + line), (QStringList{"Bar.bmp", "Bar.svg"}));
}

TEST(CliBatch, TakesOneColumnOfACsvFile) {
    QTemporaryDir dir;
    const QByteArray csv = "\xEF\xBB\xBF" "Artikel;EAN;Preis\n"
                           "\"Kaffee; gemahlen\";400638133368;4,99\n"
                           "\"Tee \"\"grün\"\"\";;2,49\n"
                           "Zucker\n"
                           "\"Salz;96385074;0,89\n";
    const CliResult run = runCli({"--symbology", "ean8", "--batch", "-", "--column", "2", "--separator", ";", "--out", "out",
                            "--formats", "bmp", "--name", "{n}-{data}", "--complete"},
                           dir.path(), csv);
    EXPECT_EQ(run.exitCode, 1);
    // Line 2's EAN-13 number is cut to EAN-8 as the window cuts it, and
    // the cut is named.
    EXPECT_EQ(run.out, QByteArray("2\t40063812\n"));
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains("Zeile 2: ")) << err.toStdString();
    EXPECT_TRUE(err.contains("Zeile 1: ")) << err.toStdString();  // the heading
    EXPECT_TRUE(err.contains("Zeile 3: keine Daten")) << err.toStdString();  // an empty field is refused
    EXPECT_TRUE(err.contains("Zeile 4: die Zeile hat nur 1 Spalte(n), nicht Spalte 2")) << err.toStdString();
    EXPECT_TRUE(err.contains("Zeile 5: Anführungszeichen in Spalte 1 nicht geschlossen")) << err.toStdString();
    EXPECT_EQ(entries(dir.path() + "/out"), QStringList{"2-400638133368.bmp"});
}

namespace {

// Every file below the directory, by its path there, with its bytes.
std::map<QString, QByteArray> filesBelow(const QString& directory) {
    std::map<QString, QByteArray> files;
    for (QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        files[QDir(directory).relativeFilePath(path)] = file.readAll();
    }
    return files;
}

}  // namespace

// One worker writes what the machine's many write, byte for byte, with the
// same results in the same order; outside 1 to 256, or without a batch,
// --threads is refused.
TEST(CliBatch, OneThreadWritesWhatTheDefaultWrites) {
    QByteArray input;
    for (int n = 1; n <= 300; ++n) {
        input += QByteArray::number(400000000000LL + n * 7919LL) + '\n';
        if (n % 50 == 0) input += "12345\n";  // refused: too short
    }
    std::map<QString, QByteArray> filesOf[2];
    QByteArray resultsOf[2];
    const QStringList threadOptions[2] = {{}, {"--threads", "1"}};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(threadOptions[run].join(' ').toStdString());
        QTemporaryDir dir;
        const CliResult result = runCli(QStringList{"--symbology", "ean13", "--batch", "-", "--out", "out", "--formats",
                                                    "bmp,png,svg", "--name", "{n}-{completed}"} +
                                            threadOptions[run],
                                        dir.path(), input);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains("300 geschrieben, 6 abgelehnt")) << result.err.toStdString();
        filesOf[run] = filesBelow(dir.path() + "/out");
        resultsOf[run] = result.out;
    }
    EXPECT_EQ(filesOf[0].size(), 900u);
    EXPECT_TRUE(filesOf[0] == filesOf[1]);
    EXPECT_EQ(completedLines(resultsOf[0]).size(), 300u);
    EXPECT_EQ(resultsOf[0], resultsOf[1]);

    const Refused refused[] = {
        {{"--batch", "-", "--threads", "0"}, 2, "--threads: 0 liegt nicht im erlaubten Bereich 1 bis 256"},
        {{"--batch", "-", "--threads", "257"}, 2, "--threads: 257 liegt nicht im erlaubten Bereich 1 bis 256"},
        {{"--batch", "-", "--threads", "viele"}, 2, "--threads: »viele« ist keine ganze Zahl (erlaubt: 1 bis 256)"},
        {{"--data", "A", "--threads", "2"}, 2, "--threads gilt nur mit --batch"},
    };
    expectRefused(refused);
}

TEST(CliBatchInput, CsvFieldsAndLines) {
    struct Case {
        const char* line;
        int column;
        bool found;
        const char* text;
    };
    const Case cases[] = {
        {"a,b,c", 1, true, "a"},
        {"a,b,c", 3, true, "c"},
        {"a,b,c", 4, false, ""},
        {"\"x,y\",z", 1, true, "x,y"},
        {"\"x,y\",z", 2, true, "z"},
        {"\"say \"\"hi\"\"\",2", 1, true, "say \"hi\""},
        {",,", 3, true, ""},
        {"\"open,2", 2, false, ""},
    };
    for (const Case& c : cases) {
        const auto f = csvField(c.line, c.column, U',');
        EXPECT_EQ(f.found, c.found) << c.line << " column " << c.column;
        EXPECT_EQ(f.text, c.text) << c.line;
    }
    // Empty lines are refused where a line follows them, and are no lines
    // at the end; the whole line is the data, spaces and all.
    const auto lines = batchLines("a\r\n\r\n b \n\nc\n\r\n\n", 0, U',');
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].number, static_cast<long long>(i) + 1);
    EXPECT_EQ(lines[0].data, "a");
    EXPECT_EQ(lines[1].problem, "keine Daten");
    EXPECT_EQ(lines[2].data, " b ");
    EXPECT_EQ(lines[3].problem, "keine Daten");
    EXPECT_EQ(lines[4].data, "c");
}

TEST(CliNames, DataIsMadeSafeForAFileName) {
    using tarvel::cli::safeForFileName;
    EXPECT_EQ(safeForFileName("A/B"), "A_B");
    EXPECT_EQ(safeForFileName("..\\x"), "___x");
    EXPECT_EQ(safeForFileName("../../etc"), "___.._etc");
    EXPECT_EQ(safeForFileName("a\tb\x01"
                              "c\x7f"),
              "a_b_c_");
    EXPECT_EQ(safeForFileName("Grüße 1.5"), "Grüße 1.5");
    std::string error;
    EXPECT_FALSE(tarvel::cli::NameTemplate::parse("a/{n}", &error));
    EXPECT_FALSE(tarvel::cli::NameTemplate::parse("{n", &error));
    const auto name = tarvel::cli::NameTemplate::parse("{n}-{data}-{completed}", &error);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->stem(7, "A/B", "A/BC"), "7-A_B-A_BC");
    // A stem too long for a file name is no name at all.
    EXPECT_EQ(name->stem(7, std::string(300, 'x'), "x"), "");
}

TEST(CliBatch, NamesStayInsideTheOutputDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("outside"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    // A link planted where line 1's directory goes, and one where a file goes.
    ASSERT_TRUE(QFile::link(dir.path() + "/outside", dir.path() + "/out/000001"));
    const CliResult byNumber = runCli({"--batch", "-", "--out", "out", "--formats", "bmp"}, dir.path(), "A\nB\n");
    EXPECT_EQ(byNumber.exitCode, 1);
    EXPECT_TRUE(byNumber.err.contains("Zeile 1: ")) << byNumber.err.toStdString();
    EXPECT_EQ(byNumber.out, QByteArray("2\tB\n"));
    EXPECT_TRUE(entries(dir.path() + "/outside").isEmpty());

    QFile victim(dir.path() + "/outside/victim");
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep");
    victim.close();
    QDir(dir.path() + "/out").removeRecursively();
    ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
    ASSERT_TRUE(QFile::link(dir.path() + "/outside/victim", dir.path() + "/out/A.bmp"));
    const CliResult byName = runCli({"--batch", "-", "--out", "out", "--formats", "bmp", "--name", "{data}"}, dir.path(),
                              "A\n../../X\n/ETC/X\n.A\nA\n");
    EXPECT_EQ(byName.exitCode, 1);
    EXPECT_TRUE(byName.err.contains("Zeile 5: der Dateiname »A.bmp« gehört schon zu Zeile 1")) << byName.err.toStdString();
    EXPECT_EQ(entries(dir.path() + "/out"), (QStringList{"A.bmp", "_A.bmp", "_ETC_X.bmp", "___.._X.bmp"}));
    EXPECT_FALSE(QFileInfo(dir.path() + "/out/A.bmp").isSymLink());
    EXPECT_EQ(entries(dir.path() + "/outside"), QStringList{"victim"});
    QFile kept(dir.path() + "/outside/victim");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep"));
}

// Ctrl+C, a service manager's SIGTERM or a closed terminal's SIGHUP in the
// middle of a big batch: the lines in hand are finished, every file that
// stands is complete, and the run says how far it got.
TEST(CliBatch, StopSignalsLeaveOnlyCompleteFiles) {
    QTemporaryDir dir;
    QFile numbers(dir.path() + "/numbers.txt");
    ASSERT_TRUE(numbers.open(QIODevice::WriteOnly));
    for (int i = 0; i < 50000; ++i) numbers.write(QByteArray::number(400000000000LL + i * 7919LL) + '\n');
    numbers.close();
    const std::pair<int, int> signalsAndExitCodes[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
    for (const auto& [signal, exitCode] : signalsAndExitCodes) {
        SCOPED_TRACE(signal);
        const QString out = QStringLiteral("out%1").arg(signal);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(TARVEL_CLI_PATH), {"--symbology", "ean13", "--batch", "numbers.txt", "--out", out,
                                                        "--formats", "bmp,svg", "--name", "{n}"});
        ASSERT_TRUE(process.waitForStarted());
        // Wait until the batch is well under way.
        while (!process.waitForFinished(10) && entries(dir.path() + "/" + out).size() < 200) {
        }
        ASSERT_EQ(process.state(), QProcess::Running);
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.contains("Abgebrochen nach Zeile ")) << err.toStdString();

        const auto completed = completedLines(process.readAllStandardOutput());
        ASSERT_FALSE(completed.empty());
        ASSERT_LT(completed.size(), 50000u);
        // The lines printed are exactly the lines whose files stand, both whole.
        QStringList expected;
        for (const auto& [number, text] : completed)
            expected << QString::number(number) + ".bmp" << QString::number(number) + ".svg";
        expected.sort();
        QStringList written = entries(dir.path() + "/" + out);
        EXPECT_EQ(written, expected);
        for (const QString& name : written) {
            QFile f(dir.path() + "/" + out + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            if (name.endsWith(".bmp")) {
                EXPECT_FALSE(QImage::fromData(bytes, "BMP").isNull()) << name.toStdString();
            } else {
                EXPECT_TRUE(bytes.endsWith("</svg>\n")) << name.toStdString();
            }
        }
    }
}
