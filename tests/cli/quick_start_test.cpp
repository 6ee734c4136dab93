// tarvel-cli starts on the C library of the system alone: no Qt, no
// libstdc++, ICU, FreeType, libpng, libjpeg or libxxhash of their own (they
// are in the program), and neither zxing-cpp nor HarfBuzz nor fontconfig, which it
// loads only when a symbol is read back or a text needs them.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"
#include "tests/support/process_facts.h"
#include "tests/support/sanitizer.h"

namespace {

using clitest::runCli;

// The libraries the dynamic section names.
std::set<std::string> neededLibraries(const std::string& program) {
    const std::string dynamic = testsupport::dynamicSection(program);
    std::set<std::string> needed;
    const std::string marker = "Shared library: [";
    for (std::size_t at = dynamic.find(marker); at != std::string::npos; at = dynamic.find(marker, at + 1)) {
        const std::size_t from = at + marker.size();
        needed.insert(dynamic.substr(from, dynamic.find(']', from) - from));
    }
    return needed;
}

TEST(CliStart, TheProgramNamesOnlyTheSystemsCLibraries) {
    const std::set<std::string> needed = neededLibraries(TARVEL_CLI_PATH);
    ASSERT_TRUE(needed.contains("libc.so.6"));
    // The sanitizers' run-time libraries come with the sanitizer build.
    const std::set<std::string> allowed = {"libc.so.6", "libm.so.6", "ld-linux-x86-64.so.2", "libasan.so.8",
                                           "libubsan.so.1"};
    for (const std::string& library : needed) EXPECT_TRUE(allowed.contains(library)) << library;
}

// The libraries the loader starts in a run, the loaded ones among them
// (LD_DEBUG=libs reports each as it calls its initialiser).
QSet<QString> librariesStarted(const QByteArray& loaderReport) {
    QSet<QString> started;
    static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
    for (auto it = init.globalMatch(QString::fromUtf8(loaderReport)); it.hasNext();)
        started.insert(QFileInfo(it.next().captured(1)).fileName());
    return started;
}

bool anyStartsWith(const QSet<QString>& libraries, const QString& prefix) {
    for (const QString& library : libraries)
        if (library.startsWith(prefix)) return true;
    return false;
}

TEST(CliStart, AnEan13WithItsTextLoadsNothingButTheSystemsLibraries) {
    QTemporaryDir dir;
    clitest::CliSetup setup;
    setup.environment = {{QStringLiteral("LD_DEBUG"), QStringLiteral("libs")}};
    const clitest::CliResult run =
        runCli({"--symbology", "ean13", "--data", "400638133393", "--formats", "png", "--stdout"}, dir.path(), {},
               setup);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(testsupport::decode(QImage::fromData(run.out), ZXing::BarcodeFormat::EAN13).text, "4006381333931");
    const QSet<QString> started = librariesStarted(run.err);
    ASSERT_TRUE(anyStartsWith(started, QStringLiteral("libc.so"))) << run.err.toStdString();
    for (const char* absent : {"libQt", "libZXing", "libharfbuzz", "libfontconfig", "libicu", "libtarvel-reader"})
        EXPECT_FALSE(anyStartsWith(started, QString::fromLatin1(absent))) << absent;
    // The sanitizers' own libraries bring libstdc++ in that build.
    if (!testsupport::kUnderAddressSanitizer) {
        EXPECT_FALSE(anyStartsWith(started, QStringLiteral("libstdc++")));
    }
}

TEST(CliStart, ReadingBackLoadsTheDecoderFromBesideTheProgram) {
    QTemporaryDir dir;
    clitest::CliSetup setup;
    setup.environment = {{QStringLiteral("LD_DEBUG"), QStringLiteral("libs")}};
    const clitest::CliResult run =
        runCli({"--symbology", "ean13", "--data", "400638133393", "--verify", "--formats", "png", "--stdout"},
               dir.path(), {}, setup);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(testsupport::decode(QImage::fromData(run.out), ZXing::BarcodeFormat::EAN13).text, "4006381333931");
    const QSet<QString> started = librariesStarted(run.err);
    EXPECT_TRUE(started.contains(QStringLiteral("libtarvel-reader.so"))) << run.err.toStdString();
    EXPECT_TRUE(anyStartsWith(started, QStringLiteral("libZXing")));
}

// A copy of the program without its decoder draws as before, and with
// --verify says what is missing, writing nothing.
TEST(CliStart, AMissingDecoderIsNamedAndNothingIsWritten) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tarvel-cli"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEL_CLI_PATH), program));
    clitest::CliSetup setup;
    setup.program = program;

    const clitest::CliResult plain =
        runCli({"--symbology", "ean13", "--data", "400638133393", "--formats", "png", "--out", "plain"}, dir.path(), {},
               setup);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plain/Bar.png"))));

    const clitest::CliResult verified =
        runCli({"--symbology", "ean13", "--data", "400638133393", "--verify", "--formats", "png", "--out", "verified"},
               dir.path(), {}, setup);
    EXPECT_NE(verified.exitCode, 0);
    EXPECT_TRUE(verified.err.contains("libtarvel-reader.so fehlt")) << verified.err.toStdString();
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("verified"))).isEmpty());
}

}  // namespace
