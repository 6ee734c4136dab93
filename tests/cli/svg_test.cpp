// The SVG file, rasterised by an independent renderer (rsvg-convert) at
// scale 1: its bar rows equal the 1-bit picture, and it decodes to the
// completed text.

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/output_files.h"
#include "core/drawing.h"
#include "core/text.h"
#include "export/svg.h"
#include "render/painter.h"
#include "tests/cli/cases.h"
#include "tests/cli/cli_process.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/rasterise.h"

using namespace clitest;

namespace {

QImage rasterise(const QString& svgPath) {
    return testsupport::rasteriseSvg(testsupport::readFile(svgPath)).convertToFormat(QImage::Format_RGB32);
}

// Black where the renderer laid down more ink than paper.
QImage thresholded(const QImage& rgb) {
    QImage out = rgb;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, qGray(rgb.pixel(x, y)) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return out;
}

}  // namespace

TEST(CliSvg, RasterisedBarRowsEqualThePictureAndDecode) {
    for (const Drawing& d : kDrawings) {
        SCOPED_TRACE(d.symbology + std::string(" ") + d.data.toStdString());
        QTemporaryDir dir;
        const CliResult run = runCli(d.arguments() << "--formats" << "svg,bmp", dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const tarvel::DrawOutcome outcome = tarvel::draw(d.request());
        ASSERT_TRUE(outcome.symbol);
        const tarvel::Symbol& symbol = *outcome.symbol;

        const QImage svg = rasterise(dir.path() + "/Bar.svg");
        const QImage bmp = QImage(dir.path() + "/Bar.bmp", "BMP").convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(svg.isNull());
        ASSERT_EQ(svg.size(), bmp.size());
        int barRows = symbol.height;
        for (const tarvel::Bar& bar : symbol.bars) barRows = std::min(barRows, bar.bottom);
        ASSERT_GT(barRows, 0);
        const QImage svgBars = thresholded(svg).copy(0, 0, svg.width(), barRows);
        EXPECT_EQ(svgBars, bmp.copy(0, 0, bmp.width(), barRows));

        const auto decoded = testsupport::decode(thresholded(svg), testsupport::zxingFormat(d.kind));
        EXPECT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.text, tarvel::toUtf8(outcome.data));
    }
}

TEST(CliSvg, TextsAreEscapedAndControlCharactersShownAsPictures) {
    tarvel::Symbol symbol;
    symbol.width = 40;
    symbol.height = 30;
    symbol.bars = {{1, 3, 10}};
    symbol.texts = {{1, 12, 8, U"A<&>\"\x01\x7F"}};
    const QByteArray svg = QByteArray::fromStdString(tarvel::svgBytes(symbol, tarvel::cli::kDpi));
    EXPECT_TRUE(svg.contains("<path fill=\"#000\" d=\"M1 0h2v10h-2z\"/>")) << svg.toStdString();
    EXPECT_TRUE(svg.contains(">A&lt;&amp;&gt;&quot;\xE2\x90\x81\xE2\x90\xA1</text>")) << svg.toStdString();
    EXPECT_TRUE(svg.contains("font-family=\"Arial\" font-size=\"11px\"")) << svg.toStdString();
    EXPECT_TRUE(svg.contains("width=\"40\" height=\"30\" viewBox=\"0 0 40 30\" shape-rendering=\"crispEdges\""));
    // And the renderer takes it.
    QTemporaryDir dir;
    QFile f(dir.path() + "/t.svg");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg);
    f.close();
    EXPECT_EQ(rasterise(f.fileName()).size(), QSize(40, 30));
}

// A zero width no-break space is a character like any other: it reaches the
// file wherever it stands, as the start of a text as well.
TEST(CliSvg, ZeroWidthNoBreakSpaceReachesTheFile) {
    struct Case { std::u32string text; const char* written; };
    const Case cases[] = {
        {U"\uFEFF", ">\xEF\xBB\xBF</text>"},
        {U"\uFEFF12", ">\xEF\xBB\xBF" "12</text>"},
        {U"1\uFEFF2", ">1\xEF\xBB\xBF" "2</text>"},
        {U"12\uFEFF", ">12\xEF\xBB\xBF</text>"},
        {U"\uFEFF\uFEFF<", ">\xEF\xBB\xBF\xEF\xBB\xBF&lt;</text>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tarvel::shownText(c.text));
        tarvel::Symbol symbol;
        symbol.width = 40;
        symbol.height = 30;
        symbol.texts = {{1, 12, 8, c.text}};
        const QByteArray svg = QByteArray::fromStdString(tarvel::svgBytes(symbol, tarvel::cli::kDpi));
        EXPECT_TRUE(svg.contains(c.written)) << svg.toStdString();
    }
}
