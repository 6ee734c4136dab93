// The PDF writer read back by poppler: the page rasterised at its resolution
// shows the picture's bars column for column, the rest of the page is white,
// and the human-readable line is text in the file, not pixels.

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>

#include "export/pdf.h"
#include "export/qt_bytes.h"
#include "render/painter.h"
#include "tests/export/drawn_symbol.h"
#include "tests/support/decode.h"
#include "tests/support/rasterise.h"

namespace {

using namespace tarvel;
using testsupport::drawnSymbol;

// One page to write and read back. The same pageDpi goes to pdfBytes and to the rasteriser, so a
// page pixel stands for exactly one pixel of the painted picture.
struct PdfCase {
    const char* name;
    Symbol symbol;
    int pageDpi;
};

// None of these resolutions is a multiple of 72, so a point is never a whole number of page pixels
// and the rounding of the page size matters in each case.
std::vector<PdfCase> cases() {
    return {
        {"code39_default_96dpi", drawnSymbol(Symbology::Code39, U"400638133368"), 96},
        {"code39_default_300dpi", drawnSymbol(Symbology::Code39, U"400638133368"), 300},
        {"i25_factor3_ratio12_203dpi", drawnSymbol(Symbology::Interleaved2of5, U"1234567", 3, true), 203},
        {"ean13_factor2_600dpi", drawnSymbol(Symbology::EAN13, U"400638133393", 2), 600},
        {"code128b_factor2_96dpi", drawnSymbol(Symbology::Code128B, U"Tarvel-42", 2), 96},
    };
}

// Bars may end at different heights; a row above the smallest bottom still crosses the shortest
// one. Without bars the result is the symbol's height.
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

// The file a reader opens without repairing it: the cross-reference table
// at startxref finds every object at its number, the page box is the
// picture's size from the origin, and the same symbol gives the same bytes.
TEST(PdfWriter, EveryObjectIsWhereTheCrossReferenceTableSays) {
    const Symbol symbol = drawnSymbol(Symbology::EAN13, U"400638133393", 2);
    const QByteArray pdf = byteArray(pdfBytes(symbol, 96, 203, 3));
    EXPECT_EQ(pdf, byteArray(pdfBytes(symbol, 96, 203, 3)));
    ASSERT_TRUE(pdf.startsWith("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.endsWith("%%EOF\n"));

    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("startxref\n(\\d+)\n%%EOF\n$")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(start.hasMatch());
    const qsizetype table = start.captured(1).toLongLong();
    const QList<QByteArray> lines = pdf.mid(table).split('\n');
    ASSERT_GE(lines.size(), 3);
    ASSERT_EQ(lines[0], "xref");
    ASSERT_TRUE(lines[1].startsWith("0 "));
    const int count = lines[1].mid(2).toInt();
    ASSERT_GT(count, 1);
    EXPECT_EQ(lines[2], "0000000000 65535 f ");
    for (int object = 1; object < count; ++object) {
        const QByteArray entry = lines[2 + object];
        ASSERT_EQ(entry.size(), 19) << entry.toStdString();  // 20 bytes with the line feed
        ASSERT_TRUE(entry.endsWith(" 00000 n ")) << entry.toStdString();
        EXPECT_TRUE(pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(object) + " 0 obj\n"))
            << "object " << object;
    }
    // Each pixel 3 dots at 203 dpi, in points to a ten-thousandth rounded
    // down, from the origin.
    const auto points = [](int pixels) { return std::floor(pixels * 3 * 72 * 10000.0 / 203) / 10000; };
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch()) << pdf.left(600).toStdString();
    EXPECT_NEAR(box.captured(1).toDouble(), points(symbol.width), 1e-9);
    EXPECT_NEAR(box.captured(2).toDouble(), points(symbol.height), 1e-9);
}

// The text is set as it is written, whatever characters a PDF string
// treats specially; a character Helvetica's encoding lacks reads as "?".
TEST(PdfWriter, TextKeepsParenthesesBackslashesAndLatin1) {
    const struct {
        const char32_t* text;
        const char* read;
    } cases[] = {
        {U"Grüße (128)", "Grüße (128)"},
        {U"a\\b)c(", "a\\b)c("},
        {U"5€–Ω", "5€–?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        Symbol symbol;
        symbol.width = 200;
        symbol.height = 40;
        symbol.bars = {{10, 12, 20}};
        symbol.texts = {{4, 22, 8, c.text}};
        const QByteArray pdf = byteArray(pdfBytes(symbol, 96, 96));
        EXPECT_EQ(testsupport::pdfText(pdf), QString::fromUtf8(c.read));
        // The page still shows the bar where the symbol has it.
        const QImage page = testsupport::rasterisePdf(pdf, 96);
        ASSERT_EQ(page.size(), QSize(200, 40));
        EXPECT_EQ(testsupport::blackColumns(page, 5), "10-11");
    }
}

}  // namespace
