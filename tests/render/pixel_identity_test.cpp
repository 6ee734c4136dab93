// The painter's pictures of symbols with text, against Qt's drawing of the
// same symbols (tests/render/qt_reference.h), at the resolutions the
// program draws at: the screen's 96 dpi and the 300 and 600 dpi of a
// module width on paper. Up to 64 pixels Qt draws text from hinted glyphs
// and the pictures are the same; the 8-point text at 600 dpi (67 pixels)
// Qt draws as outlines, where the pictures part on a few pixels of curved
// edges, each named here.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/drawing.h"
#include "export/mono_bmp.h"
#include "render/painter.h"
#include "render/text_raster.h"
#include "tests/render/qt_reference.h"

using namespace tarvel;

namespace {

struct TextSymbol {
    const char* name;
    Symbology symbology;
    const char32_t* data;
    const char32_t* addOn;
};

const TextSymbol kTextSymbols[] = {
    {"EAN-13", Symbology::EAN13, U"400638133393", U""},
    {"EAN-8", Symbology::EAN8, U"9638507", U""},
    {"UPC-A", Symbology::UPCA, U"03600029145", U""},
    {"UPC-A mit Zusatzzahl", Symbology::UPCA, U"03600029145", U"12345"},
    {"ISBN mit Überschrift", Symbology::ISBN, U"978-3-16-148410-0", U""},
    {"ISBN mit Zusatzzahl", Symbology::ISBN, U"978-3-16-148410-0", U"51"},
    {"Code 128 B", Symbology::Code128B, U"Tarvel 128 AV To Wa", U""},
    {"Code 128 mit Umlauten", Symbology::Code128Auto, U"Gr\u00FC\u00DFe \u00C4\u00D6\u00DC \u00E4\u00F6\u00FC \u00F7",
     U""},
    {"Code 39", Symbology::Code39, U"CODE-39 $/+%.", U""},
    {"ITF-14", Symbology::ITF14, U"1540014128876", U""},
};

Symbol drawn(const TextSymbol& c, int factor) {
    DrawRequest r;
    r.symbology = c.symbology;
    r.data = c.data;
    r.addOn = c.addOn;
    r.factor = factor;
    const DrawOutcome out = draw(r);
    if (!out.symbol) ADD_FAILURE() << c.name << ": " << out.refusal->message;
    return out.symbol ? *out.symbol : Symbol{};
}

void expectQtsPixels(const Symbol& symbol, int dpi, const std::string& what) {
    const QImage picture = paintSymbol(symbol, dpi);
    const QImage reference = testsupport::paintWithQPainter(symbol, dpi);
    ASSERT_EQ(picture.size(), reference.size()) << what;
    const testsupport::PixelDifference d = testsupport::compare(picture, reference);
    if (testsupport::drawnFromGlyphCache(symbol, dpi)) {
        EXPECT_EQ(d.differing, 0) << what << ": first difference at " << d.first;
        return;
    }
    // Outlines: only pixels at an edge of Qt's glyphs, and few of them.
    EXPECT_EQ(d.offEdge, 0) << what << ": first difference off an edge at " << d.first;
    EXPECT_LE(d.differing * 50, d.referenceBlack) << what;
    std::cout << what << ": " << d.differing << " edge pixels of " << d.referenceBlack << " black differ\n";
}

}  // namespace

TEST(PixelIdentity, SymbolsWithTextAreQtsPixelsAtTheProgramsResolutions) {
    for (const TextSymbol& c : kTextSymbols)
        for (int factor : {1, 2, 3})
            for (int dpi : {96, 300, 600}) {
                const Symbol symbol = drawn(c, factor);
                ASSERT_FALSE(symbol.texts.empty()) << c.name;
                expectQtsPixels(symbol, dpi,
                                std::string(c.name) + " factor " + std::to_string(factor) + " at " +
                                    std::to_string(dpi) + " dpi");
            }
}

// Code 128 prints only Latin-1; a text beyond it, and one that the
// built-in face lacks and another font gives (chess kings and an arrow,
// from DejaVu Sans), are drawn as Qt draws them too.
TEST(PixelIdentity, TextsBeyondLatin1AreQtsPixels) {
    for (const char32_t* text : {U"5 \u20AC \u2013 \u0141\u00F3d\u017A", U"\u65E5\u672C 12", U"\u0410\u0411\u0412 abc",
                                 U"\u2654\u265A \u21D2 x"})
        for (int dpi : {96, 300}) {
            Symbol s;
            s.width = 400;
            s.height = 60;
            s.bars = {Bar{0, 5, 60}};
            s.texts = {TextItem{2, 3, 8, text}};
            expectQtsPixels(s, dpi, "text at " + std::to_string(dpi) + " dpi");
        }
}

// A symbol without text is painted without a look at the fonts: in a
// fresh process (this test program again, told so by its environment),
// the painter neither opens the built-in face nor asks fontconfig.
TEST(PixelIdentity, ASymbolWithoutTextLooksUpNoFont) {
    if (std::getenv("TARVEL_TEST_PAINT_WITHOUT_TEXT")) {
        DrawRequest r;
        r.symbology = Symbology::EAN13;
        r.data = U"400638133393";
        r.textSize = 0;
        r.eanDigits = false;
        const DrawOutcome out = draw(r);
        const MonoPicture picture = out.symbol ? paintPicture(*out.symbol, 96) : MonoPicture();
        _exit(picture.empty() ? 2 : textFaceOpened() || fontconfigAsked() ? 1 : 0);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("TARVEL_TEST_PAINT_WITHOUT_TEXT", "1", 1);
        execl("/proc/self/exe", "tarvel_render_tests", "--gtest_filter=PixelIdentity.ASymbolWithoutTextLooksUpNoFont",
              static_cast<char*>(nullptr));
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a font was looked up; 2: nothing was painted; 3: no child";
    // And a text opens the face.
    Symbol s;
    s.width = 30;
    s.height = 20;
    s.texts = {TextItem{0, 0, 8, U"1"}};
    paintPicture(s, 96);
    EXPECT_TRUE(textFaceOpened());
}

// Each new text is shaped at most once: a UPC-A whose digit pairs are known
// at its two sizes is put together from them without shaping, and a text
// beyond Latin-1 is shaped once, when it is first drawn.
TEST(PixelIdentity, ANewTextIsShapedAtMostOnce) {
    DrawRequest r;
    r.symbology = Symbology::UPCA;
    r.data = U"03600029145";
    const Symbol first = *draw(r).symbol;
    // Every digit alone and every pair of digits, at each size of the UPC-A's texts.
    Text pairs;
    for (char32_t a = U'0'; a <= U'9'; ++a)
        for (char32_t b = U'0'; b <= U'9'; ++b) pairs += {a, b, U' '};
    Symbol known;
    known.width = 4000;
    known.height = 40;
    for (const TextItem& item : first.texts) {
        known.texts.push_back({0, 0, item.pointSize, pairs});
        for (char32_t digit = U'0'; digit <= U'9'; ++digit)
            known.texts.push_back({0, 0, item.pointSize, Text(1, digit)});
    }
    paintPicture(known, 96);

    unsigned long long before = textShapings();
    r.data = U"98765432101";
    const Symbol fresh = *draw(r).symbol;
    const MonoPicture once = paintPicture(fresh, 96);
    EXPECT_EQ(textShapings(), before) << "a new UPC-A text of known pairs";
    EXPECT_TRUE(monochromeImage(once) == toMonochrome(testsupport::paintWithQPainter(fresh, 96)));

    Symbol beyond;
    beyond.width = 200;
    beyond.height = 30;
    beyond.texts = {TextItem{0, 0, 8, U"5 \u20AC \u0141\u00F3d\u017A"}};
    before = textShapings();
    paintPicture(beyond, 96);
    EXPECT_EQ(textShapings(), before + 1);
    paintPicture(beyond, 96);
    EXPECT_EQ(textShapings(), before + 1) << "drawn again";
}
