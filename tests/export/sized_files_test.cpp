// Files at a module width on paper: the factor-1 drawing with every pixel
// the same whole number of pixels (raster, whose headers state the
// resolution) or millimetres (SVG, PDF), read back by independent readers
// and decoded by zxing-cpp.

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

#include "core/drawing.h"
#include "core/errors.h"
#include "core/text.h"
#include "export/printing.h"
#include "export/sized_files.h"
#include "render/painter.h"
#include "tests/support/decode.h"
#include "tests/support/file_headers.h"
#include "tests/support/rasterise.h"

using namespace tarvel;

namespace {

struct Drawn {
    Symbol symbol;
    std::string completed;
};

Drawn drawAtFactor1(Symbology symbology, TextView data) {
    DrawRequest request;
    request.symbology = symbology;
    request.data = Text(data);
    request.factor = 1;
    const DrawOutcome outcome = draw(request);
    EXPECT_TRUE(outcome.symbol) << (outcome.refusal ? outcome.refusal->message : "");
    return {outcome.symbol.value_or(Symbol{}), toUtf8(outcome.data)};
}

struct SizedCase {
    const char* name;
    Symbology symbology;
    const char32_t* data;
    int micrometres, dpi;
    int dots;               // pixels per module the rounding gives
    long long perMetre;     // the resolution in the BMP and PNG headers
};

const SizedCase kCases[] = {
    {"ean13 0.33 mm 300 dpi", Symbology::EAN13, U"400638133368", 330, 300, 4, 11811},
    {"code39 0.33 mm 203 dpi", Symbology::Code39, U"TARVEL-39", 330, 203, 3, 7992},
    {"i25 0.25 mm 600 dpi", Symbology::Interleaved2of5, U"400638133368", 250, 600, 6, 23622},
    {"code128b 0.5 mm 96 dpi", Symbology::Code128B, U"Tarvel 128", 500, 96, 2, 3780},
};

// A white margin is added for the decoder where the quiet zone of one
// module (the setting is 1 pixel at factor 1) is narrower than it wants.
constexpr int kDecoderMargin = 20;

// rsvg-convert leaves the part of the last pixel beyond a size in
// millimetres transparent; on paper it is white.
QImage onWhite(const QImage& image) {
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(0, 0, image);
    return out;
}

// pdfinfo's "110.4 x 48 pts".
QSizeF pageSizeInPoints(const QByteArray& pdf) {
    const QString text = testsupport::pdfPageSize(pdf);
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts")).match(text);
    EXPECT_TRUE(m.hasMatch()) << text.toStdString();
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

TEST(SizedFiles, EveryModuleIsWholePixelsAndTheHeadersStateTheResolution) {
    for (const SizedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Drawn drawn = drawAtFactor1(c.symbology, c.data);
        const SizedDrawing sized{drawn.symbol, 96, printModule(c.micrometres, c.dpi)};
        ASSERT_EQ(sized.module.dots, c.dots);
        const QImage picture = paintSized(sized);
        const QSize size(drawn.symbol.width * c.dots, drawn.symbol.height * c.dots);
        ASSERT_EQ(picture.size(), size);
        EXPECT_TRUE(testsupport::onlyBlackAndWhite(picture));

        // Every pixel of the factor-1 bars is a block of dots x dots pixels.
        const QImage factor1 = paintSymbol(drawn.symbol, 96);
        for (int y : {0, c.dots * 10 + c.dots - 1}) {
            int mismatches = 0;
            for (int x = 0; x < picture.width(); ++x)
                mismatches += qGray(picture.pixel(x, y)) != qGray(factor1.pixel(x / c.dots, y / c.dots));
            EXPECT_EQ(mismatches, 0) << "row " << y;
        }

        const auto read = [](const QByteArray& bytes, const char* format) { return QImage::fromData(bytes, format); };
        const QByteArray png = sizedFileBytes(FileFormat::Png, sized, picture);
        const QByteArray bmp = sizedFileBytes(FileFormat::Bmp, sized, picture);
        const QByteArray bmp90 = sizedFileBytes(FileFormat::BmpTurnedCounterClockwise, sized, picture);
        const QByteArray jpeg = sizedFileBytes(FileFormat::Jpeg, sized, picture);
        const QByteArray emf = sizedFileBytes(FileFormat::Emf, sized, picture);
        const testsupport::Resolution perMetre{c.perMetre, c.perMetre, 1};
        EXPECT_EQ(testsupport::pngResolution(png), perMetre);
        EXPECT_EQ(testsupport::bmpResolution(bmp), perMetre);
        EXPECT_EQ(testsupport::bmpResolution(bmp90), perMetre);
        EXPECT_EQ(testsupport::jfifDensity(jpeg), (testsupport::Resolution{c.dpi, c.dpi, 1}));
        // The frame: the picture's size on paper in hundredths of a millimetre.
        const auto hundredths = [&](int pixels) { return std::llround(pixels * 2540.0 / c.dpi); };
        EXPECT_EQ(testsupport::emfFrameEdges(emf),
                  (testsupport::Resolution{hundredths(size.width()), hundredths(size.height()), 0}));

        EXPECT_EQ(read(png, "png").size(), size);
        EXPECT_EQ(read(bmp90, "bmp").size(), size.transposed());
        for (const auto& [bytes, format] : {std::pair{png, "png"}, {bmp, "bmp"}, {jpeg, "jpeg"}})
            EXPECT_EQ(testsupport::decode(read(bytes, format), testsupport::zxingFormat(c.symbology), kDecoderMargin).text,
                      drawn.completed)
                << format;
    }
}

// SVG and PDF: the width is the modules (quiet zones, which the settings
// give in pixels, counted as modules) times the printed module width.
TEST(SizedFiles, SvgAndPdfMeasureTheModulesTimesThePrintedModuleWidth) {
    for (const SizedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Drawn drawn = drawAtFactor1(c.symbology, c.data);
        const SizedDrawing sized{drawn.symbol, 96, printModule(c.micrometres, c.dpi)};
        const int printed = sized.module.printedMicrometres;

        const QByteArray svg = sizedFileBytes(FileFormat::Svg, sized, QImage());
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\" viewBox=\"0 0 (\\d+) (\\d+)\""))
                .match(QString::fromUtf8(svg));
        ASSERT_TRUE(size.hasMatch()) << svg.left(300).toStdString();
        // The raster picture's size at its resolution, to a tenth of a micrometre.
        const auto millimetres = [&](int pixels) { return pixels * c.dots * 25.4 / c.dpi; };
        EXPECT_NEAR(size.captured(1).toDouble(), millimetres(drawn.symbol.width), 0.00005);
        EXPECT_NEAR(size.captured(2).toDouble(), millimetres(drawn.symbol.height), 0.00005);
        // The module's width rounded to a micrometre, times the modules, is
        // near it.
        EXPECT_NEAR(size.captured(1).toDouble() * 1000, static_cast<double>(drawn.symbol.width) * printed,
                    drawn.symbol.width * 0.5);
        EXPECT_EQ(size.captured(3).toInt(), drawn.symbol.width);
        const QImage svgPicture = onWhite(testsupport::rasteriseSvg(svg, c.dpi));
        EXPECT_NEAR(svgPicture.width(), drawn.symbol.width * c.dots, 1 + drawn.symbol.width * c.dots / 200);
        EXPECT_EQ(testsupport::decode(svgPicture, testsupport::zxingFormat(c.symbology), kDecoderMargin).text,
                  drawn.completed);

        // The PDF's page is the picture's size, in fractions of a point.
        const QByteArray pdf = sizedFileBytes(FileFormat::Pdf, sized, QImage());
        const QSizeF pagePoints = pageSizeInPoints(pdf);
        EXPECT_NEAR(pagePoints.width(), drawn.symbol.width * c.dots * 72.0 / c.dpi, 0.001);
        EXPECT_NEAR(pagePoints.height(), drawn.symbol.height * c.dots * 72.0 / c.dpi, 0.001);
        const QImage page = testsupport::rasterisePdf(pdf, c.dpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.size(), QSize(drawn.symbol.width * c.dots, drawn.symbol.height * c.dots));
        for (int run : testsupport::runLengths(page, 2)) EXPECT_EQ(run % c.dots, 0) << run;
        EXPECT_EQ(testsupport::decode(page, testsupport::zxingFormat(c.symbology), kDecoderMargin).text, drawn.completed);
    }
}

// PNG, SVG and PDF measure the same on paper: the PNG's pixels at the
// resolution its pHYs states, the SVG's width and height in millimetres and
// the PDF's page in points, read back from the files, agree to 0,01 mm.
TEST(SizedFiles, EveryFormatHasTheSameSizeOnPaper) {
    struct Case {
        int micrometres, dpi;
    };
    const Case cases[] = {{330, 300}, {330, 203}, {330, 600}, {330, 1000}, {500, 96}};
    const Drawn drawn = drawAtFactor1(Symbology::EAN13, U"400638133368");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.micrometres) + " um at " + std::to_string(c.dpi) + " dpi");
        const SizedDrawing sized{drawn.symbol, 96, printModule(c.micrometres, c.dpi)};
        const QImage picture = paintSized(sized);

        const QByteArray png = sizedFileBytes(FileFormat::Png, sized, picture);
        const testsupport::Resolution perMetre = testsupport::pngResolution(png);
        ASSERT_GT(perMetre.x, 0);
        ASSERT_GT(perMetre.y, 0);
        const QSize pixels = QImage::fromData(png, "png").size();
        ASSERT_EQ(pixels, picture.size());
        const QSizeF pngMillimetres(pixels.width() * 1000.0 / static_cast<double>(perMetre.x),
                                    pixels.height() * 1000.0 / static_cast<double>(perMetre.y));
        // pHYs holds whole pixels per metre; the resolution itself gives
        // the size the raster is printed at.
        EXPECT_NEAR(pngMillimetres.width(), pixels.width() * 25.4 / c.dpi, 0.01);

        const QByteArray svg = sizedFileBytes(FileFormat::Svg, sized, picture);
        const QRegularExpressionMatch svgSize =
            QRegularExpression(QStringLiteral("<svg [^>]*width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\""))
                .match(QString::fromUtf8(svg));
        ASSERT_TRUE(svgSize.hasMatch()) << svg.left(300).toStdString();
        EXPECT_NEAR(svgSize.captured(1).toDouble(), pngMillimetres.width(), 0.01);
        EXPECT_NEAR(svgSize.captured(2).toDouble(), pngMillimetres.height(), 0.01);

        const QSizeF pagePoints = pageSizeInPoints(sizedFileBytes(FileFormat::Pdf, sized, picture));
        EXPECT_NEAR(pagePoints.width() * 25.4 / 72, pngMillimetres.width(), 0.01);
        EXPECT_NEAR(pagePoints.height() * 25.4 / 72, pngMillimetres.height(), 0.01);
    }
}

TEST(SizedFiles, TheSizeOnPaperIsNamedInTenthsOfAMillimetre) {
    struct Case {
        Symbology symbology;
        const char32_t* data;
        int micrometres, dpi;
        const char* shown;
    };
    const Case cases[] = {
        // 115 x 50 modules at 4 dots of 300 dpi (0,339 mm); 16,95 rounds up.
        {Symbology::EAN13, U"400638133368", 330, 300, "39,0 × 17,0 mm bei 0,339 mm Modulbreite"},
        {Symbology::EAN13, U"400638133368", 330, 203, "43,1 × 18,8 mm bei 0,375 mm Modulbreite"},
        // 225 x 65 modules.
        {Symbology::Code39, U"400638133368", 250, 600, "57,2 × 16,5 mm bei 0,254 mm Modulbreite"},
        {Symbology::Code39, U"400638133368", 1000, 300, "228,6 × 66,0 mm bei 1,016 mm Modulbreite"},
    };
    for (const Case& c : cases) {
        const Drawn drawn = drawAtFactor1(c.symbology, c.data);
        EXPECT_EQ(physicalSizeText(drawn.symbol, printModule(c.micrometres, c.dpi)), QString::fromUtf8(c.shown));
    }
}

TEST(SizedFiles, APictureTooLargeIsRefusedNamingItsSize) {
    const Drawn drawn = drawAtFactor1(Symbology::Code128B, U"Tarvel 128 Tarvel 128 Tarvel 128");
    const SizedDrawing sized{drawn.symbol, 96, printModule(5000, 1200)};
    try {
        paintSized(sized);
        FAIL() << "no refusal";
    } catch (const InputRejected& e) {
        const QString message = QString::fromUtf8(e.what());
        EXPECT_TRUE(message.contains(QStringLiteral("%1 × %2 Pixel groß")
                                         .arg(drawn.symbol.width * sized.module.dots)
                                         .arg(drawn.symbol.height * sized.module.dots)))
            << e.what();
        // 5 mm are 236 pixels of 1200 dpi, 4,995 mm.
        EXPECT_TRUE(message.contains(QStringLiteral("bei 4,995 mm Modulbreite und 1200 dpi"))) << e.what();
    }
}

}  // namespace
