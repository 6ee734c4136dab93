// Control characters and line separators in the data never reach standard
// output or error raw: each line stays one record.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli_process.h"

namespace {

using clitest::CliResult;
using clitest::runCli;

// Whether a line holds a byte or character that would cut a record:
// a control character, NEL, or a line or paragraph separator.
bool holdsRawBreak(const QByteArray& line) {
    for (const QChar c : QString::fromUtf8(line))
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0x85 || c.unicode() == 0x2028 ||
            c.unicode() == 0x2029)
            return true;
    return false;
}

std::vector<QByteArray> linesOf(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    for (const QByteArray& line : bytes.split('\n'))
        if (!line.isEmpty()) lines.push_back(line);
    return lines;
}

TEST(CliEscaping, EveryResultLineIsOneRecordWithTheEscapedText) {
    QTemporaryDir dir;
    const QByteArray input =
        "A\tB\n"        // 1: a tab
        "\"X\nY\",1\n"  // 2-3: a quoted field with a line break
        "C\x01"
        "D\x7F"
        "E\xC2\x85"
        "F\n"          // 4: U+0001, DEL, NEL
        "G\x1DH\r\n";  // 5: GS
    const CliResult run = runCli({"--symbology", "code128", "--batch", "-", "--column", "1", "--separator", ",",
                                  "--formats", "bmp", "--out", "out"},
                                 dir.path(), input);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("1\tA<U+0009>B\n"
                                  "2\tX<U+000A>Y\n"
                                  "4\tC<U+0001>D<U+007F>E<U+0085>F\n"
                                  "5\tG<U+001D>H\n"));
    for (const QByteArray& line : linesOf(run.out)) {
        EXPECT_EQ(line.count('\t'), 1) << line.toStdString();
        EXPECT_FALSE(holdsRawBreak(line.mid(line.indexOf('\t') + 1))) << line.toStdString();
    }
    for (const QByteArray& line : linesOf(run.err)) EXPECT_FALSE(holdsRawBreak(line)) << line.toStdString();
}

TEST(CliEscaping, GsOneElementStringsPrintAsTheyRead) {
    QTemporaryDir dir;
    const CliResult run = runCli({"--symbology", "gs1-128", "--batch", "-", "--formats", "bmp", "--out", "out"},
                                 dir.path(), "(01)04006381333931(10)ABC(21)12\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("1\t(01)04006381333931(10)ABC(21)12\n"));
}

TEST(CliEscaping, OneSymbolsTextIsEscapedToo) {
    QTemporaryDir dir;
    const CliResult run =
        runCli({"--symbology", "code128", "--data", "A\tB", "--formats", "bmp", "--out", "out"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("A<U+0009>B\n"));
}

TEST(CliEscaping, MessagesQuotingTheDataStayOneLine) {
    QTemporaryDir dir;
    // Two lines with one file name: the second is refused, naming the
    // name, which holds a line separator.
    const CliResult run =
        runCli({"--symbology", "qr", "--batch", "-", "--formats", "bmp", "--name", "{data}", "--out", "out"},
               dir.path(),
               "A\xE2\x80\xA8"
               "B\nA\xE2\x80\xA8"
               "B\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray("1\tA<U+2028>B\n"));
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(QStringLiteral("Zeile 2: der Dateiname »A<U+2028>B.bmp« gehört schon zu Zeile 1")))
        << err.toStdString();
    for (const QByteArray& line : linesOf(run.err)) EXPECT_FALSE(holdsRawBreak(line)) << line.toStdString();
}

}  // namespace
