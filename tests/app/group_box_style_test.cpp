// Group boxes with a title draw their frame's top line through the title's
// middle, above the first control at the designed position 16 pixels below
// the group's top, where the application style alone puts it through that
// control.

#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "app/group_box_style.h"

namespace {

// The topmost row in which a run of a third of the group's width is one
// and the same colour, darker than the window behind the title: the
// frame's top line.
int frameTopRow(const QImage& image) {
    const int background = qGray(image.pixel(image.width() / 2, 0));
    for (int y = 0; y < image.height(); ++y) {
        int run = 0, longest = 0;
        for (int x = 1; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            run = (qGray(c) < background - 10 && c == image.pixel(x - 1, y)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest >= image.width() / 3) return y;
    }
    return -1;
}

struct Group {
    QWidget window;
    QGroupBox* box;
    QRadioButton* first;

    explicit Group(QStyle* style) {
        window.resize(200, 120);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        window.setFont(font);
        box = new QGroupBox(QStringLiteral("Barcode:"), &window);
        box->setGeometry(10, 10, 121, 88);
        if (style) box->setStyle(style);
        first = new QRadioButton(QStringLiteral("Code 39"), box);
        first->setGeometry(8, 16, 81, 17);
        window.show();
    }
};

TEST(GroupBoxStyle, FrameLineRunsAboveTheFirstControlThroughTheTitle) {
    // The fault, as the application style alone draws the group.
    Group plain(nullptr);
    EXPECT_GE(frameTopRow(plain.box->grab().toImage()), plain.first->y());

    tarvel::GroupBoxStyle style;
    Group styled(&style);
    const QImage image = styled.box->grab().toImage();
    const int frameTop = frameTopRow(image);
    ASSERT_GE(frameTop, 0);
    EXPECT_LT(frameTop + 2, styled.first->y()) << "the frame line touches the first radio button";
    // The line breaks for the title: left of the title's end the row is
    // not the line's colour throughout.
    const QRgb line = image.pixel(image.width() - 10, frameTop);
    int lineColumns = 0;
    for (int x = 0; x < 40; ++x) lineColumns += image.pixel(x, frameTop) == line;
    EXPECT_LT(lineColumns, 20);
}

}  // namespace
