// tarvel-cli --module-width and --dpi: the files at a module width on
// paper, both decimal separators, --verify on the sized picture, and the
// usage errors of the two options.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/drawing.h"
#include "export/sized_files.h"
#include "render/painter.h"
#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"
#include "tests/support/file_headers.h"
#include "tests/support/rasterise.h"

using namespace clitest;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

tarvel::Symbol ean13AtFactor1() {
    tarvel::DrawRequest request;
    request.symbology = tarvel::Symbology::EAN13;
    request.data = U"400638133368";
    const tarvel::DrawOutcome outcome = tarvel::draw(request);
    EXPECT_TRUE(outcome.symbol);
    return outcome.symbol.value_or(tarvel::Symbol{});
}

}  // namespace

// 0.33 mm at 300 dpi: 4 pixels per module, 11811 pixels per metre; the SVG
// 0.339 mm per module, the PDF's page the same size in whole points. The
// --factor the drawing would otherwise have plays no part.
TEST(CliUnits, FilesAtAModuleWidthHaveWholePixelsPerModuleAndTheirSizeOnPaper) {
    const tarvel::Symbol symbol = ean13AtFactor1();
    const QImage factor1 = tarvel::paintSymbol(symbol, 96);
    QByteArray first;
    for (const char* width : {"0.33", "0,33"}) {
        SCOPED_TRACE(width);
        QTemporaryDir dir;
        const CliResult run = runCli({"--symbology", "ean13", "--data", "400638133368", "--module-width", width,
                                      "--dpi", "300", "--formats", "png,svg,pdf,jpeg,bmp", "--verify", "--out", "out"},
                                     dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, "4006381333689\n");
        const QString out = dir.path() + "/out/";

        const QByteArray png = readFile(out + "Bar.png");
        EXPECT_EQ(testsupport::pngResolution(png), (testsupport::Resolution{11811, 11811, 1}));
        const QImage picture = QImage::fromData(png, "PNG");
        ASSERT_EQ(picture.size(), QSize(symbol.width * 4, symbol.height * 4));
        // Each black column of the factor-1 bars is four columns here.
        std::string expected;
        for (int x = 0; x < factor1.width(); ++x)
            for (int k = 0; k < 4; ++k) expected += qGray(factor1.pixel(x, 0)) < 128 ? '1' : '0';
        std::string row;
        for (int x = 0; x < picture.width(); ++x) row += qGray(picture.pixel(x, 0)) < 128 ? '1' : '0';
        EXPECT_EQ(row, expected);
        EXPECT_EQ(testsupport::decode(picture, ZXing::BarcodeFormat::EAN13, 0).text, "4006381333689");
        EXPECT_EQ(testsupport::bmpResolution(readFile(out + "Bar.bmp")), (testsupport::Resolution{11811, 11811, 1}));
        EXPECT_EQ(testsupport::jfifDensity(readFile(out + "Bar.jpeg")), (testsupport::Resolution{300, 300, 1}));

        // 115 modules of 4 dots of 300 dpi, and 50: 460 x 200 dots.
        const QByteArray svg = readFile(out + "Bar.svg");
        EXPECT_TRUE(svg.contains("width=\"38.9467mm\" height=\"16.9333mm\"")) << svg.left(300).toStdString();
        ASSERT_EQ(symbol.width, 115);
        // 460 x 200 dots of 300 dpi: 110.4 x 48 points.
        EXPECT_EQ(testsupport::pdfPageSize(readFile(out + "Bar.pdf")), QStringLiteral("110.4 x 48 pts"));

        if (first.isEmpty()) first = png;
        else EXPECT_EQ(png, first) << "the comma and the point give the same file";
    }
}

TEST(CliUnits, UsageErrorsOfModuleWidthAndDpi) {
    struct Case {
        QStringList arguments;
        const char* named;
    };
    const Case cases[] = {
        {{"--module-width", "0.33"}, "--module-width und --dpi gehören zusammen"},
        {{"--dpi", "300"}, "--module-width und --dpi gehören zusammen"},
        {{"--module-width", "0.33", "--dpi", "300", "--factor", "2"}, "--factor gilt nicht mit --module-width"},
        {{"--module-width", "dünn", "--dpi", "300"}, "--module-width: »dünn« ist keine Breite in Millimetern"},
        {{"--module-width", "0.3.3", "--dpi", "300"}, "»0.3.3« ist keine Breite"},
        {{"--module-width", "0,3333", "--dpi", "300"}, "»0,3333« ist keine Breite"},
        {{"--module-width", "", "--dpi", "300"}, "ist keine Breite"},
        {{"--module-width", "-1", "--dpi", "300"}, "»-1« ist keine Breite"},
        {{"--module-width", "7", "--dpi", "300"}, "--module-width: 7 mm liegt nicht im erlaubten Bereich 0,05 mm bis 5 mm"},
        {{"--module-width", "0,01", "--dpi", "300"}, "0,01 mm liegt nicht im erlaubten Bereich"},
        {{"--module-width", "0.33", "--dpi", "0"}, "--dpi: 0 liegt nicht im erlaubten Bereich 72 bis 2400"},
        {{"--module-width", "0.33", "--dpi", "9600"}, "--dpi: 9600 liegt nicht im erlaubten Bereich"},
        {{"--module-width", "0.33", "--dpi", "300dpi"}, "--dpi: »300dpi« ist keine ganze Zahl"},
        {{"--module-width", "0.05", "--dpi", "72"}, "0,05 mm ist bei 72 dpi schmaler als ein halbes Pixel"},
        {{"--module-width", "5", "--dpi", "2400"}, "5 mm ergäbe bei 2400 dpi 472 Pixel je Modul, höchstens 256"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QStringList arguments = QStringList{"--data", "1"} + c.arguments + QStringList{"--out", "out"};
        const CliResult run = runCli(arguments, dir.path());
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(c.named)))
            << arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }
    const CliResult help = runCli({"--help"}, QDir::tempPath());
    EXPECT_TRUE(help.out.contains("--module-width")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--dpi"));
}

// A symbol that is too large at the module width asked for is refused
// with its size, and nothing is written.
TEST(CliUnits, APictureTooLargeAtTheModuleWidthIsRefused) {
    QTemporaryDir dir;
    const CliResult run = runCli({"--symbology", "code128b", "--data", "Tarvel 128 Tarvel 128 Tarvel 128",
                                  "--module-width", "5", "--dpi", "1200", "--out", "out"},
                                 dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.err).contains(QStringLiteral("Pixel groß"))) << run.err.toStdString();
    EXPECT_TRUE(QDir(dir.path() + "/out").entryList(QDir::Files).isEmpty());
}

// --size standard: the module nearest 0.33 mm in whole dots, the standard's
// quiet zones on each side and data bars of at least 69.24 modules. EAN-13
// is 113 modules wide (11 + 95 + 7), UPC-A 113 too (9 + 95 + 9); at 1000
// dpi a module is 13 dots (0.3302 mm), at 300 dpi 4 (0.3387 mm).
TEST(CliUnits, SizeStandardGivesTheNominalSizeAtTheResolution) {
    struct Case {
        const char* symbology;
        const char* data;
        const char* read;
        int dpi, dots;
        int leftModules, rightModules;
    };
    const Case cases[] = {
        {"ean13", "400638133393", "4006381333931", 300, 4, 11, 7},
        {"ean13", "400638133393", "4006381333931", 1000, 13, 11, 7},
        {"upca", "03600029145", "036000291452", 300, 4, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbology) + " at " + std::to_string(c.dpi) + " dpi");
        QTemporaryDir dir;
        const CliResult run = runCli({"--symbology", c.symbology, "--data", c.data, "--size", "standard", "--dpi",
                                      QString::number(c.dpi), "--formats", "png,svg", "--verify", "--out", "out"},
                                     dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("Warnung")) << run.err.toStdString();
        const QImage picture(dir.path() + "/out/Bar.png");
        ASSERT_FALSE(picture.isNull());
        const int modules = c.leftModules + 95 + c.rightModules;
        EXPECT_EQ(picture.width(), modules * c.dots);
        // The guards' row: the first bar after the left quiet zone, the last
        // one the right quiet zone before the edge.
        int first = -1, last = -1, shortest = picture.height();
        for (int x = 0; x < picture.width(); ++x) {
            int height = 0;
            while (height < picture.height() && qGray(picture.pixel(x, height)) < 128) ++height;
            if (height == 0) continue;
            if (first < 0) first = x;
            last = x;
            shortest = std::min(shortest, height);
        }
        EXPECT_EQ(first, c.leftModules * c.dots);
        EXPECT_EQ(picture.width() - 1 - last, c.rightModules * c.dots);
        EXPECT_GE(shortest * 100, 6924 * c.dots);
        EXPECT_EQ(testsupport::decode(picture,
                                      testsupport::zxingFormat(c.symbology == std::string("upca")
                                                                   ? tarvel::Symbology::UPCA
                                                                   : tarvel::Symbology::EAN13),
                                      0)
                      .text,
                  c.read);
        // The SVG measures what the raster does at its resolution.
        const QByteArray svg = readFile(dir.path() + "/out/Bar.svg");
        const QString width = QString::number(modules * c.dots * 25.4 / c.dpi, 'g', 6) + "mm";
        EXPECT_TRUE(svg.contains("width=\"" + width.toUtf8() + "\"")) << svg.left(300).toStdString();
    }
}

TEST(CliUnits, SizeStandardTakesNoOptionThatSetsASize) {
    const QStringList ean13{"--data", "400638133393", "--symbology", "ean13", "--size", "standard"};
    const Refused cases[] = {
        {ean13, 2, "--size standard braucht --dpi"},
        {{"--data", "A", "--symbology", "code128", "--size", "standard", "--dpi", "300"},
         2,
         "--size standard gilt nur für EAN-13, EAN-8, UPC-A, UPC-E und ISBN"},
        {{"--data", "A", "--symbology", "datamatrix", "--size", "standard", "--dpi", "300"},
         2,
         "--size standard gilt nur für"},
        {ean13 + QStringList{"--dpi", "300", "--bar-height", "60"}, 2, "--bar-height gilt nicht mit --size standard"},
        {ean13 + QStringList{"--dpi", "300", "--module-width", "0.3"}, 2,
         "--module-width gilt nicht mit --size standard"},
        {ean13 + QStringList{"--dpi", "300", "--quiet-zone", "3"}, 2, "--quiet-zone gilt nicht mit --size standard"},
        {{"--data", "400638133393", "--symbology", "ean13", "--size", "16x16"}, 2, "--size gilt nur für Data Matrix"},
    };
    expectRefused(cases);
    // The help names the value as it is spelt.
    EXPECT_TRUE(runCli({"--help"}, QDir::tempPath()).out.contains("--size <GRÖSSE>"));
}
