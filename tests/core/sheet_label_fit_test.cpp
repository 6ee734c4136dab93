// A label's symbol at a real size: the largest module the label takes
// within the standard's range, the bar height the standard asks for at it,
// text lines that fit, and the refusal (with the figures) of what does not.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/label_fit.h"
#include "core/symbologies.h"

using namespace tarvel;

namespace {

DrawRequest requestFor(Symbology symbology, const char32_t* data) {
    DrawRequest r;
    r.symbology = symbology;
    r.data = data;
    return r;
}

LabelRequest label(int width, int height, std::vector<Text> lines = {}) {
    LabelRequest l;
    l.widthMicrometres = width;
    l.heightMicrometres = height;
    l.textLines = std::move(lines);
    return l;
}

// The symbol's rectangle in millimetres lies within the label, 1 mm inside
// its edges, and the quiet zones are the standard's.
void expectInside(const FittedLabel& f, const LabelRequest& l) {
    ASSERT_TRUE(f.fitted()) << f.refusal;
    const double width = f.symbol->width * f.moduleMillimetres, height = f.symbol->height * f.moduleMillimetres;
    EXPECT_GE(f.symbolLeft, 1 - 1e-9);
    EXPECT_GE(f.symbolTop, 1 - 1e-9);
    EXPECT_LE(f.symbolLeft + width, l.widthMicrometres / 1000.0 - 1 + 1e-9);
    EXPECT_LE(f.symbolTop + height, l.heightMicrometres / 1000.0 - 1 + 1e-9);
    // Centred across.
    EXPECT_NEAR(f.symbolLeft, (l.widthMicrometres / 1000.0 - width) / 2, 1e-9);
    const QuietZoneSettings standard = standardQuietZones(f.request);
    EXPECT_EQ(f.request.quietZone, standard.left);
    EXPECT_EQ(f.request.factor, 1);
}

TEST(LabelFit, AnEan13TakesA25Point4MillimetreLabelAtTheStandardsModule) {
    for (int width : {48500, 70000}) {
        SCOPED_TRACE(width);
        const LabelRequest l = label(width, 25400);
        const FittedLabel f = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
        expectInside(f, l);
        EXPECT_GE(f.moduleMillimetres, 0.264);
        EXPECT_LE(f.moduleMillimetres, 0.660);
        // The height decides: 83 modules of guard bars in 23,4 mm.
        EXPECT_NEAR(f.moduleMillimetres, 0.281, 0.0005);
        // The bars keep the nominal height in modules: at this module the
        // data bars are 69,24 modules, as the standard scales them.
        EXPECT_EQ(f.request.barHeight, U"83");
        EXPECT_EQ(f.symbol->height, 83);
    }
}

TEST(LabelFit, AModuleIsAtMostTheStandardsLargest) {
    const LabelRequest l = label(210000, 297000);
    const FittedLabel ean = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
    expectInside(ean, l);
    EXPECT_DOUBLE_EQ(ean.moduleMillimetres, 0.66);
    const FittedLabel qr = fitLabel(requestFor(Symbology::QRCode, U"Tarvel"), l);
    expectInside(qr, l);
    EXPECT_DOUBLE_EQ(qr.moduleMillimetres, 1.0);
}

struct RefusedCase {
    const char* name;
    Symbology symbology;
    const char32_t* data;
    int width, height;
    std::vector<Text> lines;
    std::optional<int> module;
    const char* refusal;
};

TEST(LabelFit, WhatDoesNotFitEvenAtTheSmallestSizeIsRefusedWithTheFigures) {
    const RefusedCase cases[] = {
        {"ean13_too_low",
         Symbology::EAN13,
         U"4006381333931",
         48500,
         20000,
         {},
         {},
         "EAN-13 braucht bei der kleinsten Modulbreite der Norm (0,264 mm) 29,83 × 21,91 mm, das Etikett hat "
         "innerhalb von 1 mm Rand 46,5 × 18 mm Platz"},
        {"ean13_too_narrow",
         Symbology::EAN13,
         U"4006381333931",
         30000,
         37000,
         {},
         {},
         "EAN-13 braucht bei der kleinsten Modulbreite der Norm (0,264 mm) 29,83 × 21,91 mm, das Etikett hat "
         "innerhalb von 1 mm Rand 28 × 35 mm Platz"},
        // With two lines of text the 25,4 mm label is too low for the
        // standard's smallest EAN-13.
        {"ean13_with_two_lines",
         Symbology::EAN13,
         U"4006381333931",
         48500,
         25400,
         {U"Tee", U"4,99 €"},
         {},
         "EAN-13 braucht bei der kleinsten Modulbreite der Norm (0,264 mm) 29,83 × 21,91 mm, das Etikett hat "
         "innerhalb von 1 mm Rand neben dem Text 46,5 × 16,13 mm Platz"},
        {"given_module_too_wide",
         Symbology::EAN13,
         U"4006381333931",
         48500,
         37000,
         {},
         500,
         "EAN-13 braucht bei der Modulbreite 0,5 mm 56,5 × 41,5 mm, das Etikett hat innerhalb von 1 mm Rand "
         "46,5 × 35 mm Platz"},
        // ITF-14's bars are at least 32 mm.
        {"itf14_bars_too_short",
         Symbology::ITF14,
         U"1540014128876",
         105000,
         25400,
         {},
         {},
         "ITF-14 braucht bei der kleinsten Modulbreite der Norm (0,495 mm) 81,68 × 44,38 mm, das Etikett hat "
         "innerhalb von 1 mm Rand 103 × 23,4 mm Platz"},
        {"text_not_in_the_font",
         Symbology::EAN13,
         U"4006381333931",
         70000,
         37000,
         {U"Чай"},
         {},
         "Text »Чай«: das Zeichen „Ч“ hat keinen Platz in der Schrift des Etiketts (Windows-1252)"},
        {"text_too_long",
         Symbology::EAN13,
         U"4006381333931",
         48500,
         37000,
         {U"Bio-Schwarztee aus Darjeeling, erste Pflückung, lose"},
         {},
         "Text »Bio-Schwarztee aus Darjeeling, erste Pflückung, lose« ist auch in 6 pt 49,76 mm breit, das Etikett "
         "hat 46,5 mm Platz"},
        {"data_refused_by_the_drawing",
         Symbology::EAN13,
         U"40063813A3931",
         70000,
         37000,
         {},
         {},
         "'A' ist kein gültiger Integerwert"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        LabelRequest l = label(c.width, c.height, c.lines);
        l.moduleMicrometres = c.module;
        const FittedLabel f = fitLabel(requestFor(c.symbology, c.data), l);
        EXPECT_FALSE(f.fitted());
        EXPECT_EQ(f.refusal, c.refusal);
    }
}

TEST(LabelFit, Code128BarsAreAtLeastTheStandardsHeightAndFillTheLabel) {
    const LabelRequest l = label(70000, 25400);
    const FittedLabel f = fitLabel(requestFor(Symbology::Code128B, U"Tarvel-42"), l);
    expectInside(f, l);
    EXPECT_GE(f.moduleMillimetres, 0.25);
    EXPECT_LE(f.moduleMillimetres, 1.0);
    int left = f.symbol->width, right = 0, barHeight = 0;
    for (const Bar& bar : f.symbol->bars) {
        left = std::min(left, bar.x1);
        right = std::max(right, bar.x2);
        barHeight = std::max(barHeight, bar.bottom - bar.top);
    }
    const double length = (right - left) * f.moduleMillimetres;
    const double bars = barHeight * f.moduleMillimetres;
    EXPECT_GE(bars, 0.15 * length);
    EXPECT_GE(bars, 5.0);
    // Taller than the minimum, as the label allows, up to half the length.
    EXPECT_LE(bars, std::max(0.5 * length, 5.0) + f.moduleMillimetres);
    EXPECT_GT(bars, 0.15 * length + f.moduleMillimetres);
}

TEST(LabelFit, AModuleInDotsIsAWholeNumberOfThem) {
    // 35 mm of height take 0,4217 mm, 9,96 dots: 9 of them.
    LabelRequest l = label(48500, 37000);
    l.dpi = 600;
    const FittedLabel f = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
    expectInside(f, l);
    const double dots = f.moduleMillimetres * 600 / 25.4;
    EXPECT_NEAR(dots, std::round(dots), 1e-9);
    EXPECT_EQ(std::lround(dots), 9);

    // 23,4 mm take 0,2819 mm: at 300 dpi 3 dots are below the standard's
    // 0,264 mm and 4 too large for the label.
    l = label(48500, 25400);
    l.dpi = 300;
    const FittedLabel at300 = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
    EXPECT_EQ(at300.refusal,
              "EAN-13: die größte Modulbreite, die das Etikett fasst, ist bei 300 dpi 3 Punkte (0,254 mm) breit, "
              "weniger als die kleinste der Norm (0,264 mm)");
}

TEST(LabelFit, TextLinesStandCentredBelowOrAboveTheSymbol) {
    LabelRequest l = label(70000, 37000, {U"Tee", U"4,99 €"});
    const FittedLabel below = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
    expectInside(below, l);
    ASSERT_EQ(below.lines.size(), 2u);
    EXPECT_EQ(below.lines[1].bytes, "4,99 \x80");  // the euro sign in Windows-1252
    const double symbolBottom = below.symbolTop + below.symbol->height * below.moduleMillimetres;
    EXPECT_GT(below.lines[0].baseline, symbolBottom);
    EXPECT_GT(below.lines[1].baseline, below.lines[0].baseline);
    EXPECT_LE(below.lines[1].baseline + kLabelFontDescent * below.lines[1].fontSize, 36.0 + 1e-9);
    for (const PlacedLine& line : below.lines) {
        EXPECT_NEAR(line.left + line.width / 2, 35.0, 1e-9);
        EXPECT_NEAR(line.fontSize, 8 * 25.4 / 72, 1e-9);
    }

    l.textAbove = true;
    const FittedLabel above = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
    ASSERT_TRUE(above.fitted()) << above.refusal;
    EXPECT_LT(above.lines[1].baseline + kLabelFontDescent * above.lines[1].fontSize, above.symbolTop);
    EXPECT_GE(above.lines[0].baseline - kLabelFontAscent * above.lines[0].fontSize, 1.0 - 1e-9);
}

TEST(LabelFit, ALongLineIsSetSmallerDownToSixPoints) {
    const LabelRequest l = label(48500, 37000, {U"Darjeeling First Flush, Bio, lose, 100 g"});
    const FittedLabel f = fitLabel(requestFor(Symbology::EAN13, U"4006381333931"), l);
    ASSERT_TRUE(f.fitted()) << f.refusal;
    EXPECT_LT(f.lines[0].fontSize, 8 * 25.4 / 72);
    EXPECT_GE(f.lines[0].fontSize, 6 * 25.4 / 72);
    EXPECT_NEAR(f.lines[0].width, 46.5, 1e-9);
}

TEST(LabelFit, AMatrixSymbolTakesTheLargestWholeMicrometre) {
    const LabelRequest l = label(48500, 25400);
    const FittedLabel f = fitLabel(requestFor(Symbology::QRCode, U"https://tarvel.example/42"), l);
    expectInside(f, l);
    EXPECT_GE(f.moduleMillimetres, 0.25);
    EXPECT_NEAR(f.moduleMillimetres * 1000, std::round(f.moduleMillimetres * 1000), 1e-6);
    // The height decides: the next micrometre would not fit.
    EXPECT_GT((f.moduleMillimetres + 0.001) * f.symbol->height, 23.4);
}

}  // namespace
