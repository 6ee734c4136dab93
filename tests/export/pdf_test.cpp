// The PDF writer read back by poppler: the page rasterised at its resolution
// shows the picture's bars column for column, the rest of the page is white,
// and the human-readable line is text in the file, not pixels.

#include <gtest/gtest.h>

#include "export/pdf.h"
#include "export/qt_bytes.h"
#include "render/painter.h"
#include "tests/export/drawn_symbol.h"
#include "tests/support/decode.h"
#include "tests/support/rasterise.h"

namespace {

using namespace tarvel;
using testsupport::drawnSymbol;

struct PdfCase {
    const char* name;
    Symbol symbol;
    int pageDpi;
};

std::vector<PdfCase> cases() {
    return {
        {"code39_default_96dpi", drawnSymbol(Symbology::Code39, U"400638133368"), 96},
        {"code39_default_300dpi", drawnSymbol(Symbology::Code39, U"400638133368"), 300},
        {"i25_factor3_ratio12_203dpi", drawnSymbol(Symbology::Interleaved2of5, U"1234567", 3, true), 203},
        {"ean13_factor2_600dpi", drawnSymbol(Symbology::EAN13, U"400638133393", 2), 600},
        {"code128b_factor2_96dpi", drawnSymbol(Symbology::Code128B, U"Tarvel-42", 2), 96},
    };
}

int shortestBar(const Symbol& s) {
    int bottom = s.height;
    for (const Bar& b : s.bars) bottom = std::min(bottom, b.bottom);
    return bottom;
}

TEST(PdfWriter, PageAtItsResolutionShowsThePicturesBarsExactly) {
    for (const PdfCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const QImage picture = paintSymbol(c.symbol, 96);
        const QImage page = testsupport::rasterisePdf(byteArray(pdfBytes(c.symbol, 96, c.pageDpi)), c.pageDpi);
        ASSERT_FALSE(page.isNull());
        // The page is the picture's size: nothing is cut off, nothing added.
        EXPECT_EQ(page.size(), picture.size());

        const QImage symbolArea = page.copy(0, 0, picture.width(), picture.height());
        for (int row : {0, shortestBar(c.symbol) / 2, shortestBar(c.symbol) - 1})
            EXPECT_EQ(testsupport::blackColumns(symbolArea, row), testsupport::blackColumns(picture, row))
                << "row " << row;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (x >= picture.width() || y >= picture.height()) {
                    ASSERT_EQ(qGray(page.pixel(x, y)), 255) << x << "," << y;
                }
            }
        }
    }
}

TEST(PdfWriter, HumanReadableLineIsTextAndTheBarsScan) {
    const Symbol symbol = drawnSymbol(Symbology::Code39, U"400638133368");
    const QByteArray pdf = byteArray(pdfBytes(symbol, 96, 300));
    EXPECT_EQ(testsupport::pdfText(pdf), QStringLiteral("400638133368"));
    const testsupport::Decoded decoded =
        testsupport::decode(testsupport::rasterisePdf(pdf, 300), ZXing::BarcodeFormat::Code39);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, "400638133368");
}

}  // namespace
