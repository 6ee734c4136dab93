// The painter writes bars into the picture's memory and stamps glyphs it
// recorded from Qt once; every picture must still equal, pixel for pixel,
// what Qt's own rectangle filling and drawText paint.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "core/drawing.h"
#include "render/painter.h"

using namespace tarvel;

namespace {

// The picture as QPainter paints it: white fill, one fillRect per bar, and
// per text a white cell of the text's advance and drawText on the baseline.
QImage paintWithQPainter(const Symbol& symbol, int dpi) {
    QImage image(symbol.width, symbol.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    for (const Bar& bar : symbol.bars) {
        if (bar.x2 > bar.x1 && bar.bottom > 0)
            p.fillRect(bar.x1, 0, bar.x2 - bar.x1, bar.bottom, Qt::black);
    }
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pointsToPixels(item.pointSize, dpi));
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        const QString text = QString::fromUcs4(item.text.data(), static_cast<qsizetype>(item.text.size()));
        const QFontMetrics metrics(font, &image);
        p.setFont(font);
        p.fillRect(item.x, item.y, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent(),
                   Qt::white);
        p.setPen(Qt::black);
        p.drawText(item.x, item.y + metrics.ascent(), text);
    }
    return image;
}

// The first pixel where two pictures differ, for the failure message.
std::string firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

void expectSameAsQPainter(const Symbol& symbol, const std::string& what, int dpi = 96) {
    const QImage fast = paintSymbol(symbol, dpi);
    const QImage reference = paintWithQPainter(symbol, dpi);
    ASSERT_EQ(fast.format(), reference.format()) << what;
    EXPECT_TRUE(fast == reference) << what << ": " << firstDifference(fast, reference);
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

std::string utf8(const Text& t) { return QString::fromUcs4(t.data(), static_cast<qsizetype>(t.size())).toStdString(); }

}  // namespace

TEST(Painter, TextEqualsQtsDrawTextForStringsAndSizes) {
    const Text longText(200, U'W');
    const std::vector<Text> texts = {
        U"0123456789",   U"400638133368", U"ABCDEFGHIJKLMNOPQRSTUVWXYZ", U"abcdefghijklmnopqrstuvwxyz",
        U"-.$/+%",       U"CODE-39 $/+%.", U" leading and trailing  ", U"   ",
        U"AV To Wa fi fl ffi", U"!\"#&'()*,:;<=>?@[\\]^_`{|}~", U"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u00E9",
        U"\u20AC 1\u00BD", U"\u65E5\u672C",  // outside Latin-1: Qt's general path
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
        EXPECT_TRUE(paintSymbol(b, 96) == paintWithQPainter(b, 96));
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
