// Text that is no text is named as such: bytes that are no UTF-8 in --data
// and --name, and a batch line of only spaces.

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli_process.h"

namespace {

using clitest::CliResult;
using clitest::CliSetup;
using clitest::runCli;

// Runs tarvel-cli through the shell, so that printf's bytes reach it as
// they are: a QStringList would pass them as UTF-8.
CliResult runWithRawArguments(const QString& script, const QString& workingDirectory) {
    CliSetup setup;
    setup.program = QStringLiteral("/bin/sh");
    return runCli({"-c", script, QStringLiteral(TARVEL_CLI_PATH)}, workingDirectory, {}, setup);
}

TEST(CliBadText, DataOfBytesThatAreNoUtf8IsRefused) {
    for (const char* script :
         {R"sh(exec "$0" --symbology code128 --data "$(printf 'A\377B')" --formats bmp --out out)sh",
          R"sh(exec "$0" --symbology qr "--data=$(printf '\303(')" --formats bmp --out out)sh",
          R"sh(exec "$0" --symbology code128 --data-hex "$(printf '41\377')" --formats bmp --out out)sh"}) {
        SCOPED_TRACE(script);
        QTemporaryDir dir;
        const CliResult run = runWithRawArguments(QString::fromUtf8(script), dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("kein gültiger UTF-8-Text")))
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(QFile::exists(dir.path() + "/out/Bar.bmp"));
    }
}

TEST(CliBadText, ValidUtf8AndAReplacementCharacterTypedAsSuchStillDraw) {
    QTemporaryDir dir;
    // The same script with valid bytes: the shell passes them unchanged.
    const CliResult run = runWithRawArguments(
        QStringLiteral(
            R"sh(exec "$0" --symbology qr --data "$(printf '\303\244\357\277\275')" --formats bmp --out out)sh"),
        dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("\xC3\xA4\xEF\xBF\xBD\n"));
}

TEST(CliBadText, ANameOfBytesThatAreNoUtf8IsRefused) {
    QTemporaryDir dir;
    const CliResult run = runWithRawArguments(
        QStringLiteral(
            R"sh(printf 'AB\n' | "$0" --symbology code128 --batch - --name "$(printf 'x\377{n}')" --formats bmp --out out)sh"),
        dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("--name: kein gültiger UTF-8-Text")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.path() + "/out"));
}

TEST(CliBadText, ABatchLineOfOnlySpacesIsRefusedAndCounted) {
    QTemporaryDir dir;
    const CliResult run = runCli({"--symbology", "code39", "--batch", "-", "--formats", "bmp", "--out", "out"},
                                 dir.path(), "AB\n   \n\nCD\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QByteArray("1\tAB\n4\tCD\n"));
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(QStringLiteral("Zeile 2: keine Daten"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Zeile 3: keine Daten"))) << err.toStdString();  // empty: refused too
    EXPECT_TRUE(err.contains(QStringLiteral("2 geschrieben, 2 abgelehnt"))) << err.toStdString();

    // A CSV field of only spaces too, and an empty one.
    QTemporaryDir csvDir;
    const CliResult csv =
        runCli({"--symbology", "code39", "--batch", "-", "--column", "2", "--formats", "bmp", "--out", "out"},
               csvDir.path(), "a,AB\nb,  \nc,\n");
    EXPECT_EQ(csv.exitCode, 1);
    EXPECT_EQ(csv.out, QByteArray("1\tAB\n"));
    EXPECT_TRUE(QString::fromUtf8(csv.err).contains(QStringLiteral("Zeile 2: keine Daten"))) << csv.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(csv.err).contains(QStringLiteral("Zeile 3: keine Daten"))) << csv.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(csv.err).contains(QStringLiteral("1 geschrieben, 2 abgelehnt")))
        << csv.err.toStdString();
}

}  // namespace
