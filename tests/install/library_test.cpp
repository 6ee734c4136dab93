// libtarvel as a user installs and embeds it: installed alone into a fresh
// prefix, a C program and a C++ program built against it through
// pkg-config with the machine's compilers and run, their files and
// symbols read back by zxing-cpp and librsvg; the library lets only its C
// API and the core's C++ API out.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/drawing.h"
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

// The library installed alone into a fresh prefix, and pkg-config's flags
// for it.
class InstalledLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix_.isValid() && work_.isValid());
        const QString binaryDir = QStringLiteral(TARVEL_BINARY_DIR);
        const ToolRun install = run(QStringLiteral(CMAKE_COMMAND),
                                    {QStringLiteral("--install"), binaryDir, QStringLiteral("--prefix"), prefix_.path(),
                                     QStringLiteral("--component"), QStringLiteral("library")});
        QFile::remove(binaryDir + QStringLiteral("/install_manifest_library.txt"));
        ASSERT_EQ(install.exitCode, 0) << install.err.toStdString();
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("PKG_CONFIG_PATH"), prefix_.filePath(QStringLiteral("lib/pkgconfig")));
        const ToolRun flags = run(QStringLiteral("pkg-config"),
                                  {QStringLiteral("--cflags"), QStringLiteral("--libs"), QStringLiteral("tarvel")},
                                  environment_);
        ASSERT_EQ(flags.exitCode, 0) << flags.err.toStdString();
        flags_ = flags.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // The sanitizer build's library needs the sanitizers' runtime first
        // in the program that loads it, as any program built with them has it.
        if (kUnderAddressSanitizer) flags_ << QStringLiteral("-fsanitize=address,undefined");
        environment_.insert(QStringLiteral("LD_LIBRARY_PATH"), prefix_.filePath(QStringLiteral("lib")));
    }

    QString library() const { return prefix_.filePath(QStringLiteral("lib/libtarvel.so")); }

    // The names libtarvel.so exports, demangled, without their version.
    QStringList exportedSymbols() const {
        const ToolRun symbols =
            run(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("-C"), QStringLiteral("--defined-only"),
                                       QStringLiteral("--format=just-symbols"), library()});
        EXPECT_EQ(symbols.exitCode, 0) << symbols.err.toStdString();
        QStringList exported = symbols.out.split(u'\n', Qt::SkipEmptyParts);
        exported.removeAll(QStringLiteral("TARVEL_1"));  // the version node
        exported.replaceInStrings(QRegularExpression(QStringLiteral("@@TARVEL_1$")), QString());
        exported.sort();
        return exported;
    }

    QTemporaryDir prefix_, work_;
    QProcessEnvironment environment_;
    QStringList flags_;  // pkg-config --cflags --libs tarvel
};

TEST_F(InstalledLibrary, BuildsAndRunsACProgramThroughPkgConfig) {
    // The pkg-config file names the prefix installed to.
    const QString pc = QString::fromUtf8(fileBytes(prefix_.filePath(QStringLiteral("lib/pkgconfig/tarvel.pc"))));
    EXPECT_TRUE(pc.startsWith(QStringLiteral("prefix=") + prefix_.path() + u'\n')) << pc.toStdString();
    EXPECT_TRUE(pc.contains(QStringLiteral("\nlibdir=${prefix}/lib\n"))) << pc.toStdString();
    EXPECT_TRUE(pc.contains(QStringLiteral("\nVersion: 1.0\n"))) << pc.toStdString();

    // The SONAME carries the major version.
    const ToolRun dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), library()});
    EXPECT_TRUE(dynamic.out.contains(QStringLiteral("Library soname: [libtarvel.so.1]"))) << dynamic.out.toStdString();

    const QString program = work_.filePath(QStringLiteral("embed_example"));
    const QStringList compile = QStringList{QStringLiteral(TARVEL_SOURCE_DIR "/tests/install/embed_example.c"),
                                            QStringLiteral("-o"),
                                            program,
                                            QStringLiteral("-Wall"),
                                            QStringLiteral("-Werror"),
                                            QStringLiteral("-pthread")} +
                                flags_;
    const ToolRun cc = run(QStringLiteral("cc"), compile);
    ASSERT_EQ(cc.exitCode, 0) << cc.err.toStdString();

    const ToolRun embedded = run(program, {work_.path()}, environment_);
    EXPECT_EQ(embedded.exitCode, 0) << embedded.err.toStdString();
    EXPECT_EQ(embedded.out.toStdString(),
              "completed 4006381333689\n"
              "refusal Prüfziffer 0 falsch, richtig wäre 9\n"
              "unknown option 1\n"
              "threads identical\n");

    const QImage png = QImage::fromData(fileBytes(work_.filePath(QStringLiteral("ean13.png"))), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(testsupport::decode(png, ZXing::BarcodeFormat::EAN13).text, "4006381333689");
    const QImage svg = testsupport::rasteriseSvg(fileBytes(work_.filePath(QStringLiteral("ean13.svg"))));
    ASSERT_FALSE(svg.isNull());
    EXPECT_EQ(testsupport::decode(svg, ZXing::BarcodeFormat::EAN13).text, "4006381333689");
}

TEST_F(InstalledLibrary, ExportsTheCApiAndTheCoresCxxApiAlone) {
    QStringList cApi, cxxApi;
    for (const QString& symbol : exportedSymbols()) {
        if (symbol.startsWith(QStringLiteral("tarvel_"))) {
            cApi << symbol;
        } else {
            // A C++ name without its parameters: "tarvel::draw".
            cxxApi << QString(symbol).remove(QStringLiteral("[abi:cxx11]")).section(u'(', 0, 0);
        }
    }
    EXPECT_EQ(cApi.join(u' ').toStdString(),
              "tarvel_draw tarvel_request_free tarvel_request_new tarvel_request_set tarvel_result_bytes "
              "tarvel_result_completed tarvel_result_free tarvel_result_ok tarvel_result_refusal");
    // What the installed headers mark TARVEL_CORE_API, and nothing of the
    // rest of the core, the painter, the writers, the C++ runtime or the
    // libraries they use (ICU, zxing-cpp, FreeType, HarfBuzz, libpng).
    cxxApi.sort();
    const QStringList expected = {
        "tarvel::SymbolBuilder::build",
        "tarvel::SymbolBuilder::modulePattern",
        "tarvel::SymbolBuilder::modulePattern",
        "tarvel::SymbolBuilder::rectangle",
        "tarvel::SymbolBuilder::widthPattern",
        "tarvel::commandLineNames",
        "tarvel::digitValue",
        "tarvel::draw",
        "tarvel::fromAscii",
        "tarvel::hasVisibleForm",
        "tarvel::matrixPicture",
        "tarvel::mayDrawText",
        "tarvel::namedCharacter",
        "tarvel::namesReading",
        "tarvel::namesWithNominalSize",
        "tarvel::narrowed",
        "tarvel::nominalSize",
        "tarvel::notAnIntegerMessage",
        "tarvel::readsRatio",
        "tarvel::readsTextSize",
        "tarvel::requirePictureSize",
        "tarvel::shortfalls",
        "tarvel::shownText",
        "tarvel::standardQuietZone",
        "tarvel::standardQuietZones",
        "tarvel::strToInt",
        "tarvel::symbologyByCommandLineName",
        "tarvel::symbologyInfo",
        "tarvel::symbologyTable",
        "tarvel::textLine",
        "tarvel::textLinePicture",
        "tarvel::toUtf8",
        "tarvel::useNominalSize",
        "tarvel::useStandardQuietZones",
        "typeinfo for tarvel::ConvertError",
        "typeinfo for tarvel::InputRejected",
        "typeinfo name for tarvel::ConvertError",
        "typeinfo name for tarvel::InputRejected",
        "vtable for tarvel::ConvertError",
        "vtable for tarvel::InputRejected",
    };
    EXPECT_EQ(cxxApi, expected);
}

// The lines "key value" of a program's output, by key.
QMap<QString, QString> outputLines(const QString& out) {
    QMap<QString, QString> lines;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
        lines.insert(line.section(u' ', 0, 0), line.section(u' ', 1));
    return lines;
}

TEST_F(InstalledLibrary, BuildsAndRunsACxxProgramThroughPkgConfig) {
    const QString program = work_.filePath(QStringLiteral("embed_example_cxx"));
    QStringList compile = {QStringLiteral(TARVEL_SOURCE_DIR "/tests/install/embed_example.cpp"), QStringLiteral("-o"),
                           program};
    compile << QStringLiteral("-std=c++20") << QStringLiteral("-Wall") << QStringLiteral("-Wextra")
            << QStringLiteral("-Werror") << flags_;
    const ToolRun cxx = run(QStringLiteral("c++"), compile);
    ASSERT_EQ(cxx.exitCode, 0) << cxx.err.toStdString();

    const ToolRun embedded = run(program, {}, environment_);
    EXPECT_EQ(embedded.exitCode, 0) << embedded.err.toStdString();
    const QMap<QString, QString> lines = outputLines(embedded.out);
    EXPECT_EQ(lines.value(QStringLiteral("completed")), QStringLiteral("4006381333689")) << embedded.out.toStdString();
    // The wrong check digit: the change's reason, and the core's own
    // exception caught by its type in the program.
    EXPECT_EQ(lines.value(QStringLiteral("refusal")), QStringLiteral("Prüfziffer 0 falsch, richtig wäre 9"));
    EXPECT_EQ(lines.value(QStringLiteral("rejected")), QStringLiteral("Diese Strichcodeart gibt es nicht."));

    // The picture's size as the core in this process draws it: the bar
    // height of 60 pixels, 95 modules of a pixel between the quiet zones.
    tarvel::DrawRequest request;
    request.symbology = tarvel::Symbology::EAN13;
    request.data = U"400638133368";
    request.barHeight = U"60";
    const tarvel::DrawOutcome here = tarvel::draw(request);
    ASSERT_TRUE(here.symbol);
    EXPECT_EQ(lines.value(QStringLiteral("size")),
              QStringLiteral("%1 x %2").arg(here.symbol->width).arg(here.symbol->height));
    EXPECT_EQ(here.symbol->height, 60);

    // The bars it printed, painted and read back.
    const QStringList size = lines.value(QStringLiteral("size")).split(QStringLiteral(" x "));
    ASSERT_EQ(size.size(), 2);
    QImage picture(size[0].toInt(), size[1].toInt(), QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    int left = picture.width(), right = 0;
    const QStringList bars = lines.value(QStringLiteral("bars")).split(u' ', Qt::SkipEmptyParts);
    ASSERT_EQ(bars.size(), static_cast<qsizetype>(here.symbol->bars.size()));
    for (const QString& bar : bars) {
        const QStringList edges = bar.split(u',');  // x1, x2, top, bottom
        ASSERT_EQ(edges.size(), 4) << bar.toStdString();
        const int x1 = edges[0].toInt(), x2 = edges[1].toInt(), top = edges[2].toInt(), bottom = edges[3].toInt();
        painter.fillRect(x1, top, x2 - x1, bottom - top, Qt::black);
        left = std::min(left, x1);
        right = std::max(right, x2);
    }
    painter.end();
    EXPECT_EQ(right - left, 95);
    EXPECT_EQ(testsupport::decode(picture, ZXing::BarcodeFormat::EAN13).text, "4006381333689");
}

TEST_F(InstalledLibrary, CxxHeadersCompileEachAloneFromThePrefix) {
    const QDir headers(prefix_.filePath(QStringLiteral("include/tarvel/core")));
    const QStringList installed = headers.entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(installed,
              QStringList({"drawing.h", "errors.h", "library_export.h", "symbol.h", "symbologies.h", "text.h"}));
    // Each header alone in a translation unit, with the prefix's include
    // folders only: every header it includes is installed too.
    for (const QString& header : installed) {
        const QString source = work_.filePath(header + QStringLiteral(".cpp"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write(QStringLiteral("#include <tarvel/core/%1>\n").arg(header).toUtf8()), 0);
        file.close();
        const ToolRun cxx =
            run(QStringLiteral("c++"),
                QStringList{QStringLiteral("-std=c++20"), QStringLiteral("-fsyntax-only"), QStringLiteral("-Wall"),
                            QStringLiteral("-Wextra"), QStringLiteral("-Werror"), source} +
                    flags_.filter(QRegularExpression(QStringLiteral("^-I"))));
        EXPECT_EQ(cxx.exitCode, 0) << header.toStdString() << ": " << cxx.err.toStdString();
    }
}

}  // namespace
