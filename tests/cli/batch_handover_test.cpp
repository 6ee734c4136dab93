// Lines handed from the reader to the workers and on to the printer in
// runs, not one by one: the results keep the order of the lines, names go
// to the first line that asks for them, and a batch larger than the lines
// held at once still comes out whole.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"

using namespace clitest;

namespace {

QStringList filesIn(const QString& directory) {
    return QDir(directory).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The lines of standard error that are not warnings about the standard's
// minimums, in the order printed.
QList<QByteArray> errorLines(const CliResult& run) {
    QList<QByteArray> lines;
    for (const QByteArray& line : run.errorsBesidesWarnings().split('\n'))
        if (!line.isEmpty()) lines << line;
    return lines;
}

// EAN-13's check digit (GS1 General Specifications, 7.9.1): the digits
// weighted 1, 3, 1, ... from the left, the check digit completes a multiple
// of ten.
char ean13CheckDigit(const QByteArray& twelve) {
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (twelve[i] - '0') * (i % 2 ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

}  // namespace

// Case-folded names clash: "a7" and "A7" cannot both be a file where case
// is folded. Lines 1-200 clash in pairs (inside one worker's run of
// lines); lines 201-300 clash with the first half of those pairs, lines
// taken far later by another run; lines 301-400 are new names.
TEST(CliBatchHandOver, NamesGoToTheEarliestLineWithinAndAcrossRuns) {
    QTemporaryDir dir;
    QByteArray input, expectedOut;
    QList<QByteArray> expectedRefusals;
    QStringList expectedFiles;
    const auto owner = [](int key) { return key <= 100 ? 2 * key - 1 : 200 + key; };
    for (int line = 1; line <= 400; ++line) {
        const int key = line <= 200 ? (line + 1) / 2 : line - 200;
        const QByteArray data = (line <= 200 && line % 2 ? "a" : "A") + QByteArray::number(key);
        input += data + '\n';
        if (owner(key) == line) {
            expectedOut += QByteArray::number(line) + '\t' + data + '\n';
            expectedFiles << QString::fromLatin1(data + ".bmp");
        } else {
            expectedRefusals << "Zeile " + QByteArray::number(line) + ": der Dateiname »" + data +
                                    ".bmp« gehört schon zu Zeile " + QByteArray::number(owner(key));
        }
    }
    expectedFiles.sort();

    const CliResult run =
        runCli({"--symbology", "code128b", "--batch", "-", "--name", "{data}", "--formats", "bmp", "--out", "out"},
               dir.path(), input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    QList<QByteArray> refusals = errorLines(run);
    ASSERT_FALSE(refusals.isEmpty());
    EXPECT_TRUE(refusals.takeLast().startsWith("200 geschrieben, 200 abgelehnt, ")) << run.err.toStdString();
    EXPECT_EQ(refusals, expectedRefusals);
    QStringList files = filesIn(dir.path() + "/out");
    files.sort();
    EXPECT_EQ(files, expectedFiles);
    // The file of a name holds the line that owns it, not a later one.
    for (const char* data : {"a1", "a100", "A101", "A200"}) {
        const QImage picture(dir.path() + "/out/" + data + ".bmp");
        const testsupport::Decoded read = testsupport::decode(picture, ZXing::BarcodeFormat::Code128);
        EXPECT_TRUE(read.valid) << data;
        EXPECT_EQ(read.text, data);
    }
}

// More lines than are held between reading and printing, drawn without a
// text line (a start without the font configuration): every result in
// line order, each refused line reported in its place, every file there.
// Most lines are refused: they hold their place in line as written ones
// do, without thousands of files to make and remove. Each is refused for a
// character of its own, so that no refusal repeats another and every one
// is shown.
TEST(CliBatchHandOver, ABatchBeyondTheHeldLinesComesOutWholeAndInOrder) {
    QTemporaryDir dir;
    constexpr int kLines = 9000;
    QByteArray input, expectedOut;
    QList<QByteArray> expectedErrors;
    QStringList expectedFiles;
    for (int line = 1; line <= kLines; ++line) {
        if (line % 10 != 1) {
            input += "40063813336" + QString(QChar(0x4E00 + line)).toUtf8() + '\n';
            expectedErrors << "Zeile " + QByteArray::number(line) + ": ";
            continue;
        }
        const QByteArray twelve = QByteArray::number(400000000000LL + line * 7919LL);
        input += twelve + '\n';
        expectedOut += QByteArray::number(line) + '\t' + twelve + ean13CheckDigit(twelve) + '\n';
        expectedFiles << QString::number(line) + ".bmp";
    }
    expectedFiles.sort();

    const CliResult run = runCli({"--symbology", "ean13", "--text-size", "0", "--batch", "-", "--name", "{n}",
                                  "--formats", "bmp", "--out", "out"},
                                 dir.path(), input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, expectedOut);
    const QList<QByteArray> errors = errorLines(run);
    ASSERT_EQ(errors.size(), expectedErrors.size() + 1) << run.err.toStdString();
    for (qsizetype i = 0; i < expectedErrors.size(); ++i)
        EXPECT_TRUE(errors[i].startsWith(expectedErrors[i])) << errors[i].toStdString();
    EXPECT_TRUE(errors.last().startsWith("900 geschrieben, 8100 abgelehnt, ")) << errors.last().toStdString();
    QStringList files = filesIn(dir.path() + "/out");
    files.sort();
    EXPECT_EQ(files, expectedFiles);
    for (const int line : {1, 4561, kLines - 9}) {
        const QImage picture(dir.path() + QStringLiteral("/out/%1.bmp").arg(line));
        EXPECT_EQ(picture.height(), 50) << line;
        const QByteArray twelve = QByteArray::number(400000000000LL + line * 7919LL);
        const testsupport::Decoded read = testsupport::decode(picture, ZXing::BarcodeFormat::EAN13);
        EXPECT_EQ(read.text, (twelve + ean13CheckDigit(twelve)).toStdString()) << line;
    }
}

// A run without text leaves without Qt's teardown: what it could not write
// to standard output still fails it, in one mode as in the other.
TEST(CliBatchHandOver, ARunWithoutTextStillFailsOnUnwritableResults) {
    QTemporaryDir dir;
    CliSetup full;
    full.standardOutputFile = QStringLiteral("/dev/full");
    for (const QStringList& arguments :
         {QStringList{"--text-size", "0", "--batch", "-", "--out", "b", "--formats", "bmp"},
          QStringList{"--text-size", "0", "--data", "AB", "--out", "s", "--formats", "bmp"},
          QStringList{"--text-size", "0", "--data", "AB", "--formats", "png", "--stdout"}}) {
        const CliResult run = runCli(arguments, dir.path(), "A\nB\n", full);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("Die Standardausgabe kann nicht geschrieben werden")) << run.err.toStdString();
    }
    // And what it wrote is all there once it has ended.
    const CliResult written = runCli({"--text-size", "0", "--batch", "-", "--out", "o", "--formats", "bmp"},
                                     dir.path(), "A\nB\n");
    EXPECT_EQ(written.exitCode, 0);
    EXPECT_EQ(written.out, QByteArray("1\tA\n2\tB\n"));
    EXPECT_EQ(filesIn(dir.path() + "/o/000001"), QStringList{"Bar.bmp"});
    EXPECT_EQ(filesIn(dir.path() + "/o/000002"), QStringList{"Bar.bmp"});
}

// Bars alone in BMP and JPEG are drawn without Qt's application object and
// straight into 1 bit; a metafile or a PNG needs the application, and so
// does an add-on's text. Both ways give the same bytes, for bars, an
// add-on's digits and the sized files too.
TEST(CliBatchHandOver, FilesDrawnWithoutTheApplicationEqualThoseDrawnWithIt) {
    QTemporaryDir dir;
    struct Case {
        QStringList arguments;
        QByteArray input;
    };
    const Case cases[] = {
        {{"--symbology", "ean13", "--text-size", "0"}, "400638133393\n978316148410\n"},
        {{"--symbology", "ean13", "--text-size", "0", "--addon", "12"}, "400638133393\n"},
        {{"--symbology", "code39", "--text-size", "0", "--factor", "3", "--ratio", "1:2"}, "TARVEL-39\n"},
        {{"--symbology", "itf14", "--text-size", "0", "--quiet-zone", "standard"}, "1540014128876\n"},
        {{"--symbology", "code128", "--text-size", "0", "--module-width", "0,33", "--dpi", "300"}, "ab12345678\n"},
    };
    for (const Case& c : cases) {
        const QString what = c.arguments.join(' ');
        const QStringList withoutApplication =
            c.arguments + QStringList{"--batch", "-", "--out", "plain", "--formats", "bmp,bmp90,bmp180,jpeg"};
        const QStringList withApplication =
            c.arguments + QStringList{"--batch", "-", "--out", "full", "--formats", "bmp,bmp90,bmp180,jpeg,png,emf"};
        const CliResult plain = runCli(withoutApplication, dir.path(), c.input);
        const CliResult full = runCli(withApplication, dir.path(), c.input);
        ASSERT_EQ(plain.exitCode, 0) << what.toStdString() << plain.err.toStdString();
        ASSERT_EQ(full.exitCode, 0) << what.toStdString() << full.err.toStdString();
        EXPECT_EQ(plain.out, full.out) << what.toStdString();
        const QStringList lines = QDir(dir.path() + "/plain").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(lines.size(), c.input.count('\n')) << what.toStdString();
        for (const QString& line : lines) {
            const QStringList files = filesIn(dir.path() + "/plain/" + line);
            ASSERT_EQ(files.size(), 4) << what.toStdString();
            for (const QString& file : files) {
                QFile a(dir.path() + "/plain/" + line + "/" + file), b(dir.path() + "/full/" + line + "/" + file);
                ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << file.toStdString();
                EXPECT_TRUE(a.readAll() == b.readAll()) << what.toStdString() << " " << file.toStdString();
            }
        }
        QDir(dir.path() + "/plain").removeRecursively();
        QDir(dir.path() + "/full").removeRecursively();
    }
}
