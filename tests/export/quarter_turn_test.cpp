// Quarter turns against the pixel rule and against Qt's own exact turns.

#include <QTransform>
#include <gtest/gtest.h>

#include "export/mono_bmp.h"
#include "export/quarter_turn.h"
#include "tests/export/pattern.h"

using namespace tarvel;

namespace {

QImage asymmetric(int width, int height) {
    return testsupport::blackWhere(width, height, [](int x, int y) { return (x * x + 3 * y) % 7 < 3; });
}

bool black(const QImage& img, int x, int y) { return (img.pixel(x, y) & 0xFFFFFF) == 0; }

}  // namespace

TEST(QuarterTurn, FollowsThePixelRuleAtAwkwardSizes) {
    for (QSize size : {QSize(1, 1), QSize(9, 3), QSize(3, 17), QSize(33, 40), QSize(225, 65)}) {
        SCOPED_TRACE(size.width());
        const QImage pic = asymmetric(size.width(), size.height());
        const int w = pic.width(), h = pic.height();
        const QImage ccw = turnCounterClockwise(pic);
        const QImage cw = turnClockwise(pic);
        ASSERT_EQ(ccw.size(), QSize(h, w));
        ASSERT_EQ(cw.size(), QSize(h, w));
        EXPECT_EQ(ccw.depth(), 1);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < h; ++x) {
                ASSERT_EQ(black(ccw, x, y), black(pic, w - 1 - y, x)) << x << "," << y;
                ASSERT_EQ(black(cw, x, y), black(pic, y, h - 1 - x)) << x << "," << y;
            }
        // Qt turns clockwise on screen for positive angles.
        EXPECT_EQ(ccw.convertToFormat(QImage::Format_RGB32), pic.transformed(QTransform().rotate(-90)));
        EXPECT_EQ(cw.convertToFormat(QImage::Format_RGB32), pic.transformed(QTransform().rotate(90)));
    }
}

TEST(QuarterTurn, TheTwoTurnsAreInverseAndNotAHalfTurn) {
    const QImage pic = toMonochrome(asymmetric(13, 6));
    EXPECT_EQ(turnClockwise(turnCounterClockwise(pic)), pic);
    EXPECT_EQ(turnCounterClockwise(turnClockwise(pic)), pic);
    EXPECT_NE(turnClockwise(pic), turnCounterClockwise(pic));
}
