// libtarvel as a user installs and embeds it: installed alone into a fresh
// prefix, a C program built against it through pkg-config with the
// machine's C compiler and run, its files read back by zxing-cpp and
// librsvg; the library lets only its C API out.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/decode.h"
#include "tests/support/rasterise.h"
#include "tests/support/sanitizer.h"

using testsupport::kUnderAddressSanitizer;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString out;  // standard output
    QString err;  // standard error
};

ToolRun run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {}) {
    QProcess process;
    if (!environment.isEmpty()) process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        result.err = program + QStringLiteral(" did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(InstalledLibrary, BuildsAndRunsACProgramThroughPkgConfig) {
    QTemporaryDir prefix, work;
    ASSERT_TRUE(prefix.isValid() && work.isValid());
    const QString binaryDir = QStringLiteral(TARVEL_BINARY_DIR);
    const ToolRun install =
        run(QStringLiteral(CMAKE_COMMAND), {QStringLiteral("--install"), binaryDir, QStringLiteral("--prefix"),
                                            prefix.path(), QStringLiteral("--component"), QStringLiteral("library")});
    QFile::remove(binaryDir + QStringLiteral("/install_manifest_library.txt"));
    ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();

    // The pkg-config file names the prefix installed to.
    const QString pcPath = prefix.filePath(QStringLiteral("lib/pkgconfig/tarvel.pc"));
    const QString pc = QString::fromUtf8(fileBytes(pcPath));
    EXPECT_TRUE(pc.startsWith(QStringLiteral("prefix=") + prefix.path() + u'\n')) << pc.toStdString();
    EXPECT_TRUE(pc.contains(QStringLiteral("\nlibdir=${prefix}/lib\n"))) << pc.toStdString();
    EXPECT_TRUE(pc.contains(QStringLiteral("\nVersion: 1.0\n"))) << pc.toStdString();

    // The SONAME carries the major version, and only the C API is exported.
    const QString library = prefix.filePath(QStringLiteral("lib/libtarvel.so"));
    const ToolRun dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), library});
    EXPECT_TRUE(dynamic.out.contains(QStringLiteral("Library soname: [libtarvel.so.1]"))) << dynamic.out.toStdString();
    const ToolRun symbols = run(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"),
                                                       QStringLiteral("--format=just-symbols"), library});
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err.toStdString();
    QStringList exported = symbols.out.split(u'\n', Qt::SkipEmptyParts);
    exported.removeAll(QStringLiteral("TARVEL_1"));  // the version node
    exported.replaceInStrings(QRegularExpression(QStringLiteral("@@TARVEL_1$")), QString());
    exported.sort();
    EXPECT_EQ(exported.join(u' ').toStdString(),
              "tarvel_draw tarvel_request_free tarvel_request_new tarvel_request_set tarvel_result_bytes "
              "tarvel_result_completed tarvel_result_free tarvel_result_ok tarvel_result_refusal");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PKG_CONFIG_PATH"), prefix.filePath(QStringLiteral("lib/pkgconfig")));
    const ToolRun flags = run(QStringLiteral("pkg-config"),
                              {QStringLiteral("--cflags"), QStringLiteral("--libs"), QStringLiteral("tarvel")},
                              environment);
    ASSERT_EQ(flags.exitCode, 0) << flags.err.toStdString();
    const QString program = work.filePath(QStringLiteral("embed_example"));
    QStringList compile = {QStringLiteral(TARVEL_SOURCE_DIR "/tests/install/embed_example.c"),
                           QStringLiteral("-o"),
                           program,
                           QStringLiteral("-Wall"),
                           QStringLiteral("-Werror"),
                           QStringLiteral("-pthread")};
    compile << flags.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // The sanitizer build's library needs the sanitizers' runtime first in
    // the program that loads it, as any program built with them has it.
    if (kUnderAddressSanitizer) compile << QStringLiteral("-fsanitize=address,undefined");
    const ToolRun cc = run(QStringLiteral("cc"), compile);
    ASSERT_EQ(cc.exitCode, 0) << cc.err.toStdString();

    environment.insert(QStringLiteral("LD_LIBRARY_PATH"), prefix.filePath(QStringLiteral("lib")));
    const ToolRun embedded = run(program, {work.path()}, environment);
    EXPECT_EQ(embedded.exitCode, 0) << embedded.err.toStdString();
    EXPECT_EQ(embedded.out.toStdString(),
              "completed 4006381333689\n"
              "refusal Prüfziffer 0 falsch, richtig wäre 9\n"
              "unknown option 1\n"
              "threads identical\n");

    const QImage png = QImage::fromData(fileBytes(work.filePath(QStringLiteral("ean13.png"))), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(testsupport::decode(png, ZXing::BarcodeFormat::EAN13).text, "4006381333689");
    const QImage svg = testsupport::rasteriseSvg(fileBytes(work.filePath(QStringLiteral("ean13.svg"))));
    ASSERT_FALSE(svg.isNull());
    EXPECT_EQ(testsupport::decode(svg, ZXing::BarcodeFormat::EAN13).text, "4006381333689");
}

}  // namespace
