// The option controls of the main window (factor, ratio, text size, quiet
// zone, Enter in the data and bar-height fields), driven through real widget
// events on the Code 39 drawing, and their redraw rules for the other
// symbologies where those rules do not depend on the other symbologies' pictures.

#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::blackColumns;
using testsupport::WindowTest;
using testsupport::ShownMessage;

namespace {

// The Code 39 picture of the 12-character default data at 1 : 3 is
// 2 x quietZone + factor x 223 wide (factor x 182 at 1 : 2).
constexpr int kModules13 = 16 * 12 + 31;
constexpr int kModules12 = 13 * 12 + 26;

class OptionsTest : public WindowTest {
protected:
    void press(QToolButton* arrow, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QPoint centredTopLeft(QSize outer) const {
        const QRect screen = window->screen()->geometry();
        return {std::max(0, (screen.width() - outer.width()) / 2),
                std::max(0, (screen.height() - outer.height()) / 2)};
    }
    QSize windowSize() const { return window->frameGeometry().size(); }
    int availableHeight() const { return window->screen()->availableGeometry().height(); }
    QPoint windowPos() const { return window->frameGeometry().topLeft(); }
    std::string decoded() const {
        const auto d = testsupport::decode(picture(), ZXing::BarcodeFormat::Code39);
        return d.valid ? d.text : "(unreadable)";
    }
};

}  // namespace

TEST_F(OptionsTest, FactorButtonsSetTheModuleWidthAndRedraw) {
    struct Case { QRadioButton* button; int faktor; const char* startBars; };
    const Case cases[] = {
        {ui.factor2Button, 2, "1-2,9-10,13-18,21-26,29-30"},
        {ui.factor3Button, 3, "1-3,13-15,19-27,31-39,43-45"},
        {ui.factor1Button, 1, "1,5,7-9,11-13,15"},
    };
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_EQ(window->settings().factor, c.faktor);
        EXPECT_EQ(picture().size(), QSize(2 + c.faktor * kModules13, 65)) << c.faktor;
        EXPECT_EQ(blackColumns(picture(), 0).substr(0, std::string(c.startBars).size()), c.startBars);
        EXPECT_EQ(decoded(), "400638133368") << c.faktor;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, RatioButtonsRedrawCode39) {
    click(ui.ratio12Button);
    EXPECT_EQ(picture().size(), QSize(2 + kModules12, 65));
    EXPECT_EQ(decoded(), "400638133368");
    click(ui.factor2Button);  // the ratio holds at the next drawing too
    EXPECT_EQ(picture().width(), 2 + 2 * kModules12);
    click(ui.ratio13Button);
    EXPECT_EQ(picture().width(), 2 + 2 * kModules13);
    EXPECT_TRUE(ui.ratioBox->isEnabled());
}

// Only Code 39 and Interleaved 2 of 5 read the ratio, and only they and
// Code 128 read the text size: with EAN selected nothing is redrawn.
TEST_F(OptionsTest, RatioAndTextSizeLeaveEanAlone) {
    for (QRadioButton* selector : {ui.ean13Button, ui.ean8Button}) {
        SCOPED_TRACE(selector->objectName().toStdString());
        click(selector);
        ui.pictureView->setPicture(QImage());
        // The ratio box may be disabled by now; the handlers run when the
        // buttons are checked from code as well.
        check(ui.ratio12Button);
        check(ui.ratio13Button);
        EXPECT_TRUE(picture().isNull());
        press(ui.textSizeStepper->upButton());
        EXPECT_TRUE(picture().isNull());
    }
    EXPECT_EQ(window->settings().textSize, 8 + 2);
    // The text size changed meanwhile takes effect at the next drawing of a
    // symbology that prints it.
    click(ui.code39Button);
    EXPECT_EQ(picture().height(), 50 + 10 + 7);
}

TEST_F(OptionsTest, TextSizeArrowsRightAfterStart) {
    const QImage before = picture();
    // The position stands at 0: the down arrow has nothing to report.
    press(ui.textSizeStepper->downButton());
    EXPECT_EQ(ui.textSizeStepper->position(), 0);
    EXPECT_EQ(window->settings().textSize, 8);
    EXPECT_EQ(picture(), before);

    press(ui.textSizeStepper->upButton());
    EXPECT_EQ(ui.textSizeStepper->position(), 1);
    EXPECT_EQ(window->settings().textSize, 9);
    EXPECT_EQ(picture().height(), 50 + 9 + 7);
    press(ui.textSizeStepper->downButton());
    EXPECT_EQ(window->settings().textSize, 8);
    EXPECT_EQ(picture(), before);
}

TEST_F(OptionsTest, TextSizeArrowsDoNothingWhileTheTextLineIsOff) {
    click(ui.textOffButton);
    const QImage before = picture();
    press(ui.textSizeStepper->upButton(), 3);
    EXPECT_EQ(ui.textSizeStepper->position(), 3);  // the position moves regardless
    EXPECT_EQ(window->settings().textSize, 0);
    EXPECT_EQ(picture(), before);
    click(ui.textOnButton);
    EXPECT_EQ(window->settings().textSize, 8);
    EXPECT_EQ(picture().height(), 65);
}

TEST_F(OptionsTest, StepsDownEndTheTextLineAndStopAtZero) {
    press(ui.textSizeStepper->upButton(), 10);
    EXPECT_EQ(window->settings().textSize, 18);
    click(ui.textOffButton);
    click(ui.textOnButton);  // back to 8 with the position at 10
    ASSERT_EQ(window->settings().textSize, 8);
    press(ui.textSizeStepper->downButton(), 8);
    EXPECT_EQ(window->settings().textSize, 0);
    EXPECT_TRUE(ui.textOnButton->isChecked());
    EXPECT_EQ(picture().size(), QSize(225, 50));
    // Below 0 the text line would eat into the bars: the size stays 0 while
    // the position moves on.
    press(ui.textSizeStepper->downButton());
    EXPECT_EQ(ui.textSizeStepper->position(), 1);
    EXPECT_EQ(window->settings().textSize, 0);
    EXPECT_EQ(picture().size(), QSize(225, 50));
    EXPECT_EQ(decoded(), "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, TextSizeArrowKeysPressTheArrows) {
    ui.textSizeStepper->setFocus();
    QTest::keyClick(ui.textSizeStepper, Qt::Key_Up);
    EXPECT_EQ(window->settings().textSize, 9);
    QTest::keyClick(ui.textSizeStepper, Qt::Key_Down);
    QTest::keyClick(ui.textSizeStepper, Qt::Key_Down);  // at position 0: nothing
    EXPECT_EQ(window->settings().textSize, 8);
    EXPECT_EQ(ui.textSizeStepper->position(), 0);
}

TEST_F(OptionsTest, QuietZoneIsCappedAt99) {
    press(ui.quietZoneStepper->upButton(), 97);
    ASSERT_EQ(window->settings().quietZone, 98);
    for (int step = 0; step < 2; ++step) {
        press(ui.quietZoneStepper->upButton());
        EXPECT_EQ(window->settings().quietZone, 99);
        EXPECT_EQ(ui.quietZoneEdit->text(), "99");
        EXPECT_EQ(picture().width(), 2 * 99 + kModules13);
    }
    EXPECT_EQ(ui.quietZoneStepper->position(), 99);
    // The first bar begins right after the quiet zone.
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 7), "99,103,");
}

TEST_F(OptionsTest, QuietZoneStopsAtZero) {
    // Up to the end of the range: the zone is held at 99 while the position
    // reaches 100, so on the way down the zone reaches 0 one step early.
    press(ui.quietZoneStepper->upButton(), 101);
    EXPECT_EQ(ui.quietZoneStepper->position(), 100);
    EXPECT_EQ(window->settings().quietZone, 99);
    press(ui.quietZoneStepper->downButton(), 99);
    EXPECT_EQ(window->settings().quietZone, 0);
    EXPECT_EQ(ui.quietZoneEdit->text(), "0");
    press(ui.quietZoneStepper->downButton());
    EXPECT_EQ(ui.quietZoneStepper->position(), 0);
    EXPECT_EQ(window->settings().quietZone, 0);
    EXPECT_EQ(ui.quietZoneEdit->text(), "0");
    EXPECT_EQ(picture().width(), kModules13);
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 5), "0,4,6");
    EXPECT_EQ(decoded(), "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, EnterInTheBarHeightFieldSizesTheWindow) {
    struct Case {
        const char* typed;
        const char* field;   // the field after Enter
        QSize size;          // outer size of the window afterwards
        bool centred;        // else the window stays where it was moved
        int pictureHeight;
    };
    const Case cases[] = {
        {"150", "150", {761, 403}, false, 150 + 15},
        {"149", "149", {761, 403}, true, 149 + 15},
        {"151", "151", {590, 351}, false, 151 + 15},
        // A drawing of tall bars grows the window for tall bars and centres it.
        {"800", "500", {590, 750}, true, 500 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tarvel::setOuterSize(window.get(), 590, 351);
        window->move(3, 4);
        type(ui.barHeightEdit, c.typed, true);
        EXPECT_EQ(ui.barHeightEdit->text(), c.field);
        EXPECT_EQ(windowSize(), c.size);
        EXPECT_EQ(windowPos(), c.centred ? centredTopLeft(c.size) : QPoint(3, 4));
        EXPECT_EQ(picture().height(), c.pictureHeight);
        EXPECT_EQ(window->settings().barHeight, c.pictureHeight - 15);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, EnterInTheDataFieldCapsTheBarHeightOnly) {
    // Below 151 the data field leaves the window alone.
    window->move(3, 4);
    type(ui.barHeightEdit, "100");
    type(ui.dataEdit, "TARVEL", true);
    EXPECT_EQ(windowSize(), QSize(590, 351));
    EXPECT_EQ(windowPos(), QPoint(3, 4));
    EXPECT_EQ(picture().size(), QSize(2 + 16 * 6 + 31, 100 + 15));
    EXPECT_EQ(decoded(), "TARVEL");

    type(ui.barHeightEdit, "800");
    type(ui.dataEdit, "TARVEL", true);
    EXPECT_EQ(ui.barHeightEdit->text(), "500");
    EXPECT_EQ(picture().height(), 500 + 15);
    EXPECT_EQ(windowSize(), QSize(590, 750));
    EXPECT_EQ(windowPos(), centredTopLeft(QSize(590, 750)));
}

TEST_F(OptionsTest, BarHeightTypedWithoutEnterIsNotCapped) {
    const QImage before = picture();
    type(ui.barHeightEdit, "800");
    EXPECT_EQ(picture(), before);  // typing alone draws nothing
    click(ui.factor3Button);
    EXPECT_EQ(ui.barHeightEdit->text(), "800");
    EXPECT_EQ(picture().size(), QSize(2 + 3 * kModules13, 800 + 15));
    EXPECT_EQ(window->settings().barHeight, 800);
    // The window grows by the rule, but never beyond the screen.
    EXPECT_EQ(windowSize().height(), std::min(800 + 250, availableHeight()));
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, TallPictureScrollsInsideAWindowThatFitsTheScreen) {
    type(ui.barHeightEdit, "32000");
    click(ui.textOffButton);
    ASSERT_TRUE(shown.empty());
    EXPECT_EQ(picture().size(), QSize(2 + kModules13, 32000));
    // Every control stays on the screen, within the mouse's reach.
    ASSERT_LT(availableHeight(), 32000 + 250);
    EXPECT_EQ(windowSize().height(), availableHeight());
    EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
    const QRect panel(ui.controlPanel->mapTo(window.get(), QPoint(0, 0)), ui.controlPanel->size());
    EXPECT_TRUE(window->rect().contains(panel));
    // The picture scrolls in the room above the controls, down to its last row.
    QScrollBar* scroll = ui.pictureScroll->verticalScrollBar();
    const int room = ui.pictureScroll->viewport()->height();
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->maximum() == 8 + 32000 + 8 - room; }))
        << scroll->maximum() << " " << room;
    EXPECT_LE(ui.pictureScroll->geometry().bottom(), ui.controlPanel->geometry().top());
    scroll->setValue(scroll->maximum());
    const QPoint lastRow = ui.pictureView->mapTo(ui.pictureScroll->viewport(), QPoint(0, 32000 - 1));
    EXPECT_LT(lastRow.y(), room);
}

TEST_F(OptionsTest, EnterWithLettersInTheBarHeightFieldChangesNothing) {
    window->move(3, 4);
    const QImage before = picture();
    for (QLineEdit* field : {ui.dataEdit, ui.barHeightEdit}) {
        SCOPED_TRACE(field->objectName().toStdString());
        shown.clear();
        type(ui.barHeightEdit, "12ab");
        type(field, field == ui.dataEdit ? "TARVEL" : "12ab");
        // Typed data is drawn as it stands, at the bar height on show.
        const QImage typed = picture();
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_TRUE(onlyMessage(ShownMessage::Error, testsupport::notAnIntegerBox("12ab")));
        EXPECT_EQ(ui.barHeightEdit->text(), "12ab");
        EXPECT_EQ(picture(), typed);
        EXPECT_EQ(windowSize(), QSize(590, 351));
        EXPECT_EQ(windowPos(), QPoint(3, 4));
        EXPECT_EQ(window->settings().barHeight, 50);
    }
}

TEST_F(OptionsTest, SettingsChangedBeforeAFailedDrawingStay) {
    const QImage before = picture();
    type(ui.barHeightEdit, "x");
    click(ui.factor2Button);
    press(ui.quietZoneStepper->upButton());
    press(ui.textSizeStepper->upButton());
    ASSERT_EQ(shown.size(), 3u);
    for (const ShownMessage& m : shown) EXPECT_EQ(m.text, testsupport::notAnIntegerBox("x"));
    EXPECT_EQ(window->settings().factor, 2);
    EXPECT_EQ(window->settings().quietZone, 2);
    EXPECT_EQ(ui.quietZoneEdit->text(), "2");
    EXPECT_EQ(window->settings().textSize, 9);
    EXPECT_EQ(picture(), before);

    type(ui.barHeightEdit, "50", true);
    EXPECT_EQ(picture().size(), QSize(2 * 2 + 2 * kModules13, 50 + 9 + 7));
    EXPECT_EQ(decoded(), "400638133368");
}
