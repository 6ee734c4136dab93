// The painter writes bars into the picture's memory and stamps glyphs that
// FreeType rasterised once, placed as HarfBuzz shapes the text; every
// picture must still equal, pixel for pixel, what Qt's own rectangle
// filling and drawText paint (tests/render/qt_reference.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>

#include "core/drawing.h"
#include "export/mono_bmp.h"
#include "render/painter.h"
#include "tests/render/qt_reference.h"
#include "tests/support/sample_symbols.h"

using namespace tarvel;

namespace {

// Every picture equals Qt's, pixel for pixel, where Qt draws its text from
// hinted glyphs (up to 64 pixels); above, where both draw outlines, the
// pictures part only on pixels at an edge of Qt's glyphs, and on few of them.
void expectSameAsQPainter(const Symbol& symbol, const std::string& what, int dpi = 96) {
    const QImage fast = paintSymbol(symbol, dpi);
    const QImage reference = testsupport::paintWithQPainter(symbol, dpi);
    ASSERT_EQ(fast.format(), reference.format()) << what;
    ASSERT_EQ(fast.size(), reference.size()) << what;
    if (testsupport::drawnFromGlyphCache(symbol, dpi)) {
        EXPECT_TRUE(fast == reference) << what << ": first difference at "
                                       << testsupport::compare(fast, reference).first;
        return;
    }
    const testsupport::PixelDifference d = testsupport::compare(fast, reference);
    EXPECT_EQ(d.offEdge, 0) << what << ": first difference at " << d.first;
    EXPECT_LE(d.differing * 50, d.referenceBlack) << what << ": " << d.differing << " of " << d.referenceBlack;
}

// A plain picture with one text on it, over a bar so that the white cell
// shows, and a second text that overlaps the first.
Symbol textOnBars(const Text& text, int pointSize, int width, int height) {
    Symbol s;
    s.width = width;
    s.height = height;
    s.bars = {Bar{0, 3, height}, Bar{6, 9, height / 2}, Bar{width - 4, width + 10, height + 5}};
    s.texts = {TextItem{2, 1, pointSize, text}, TextItem{width / 3, height / 3, pointSize, U"8-8"}};
    return s;
}

// A text in which every ordered pair of the alphabet's characters (a
// character with itself too) follows once: a de Bruijn sequence of order 2,
// its first character repeated at the end.
Text everyPairOnce(const Text& alphabet) {
    const std::size_t n = alphabet.size();
    std::vector<std::size_t> a(2 * n + 1, 0);
    Text out;
    // The classic recursion over Lyndon words (Fredricksen, Kessler, Maiorana).
    std::function<void(std::size_t, std::size_t)> step = [&](std::size_t t, std::size_t p) {
        if (t > 2) {
            if (2 % p == 0)
                for (std::size_t j = 1; j <= p; ++j) out += alphabet[a[j]];
            return;
        }
        a[t] = a[t - p];
        step(t + 1, p);
        for (std::size_t j = a[t - p] + 1; j < n; ++j) {
            a[t] = j;
            step(t + 1, t);
        }
    };
    step(1, 1);
    out += out.front();
    return out;
}

std::string utf8(const Text& t) { return QString::fromUcs4(t.data(), static_cast<qsizetype>(t.size())).toStdString(); }

}  // namespace

TEST(Painter, TextEqualsQtsDrawTextForStringsAndSizes) {
    const Text longText(200, U'W');
    const std::vector<Text> texts = {
        U"0123456789",   U"400638133368", U"ABCDEFGHIJKLMNOPQRSTUVWXYZ", U"abcdefghijklmnopqrstuvwxyz",
        U"-.$/+%",       U"CODE-39 $/+%.", U" leading and trailing  ", U"   ",
        U"AV To Wa fi fl ffi", U"!\"#&'()*,:;<=>?@[\\]^_`{|}~", U"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9",
        U"\u20AC 1\u00BD", U"\u65E5\u672C",  // outside Latin-1: Qt's general path
        // Pairs the font kerns, and the text lines of Code 39 and EAN.
        U"AV AW AY AT Av Aw Ay LT LV LW LY L' P. P, PA T. T, T- T: T; Ta Te To Tr Tu Tw Ty",
        U"V. V, VA Va Ve Vo W. WA Wa We Y. YA Ya Ye Yo Yp r. r, y. y, 11 ff fi",
        U"*CODE 39*",    U"4",            U"006381",      U"3368",
        U"\u00A0\u00A1\u00A2\u00A3\u00A4\u00A5\u00A6\u00A7\u00A8\u00A9\u00AA\u00AB\u00AC\u00AD\u00AE\u00AF",
        U"\u00B0\u00B1\u00B2\u00B3\u00B4\u00B5\u00B6\u00B7\u00B8\u00B9\u00BA\u00BB\u00BC\u00BD\u00BE\u00BF",
        U"a\u00ADb\u00AD",  // a soft hyphen inside and at the end
        longText,        U"1",
    };
    for (int pointSize : {1, 2, 5, 8, 9, 12, 17, 20, 36, 72}) {
        for (const Text& text : texts) {
            expectSameAsQPainter(textOnBars(text, pointSize, 300, 40), utf8(text) + " at " + std::to_string(pointSize));
            // A picture smaller than the text: the cell and glyphs are cut off.
            expectSameAsQPainter(textOnBars(text, pointSize, 17, 9), utf8(text) + " cut at " + std::to_string(pointSize));
        }
    }
}

// Every printable Latin-1 character (what Code 128 and the other
// symbologies print) alone, and every ordered pair of them inside longer
// texts: texts cut from a sequence that holds each pair once.
TEST(Painter, EveryLatin1CharacterAndPairEqualsQtsDrawText) {
    Text alphabet;
    for (char32_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0) alphabet += c;
    const Text pairs = everyPairOnce(alphabet);
    std::set<std::pair<char32_t, char32_t>> seen;
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i) seen.emplace(pairs[i], pairs[i + 1]);
    ASSERT_EQ(seen.size(), alphabet.size() * alphabet.size());
    constexpr std::size_t kLength = 40;
    for (int pointSize : {5, 8, 9, 12, 20}) {
        for (char32_t c : alphabet)
            expectSameAsQPainter(textOnBars(Text(1, c), pointSize, 40, 40),
                                 "U+" + std::to_string(c) + " at " + std::to_string(pointSize));
        // Consecutive texts overlap by one character, so no pair is lost at a cut.
        for (std::size_t at = 0; at + 1 < pairs.size(); at += kLength - 1) {
            const Text text = pairs.substr(at, kLength);
            expectSameAsQPainter(textOnBars(text, pointSize, 1000, 40),
                                 "pairs from " + std::to_string(at) + " at " + std::to_string(pointSize));
        }
    }
}

// Texts of random Latin-1 characters and lengths (a fixed sequence): what
// Qt's layout does beyond two neighbours would show here.
TEST(Painter, RandomLatin1TextsEqualQtsDrawText) {
    Text alphabet;
    for (char32_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0) alphabet += c;
    std::uint32_t seed = 20261216;
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 1500; ++i) {
        Text text;
        for (std::uint32_t n = 1 + next(30); n > 0; --n) text += alphabet[next(static_cast<std::uint32_t>(alphabet.size()))];
        const int pointSize = i % 3 == 0 ? 12 : 8;
        expectSameAsQPainter(textOnBars(text, pointSize, 400, 30), utf8(text) + " at " + std::to_string(pointSize));
    }
}

TEST(Painter, TextEqualsQtsDrawTextAtOtherResolutions) {
    for (int dpi : {72, 120, 144})
        expectSameAsQPainter(textOnBars(U"400638133368", 8, 200, 40), "dpi " + std::to_string(dpi), dpi);
}

TEST(Painter, SymbolsEqualQPainterPictures) {
    struct Case {
        Symbology symbology;
        const char32_t* data;
    };
    const Case cases[] = {
        {Symbology::Code39, U"CODE-39 $/+%."}, {Symbology::Interleaved2of5, U"1234567"},
        {Symbology::EAN13, U"400638133393"},   {Symbology::EAN8, U"9638507"},
        {Symbology::Code128A, U"AB12"},        {Symbology::Code128B, U"Tarvel 128"},
        {Symbology::Code128C, U"123456"},      {Symbology::Code128GS1, U"0101234"},
    };
    for (const Case& c : cases) {
        for (int factor : {1, 2, 3}) {
            for (int textSize : {0, 1, 8, 9, 20, 72}) {
                DrawRequest r;
                r.symbology = c.symbology;
                r.data = c.data;
                r.factor = factor;
                r.textSize = textSize;
                r.eanDigits = textSize != 0;
                r.quietZone = textSize == 9 ? 0 : 5;
                r.barHeight = textSize == 20 ? U"12" : U"50";
                const DrawOutcome out = draw(r);
                ASSERT_TRUE(out.symbol) << out.refusal->message;
                expectSameAsQPainter(*out.symbol, utf8(c.data) + " factor " + std::to_string(factor) +
                                                      " size " + std::to_string(textSize));
            }
        }
    }
    // EAN data bars end above the picture when the bars are short.
    DrawRequest low;
    low.symbology = Symbology::EAN13;
    low.data = U"400638133393";
    low.barHeight = U"5";
    const DrawOutcome out = draw(low);
    ASSERT_TRUE(out.symbol);
    expectSameAsQPainter(*out.symbol, "EAN-13 bar height 5");
}

TEST(Painter, RepeatedAndInterleavedTextsGiveTheSamePicture) {
    DrawRequest r;
    r.data = U"ABC";
    const Symbol a = *draw(r).symbol;
    r.data = U"XYZ";
    const Symbol b = *draw(r).symbol;
    const QImage first = paintSymbol(a, 96);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(paintSymbol(b, 96) == testsupport::paintWithQPainter(b, 96));
        EXPECT_TRUE(paintSymbol(a, 96) == first);
    }
}

TEST(Painter, BarsOutsideThePictureAreClipped) {
    Symbol s;
    s.width = 20;
    s.height = 10;
    s.bars = {Bar{-5, 2, 4}, Bar{3, 3, 10}, Bar{4, 6, 0}, Bar{7, 9, -3}, Bar{10, 12, 30}, Bar{18, 40, 7},
              Bar{25, 30, 10}};
    expectSameAsQPainter(s, "clipped bars");
}

// Files are painted straight into 1 bit; that picture must hold exactly the
// bits, padding included, of the 1-bit form of the full picture, for every
// symbology with and without its text, and for bars that start below the
// top edge (bearers, add-ons), end above the bottom or leave the picture.
TEST(Painter, The1BitPictureEqualsThe1BitFormOfThePaintedPicture) {
    for (const testsupport::SampleSymbol& c : testsupport::kSampleSymbols) {
        for (int factor : {1, 2, 3}) {
            for (int textSize : {0, 8, 13}) {
                for (const char32_t* barHeight : {U"0", U"5", U"37", U"50"}) {
                    for (int quietZone : {0, 3, 10}) {
                        DrawRequest r = c.request();
                        r.factor = factor;
                        r.textSize = textSize;
                        r.eanDigits = textSize > 0;
                        r.quietZone = quietZone;
                        r.barHeight = barHeight;
                        const DrawOutcome out = draw(r);
                        if (!out.symbol) continue;  // a bar height the symbology refuses
                        const QImage direct = paintSymbolMonochrome(*out.symbol, 96);
                        const QImage converted = toMonochrome(paintSymbol(*out.symbol, 96));
                        SCOPED_TRACE(utf8(c.data) + " factor " + std::to_string(factor) + " text " +
                                     std::to_string(textSize) + " height " + utf8(barHeight) + " quiet zone " +
                                     std::to_string(quietZone));
                        ASSERT_EQ(direct.format(), QImage::Format_Mono);
                        ASSERT_EQ(direct.size(), converted.size());
                        EXPECT_EQ(direct.colorTable(), converted.colorTable());
                        const QByteArray directBits(reinterpret_cast<const char*>(direct.constBits()),
                                                    direct.sizeInBytes());
                        const QByteArray convertedBits(reinterpret_cast<const char*>(converted.constBits()),
                                                       converted.sizeInBytes());
                        EXPECT_EQ(directBits, convertedBits);
                    }
                }
            }
        }
    }
    // Bars and a text that leave the picture are clipped as the painter clips them.
    Symbol s;
    s.width = 21;
    s.height = 30;
    s.bars = {Bar{-5, 2, 4}, Bar{3, 3, 10}, Bar{4, 6, 0}, Bar{7, 9, -3}, Bar{10, 12, 30}, Bar{18, 40, 7},
              Bar{25, 30, 10}, Bar{8, 17, 9, 2}};
    s.texts = {TextItem{-3, 18, 8, U"W\u00C4g"}, TextItem{12, 25, 9, U"Mm"}};
    EXPECT_TRUE(paintSymbolMonochrome(s, 96) == toMonochrome(paintSymbol(s, 96)));
    // A text beyond Latin-1, and one from another font, as well.
    s.texts = {TextItem{0, 10, 8, U"5 \u20AC"}, TextItem{3, 20, 8, U"\u65E5"}};
    EXPECT_TRUE(paintSymbolMonochrome(s, 96) == toMonochrome(paintSymbol(s, 96)));
}

// The window's picture of a symbol without text is painted straight into
// 32 bits; it must hold every byte of the picture made from the 1-bit
// one, for every symbology and for bars that start below the top edge,
// end above the bottom or leave the picture, and for a text too small to
// be drawn at the resolution.
TEST(Painter, The32BitPictureWithoutTextEqualsTheOneMadeFromThe1BitPicture) {
    const auto expectSameBytes = [](const Symbol& symbol, int dpi, const std::string& what) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(paintsText(symbol, dpi));
        const QImage direct = paintSymbol(symbol, dpi);
        const QImage converted = rgbImage(paintPicture(symbol, dpi));
        ASSERT_EQ(direct.format(), QImage::Format_RGB32);
        ASSERT_EQ(direct.size(), converted.size());
        ASSERT_EQ(direct.bytesPerLine(), converted.bytesPerLine());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(direct.constBits()), direct.sizeInBytes()),
                  QByteArray(reinterpret_cast<const char*>(converted.constBits()), converted.sizeInBytes()));
    };
    for (const testsupport::SampleSymbol& c : testsupport::kSampleSymbols) {
        for (int factor : {1, 3}) {
            for (const char32_t* barHeight : {U"0", U"5", U"37"}) {
                for (int quietZone : {0, 7}) {
                    DrawRequest r = c.request();
                    r.factor = factor;
                    r.textSize = 0;
                    r.eanDigits = false;
                    r.quietZone = quietZone;
                    r.barHeight = barHeight;
                    const DrawOutcome out = draw(r);
                    if (!out.symbol) continue;  // a bar height the symbology refuses
                    expectSameBytes(*out.symbol, 96,
                                    utf8(c.data) + " factor " + std::to_string(factor) + " height " + utf8(barHeight) +
                                        " quiet zone " + std::to_string(quietZone));
                }
            }
        }
    }
    Symbol s;
    s.width = 21;
    s.height = 30;
    s.bars = {Bar{-5, 2, 4},  Bar{3, 3, 10},   Bar{4, 6, 0},     Bar{7, 9, -3},     Bar{10, 12, 30},
              Bar{18, 40, 7}, Bar{25, 30, 10}, Bar{8, 17, 9, 2}, Bar{0, 21, 30, 28}};
    expectSameBytes(s, 96, "clipped bars");
    // 1 point at 30 dpi is under half a pixel, and an empty text draws nothing.
    s.texts = {TextItem{2, 12, 1, U"Mm"}, TextItem{2, 20, 8, U""}};
    expectSameBytes(s, 30, "texts that are not drawn");
    EXPECT_TRUE(paintsText(s, 96));
}
