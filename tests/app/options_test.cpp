// The option controls of the main window (factor, ratio, text size, quiet
// zone, Enter in the data and bar-height fields), driven through real widget
// events on the Code 39 drawing, and their redraw rules for the other
// symbologies where those rules do not depend on the other drawers' pictures.

#include <QGuiApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include "tests/support/decode.h"
#include "tests/support/form_fixture.h"

using testsupport::blackColumns;
using testsupport::FormTest;
using testsupport::ShownMessage;

namespace {

// The Code 39 picture of the 12-character default data at 1 : 3 is
// 2 x QuietZone + Faktor x 223 wide (Faktor x 182 at 1 : 2).
constexpr int kModules13 = 16 * 12 + 31;
constexpr int kModules12 = 13 * 12 + 26;

class OptionsTest : public FormTest {
protected:
    void press(QToolButton* arrow, int times = 1) {
        for (int i = 0; i < times; ++i) QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QPoint centredTopLeft(QSize outer) const {
        const QRect screen = form->screen()->geometry();
        return {std::max(0, (screen.width() - outer.width()) / 2),
                std::max(0, (screen.height() - outer.height()) / 2)};
    }
    QSize windowSize() const { return form->frameGeometry().size(); }
    QPoint windowPos() const { return form->frameGeometry().topLeft(); }
    std::string decoded() const {
        const auto d = testsupport::decode(picture(), ZXing::BarcodeFormat::Code39);
        return d.valid ? d.text : "(unreadable)";
    }
};

}  // namespace

TEST_F(OptionsTest, FactorButtonsSetTheModuleWidthAndRedraw) {
    struct Case { QRadioButton* button; int faktor; const char* startBars; };
    const Case cases[] = {
        {form->RadioButton2, 2, "1-2,9-10,13-18,21-26,29-30"},
        {form->RadioButton3, 3, "1-3,13-15,19-27,31-39,43-45"},
        {form->RadioButton1, 1, "1,5,7-9,11-13,15"},
    };
    for (const Case& c : cases) {
        click(c.button);
        EXPECT_EQ(form->Faktor, c.faktor);
        EXPECT_EQ(picture().size(), QSize(2 + c.faktor * kModules13, 65)) << c.faktor;
        EXPECT_EQ(blackColumns(picture(), 0).substr(0, std::string(c.startBars).size()), c.startBars);
        EXPECT_EQ(decoded(), "400638133368") << c.faktor;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, RatioButtonsRedrawCode39) {
    click(form->Ratio12);
    EXPECT_EQ(picture().size(), QSize(2 + kModules12, 65));
    EXPECT_EQ(decoded(), "400638133368");
    click(form->RadioButton2);  // the ratio holds at the next drawing too
    EXPECT_EQ(picture().width(), 2 + 2 * kModules12);
    click(form->Ratio13);
    EXPECT_EQ(picture().width(), 2 + 2 * kModules13);
    EXPECT_TRUE(form->GroupBox1->isEnabled());
}

// Only Code 39 and Interleaved 2 of 5 read the ratio, and only they and
// Code 128 read the text size: with EAN selected the drawers are not called.
TEST_F(OptionsTest, RatioAndTextSizeLeaveEanAlone) {
    for (QRadioButton* selector : {form->E13, form->E8}) {
        SCOPED_TRACE(selector->objectName().toStdString());
        click(selector);
        form->Image1->setPicture(QImage());
        // The ratio box may be disabled by now; the handlers run when the
        // buttons are checked from code as well.
        check(form->Ratio12);
        check(form->Ratio13);
        EXPECT_TRUE(picture().isNull());
        press(form->UpDown1->upButton());
        EXPECT_TRUE(picture().isNull());
    }
    EXPECT_EQ(form->TextSize, 8 + 2);
    // The text size changed meanwhile takes effect at the next drawing of a
    // symbology that prints it.
    click(form->C39);
    EXPECT_EQ(picture().height(), 50 + 10 + 7);
}

TEST_F(OptionsTest, TextSizeArrowsRightAfterStart) {
    const QImage before = picture();
    // The position stands at 0: the down arrow has nothing to report.
    press(form->UpDown1->downButton());
    EXPECT_EQ(form->UpDown1->position(), 0);
    EXPECT_EQ(form->TextSize, 8);
    EXPECT_EQ(picture(), before);

    press(form->UpDown1->upButton());
    EXPECT_EQ(form->UpDown1->position(), 1);
    EXPECT_EQ(form->TextSize, 9);
    EXPECT_EQ(picture().height(), 50 + 9 + 7);
    press(form->UpDown1->downButton());
    EXPECT_EQ(form->TextSize, 8);
    EXPECT_EQ(picture(), before);
}

TEST_F(OptionsTest, TextSizeArrowsDoNothingWhileTheTextLineIsOff) {
    click(form->RadioButton13);
    const QImage before = picture();
    press(form->UpDown1->upButton(), 3);
    EXPECT_EQ(form->UpDown1->position(), 3);  // the position moves regardless
    EXPECT_EQ(form->TextSize, 0);
    EXPECT_EQ(picture(), before);
    click(form->RadioButton9);
    EXPECT_EQ(form->TextSize, 8);
    EXPECT_EQ(picture().height(), 65);
}

TEST_F(OptionsTest, StepsDownEndTheTextLineAndStopAtZero) {
    press(form->UpDown1->upButton(), 10);
    EXPECT_EQ(form->TextSize, 18);
    click(form->RadioButton13);
    click(form->RadioButton9);  // back to 8 with the position at 10
    ASSERT_EQ(form->TextSize, 8);
    press(form->UpDown1->downButton(), 8);
    EXPECT_EQ(form->TextSize, 0);
    EXPECT_TRUE(form->RadioButton9->isChecked());
    EXPECT_EQ(picture().size(), QSize(225, 50));
    // Below 0 the text line would eat into the bars: the size stays 0 while
    // the position moves on.
    press(form->UpDown1->downButton());
    EXPECT_EQ(form->UpDown1->position(), 1);
    EXPECT_EQ(form->TextSize, 0);
    EXPECT_EQ(picture().size(), QSize(225, 50));
    EXPECT_EQ(decoded(), "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, TextSizeArrowKeysPressTheArrows) {
    form->UpDown1->setFocus();
    QTest::keyClick(form->UpDown1, Qt::Key_Up);
    EXPECT_EQ(form->TextSize, 9);
    QTest::keyClick(form->UpDown1, Qt::Key_Down);
    QTest::keyClick(form->UpDown1, Qt::Key_Down);  // at position 0: nothing
    EXPECT_EQ(form->TextSize, 8);
    EXPECT_EQ(form->UpDown1->position(), 0);
}

TEST_F(OptionsTest, QuietZoneIsCappedAt99) {
    press(form->UpDown2->upButton(), 97);
    ASSERT_EQ(form->QuietZone, 98);
    for (int step = 0; step < 2; ++step) {
        press(form->UpDown2->upButton());
        EXPECT_EQ(form->QuietZone, 99);
        EXPECT_EQ(form->Edit3->text(), "99");
        EXPECT_EQ(picture().width(), 2 * 99 + kModules13);
    }
    EXPECT_EQ(form->UpDown2->position(), 99);
    // The first bar begins right after the quiet zone.
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 7), "99,103,");
}

TEST_F(OptionsTest, QuietZoneStopsAtZero) {
    // Up to the end of the range: the zone is held at 99 while the position
    // reaches 100, so on the way down the zone reaches 0 one step early.
    press(form->UpDown2->upButton(), 101);
    EXPECT_EQ(form->UpDown2->position(), 100);
    EXPECT_EQ(form->QuietZone, 99);
    press(form->UpDown2->downButton(), 99);
    EXPECT_EQ(form->QuietZone, 0);
    EXPECT_EQ(form->Edit3->text(), "0");
    press(form->UpDown2->downButton());
    EXPECT_EQ(form->UpDown2->position(), 0);
    EXPECT_EQ(form->QuietZone, 0);
    EXPECT_EQ(form->Edit3->text(), "0");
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
        // The drawer grows the window for tall bars and centres it.
        {"800", "500", {590, 750}, true, 500 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tarvel::setOuterSize(form.get(), 590, 351);
        form->move(3, 4);
        type(form->Edit2, c.typed, true);
        EXPECT_EQ(form->Edit2->text(), c.field);
        EXPECT_EQ(windowSize(), c.size);
        EXPECT_EQ(windowPos(), c.centred ? centredTopLeft(c.size) : QPoint(3, 4));
        EXPECT_EQ(picture().height(), c.pictureHeight);
        EXPECT_EQ(form->BarHeight, c.pictureHeight - 15);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, EnterInTheDataFieldCapsTheBarHeightOnly) {
    // Below 151 the data field leaves the window alone.
    form->move(3, 4);
    type(form->Edit2, "100");
    type(form->Edit1, "TARVEL", true);
    EXPECT_EQ(windowSize(), QSize(590, 351));
    EXPECT_EQ(windowPos(), QPoint(3, 4));
    EXPECT_EQ(picture().size(), QSize(2 + 16 * 6 + 31, 100 + 15));
    EXPECT_EQ(decoded(), "TARVEL");

    type(form->Edit2, "800");
    type(form->Edit1, "TARVEL", true);
    EXPECT_EQ(form->Edit2->text(), "500");
    EXPECT_EQ(picture().height(), 500 + 15);
    EXPECT_EQ(windowSize(), QSize(590, 750));
    EXPECT_EQ(windowPos(), centredTopLeft(QSize(590, 750)));
}

TEST_F(OptionsTest, BarHeightTypedWithoutEnterIsNotCapped) {
    const QImage before = picture();
    type(form->Edit2, "800");
    EXPECT_EQ(picture(), before);  // typing alone draws nothing
    click(form->RadioButton3);
    EXPECT_EQ(form->Edit2->text(), "800");
    EXPECT_EQ(picture().size(), QSize(2 + 3 * kModules13, 800 + 15));
    EXPECT_EQ(form->BarHeight, 800);
    EXPECT_EQ(windowSize().height(), 800 + 250);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsTest, EnterWithLettersInTheBarHeightFieldChangesNothing) {
    form->move(3, 4);
    const QImage before = picture();
    for (QLineEdit* field : {form->Edit1, form->Edit2}) {
        SCOPED_TRACE(field->objectName().toStdString());
        shown.clear();
        type(form->Edit2, "12ab");
        type(field, field == form->Edit1 ? "TARVEL" : "12ab", true);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, ShownMessage::Error);
        EXPECT_EQ(shown[0].text, QString::fromUtf8("'12ab' ist kein g\u00FCltiger Integerwert."));
        EXPECT_EQ(form->Edit2->text(), "12ab");
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(windowSize(), QSize(590, 351));
        EXPECT_EQ(windowPos(), QPoint(3, 4));
        EXPECT_EQ(form->BarHeight, 50);
    }
}

TEST_F(OptionsTest, SettingsChangedBeforeAFailedDrawingStay) {
    const QImage before = picture();
    type(form->Edit2, "x");
    click(form->RadioButton2);
    press(form->UpDown2->upButton());
    press(form->UpDown1->upButton());
    ASSERT_EQ(shown.size(), 3u);
    for (const ShownMessage& m : shown) EXPECT_EQ(m.text, QString::fromUtf8("'x' ist kein g\u00FCltiger Integerwert."));
    EXPECT_EQ(form->Faktor, 2);
    EXPECT_EQ(form->QuietZone, 2);
    EXPECT_EQ(form->Edit3->text(), "2");
    EXPECT_EQ(form->TextSize, 9);
    EXPECT_EQ(picture(), before);

    type(form->Edit2, "50", true);
    EXPECT_EQ(picture().size(), QSize(2 * 2 + 2 * kModules13, 50 + 9 + 7));
    EXPECT_EQ(decoded(), "400638133368");
}
