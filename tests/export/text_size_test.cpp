// A text whose size comes to less than half a pixel at the resolution it is
// laid out for has no pixel height: every writer that draws text leaves it
// out, as if the symbol had no text, rather than fall back to some default
// size (Qt's own font size, far larger than asked) or write a size of 0 or
// below into the file.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "core/symbol.h"
#include "export/device_painter.h"
#include "export/qt_bytes.h"
#include "export/svg.h"
#include "render/painter.h"

namespace {

using namespace tarvel;

// Bars above, the text below them, both inside the symbol.
Symbol symbolWithText(int pointSize) {
    Symbol s;
    s.width = 80;
    s.height = 50;
    s.bars = {{2, 4, 12}, {6, 9, 12}};
    s.texts = {{10, 16, pointSize, U"88"}};
    return s;
}

Symbol withoutText(Symbol s) {
    s.texts.clear();
    return s;
}

QImage onDevice(const Symbol& symbol, int textDpi, int dotsPerPixel) {
    QImage image(symbol.width * dotsPerPixel, symbol.height * dotsPerPixel, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    paintSymbolOnDevice(painter, symbol, textDpi, dotsPerPixel);
    painter.end();
    return image;
}

}  // namespace

TEST(TextSize, ASizeOfNoPixelDrawsNoTextInAnyWriter) {
    struct Case { int pointSize; int dpi; bool drawn; };
    const Case cases[] = {
        {1, 10, false},
        {3, 10, false},
        {1, 35, false},
        {8, 96, true},  // the usual size: the comparisons below do see a text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pointSize << " pt at " << c.dpi << " dpi");
        const Symbol symbol = symbolWithText(c.pointSize);
        const Symbol bare = withoutText(symbol);

        const QByteArray svg = byteArray(svgBytes(symbol, c.dpi));
        EXPECT_EQ(svg != byteArray(svgBytes(bare, c.dpi)), c.drawn) << svg.toStdString();
        EXPECT_FALSE(svg.contains("font-size=\"0px\"") || svg.contains("font-size=\"-")) << svg.toStdString();

        EXPECT_EQ(paintSymbol(symbol, c.dpi) != paintSymbol(bare, c.dpi), c.drawn) << "picture";
        for (int dots : {1, 3}) {
            EXPECT_EQ(onDevice(symbol, c.dpi, dots) != onDevice(bare, c.dpi, dots), c.drawn)
                << "PDF and printer, " << dots << " dots per pixel";
        }
    }
}
