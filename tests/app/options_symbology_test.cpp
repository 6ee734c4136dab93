// The redraw rules of the option controls with Interleaved 2 of 5, EAN-13
// and Code 128 selected: which controls redraw, seen in the
// pictures they leave.

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::blackColumns;
using testsupport::WindowTest;

namespace {

// Each test selects a symbology, works the option controls and judges from the picture whether a
// redraw took place. Size, black columns of the top row and decoded text show that the new setting
// was used; an unchanged picture shows that nothing was drawn. Settings carry over from click to
// click and from one symbology to the next within a test, so the order of the clicks decides the
// expected numbers.
class OptionsSymbologyTest : public WindowTest {
protected:
    void press(QToolButton* arrow) { QTest::mouseClick(arrow, Qt::LeftButton); }
    // A failed decode gives a marker that equals none of the expected digit strings, so the
    // comparison fails with a readable cause.
    std::string decoded(ZXing::BarcodeFormat format) const {
        const auto d = testsupport::decode(picture(), format);
        return d.valid ? d.text : "(unreadable)";
    }
};

}  // namespace

// EAN-13 with the digits on: 95 modules plus a margin of quietZone +
// 9 x factor on each side; factor 2 and 3 add 5 and 10 rows.
TEST_F(OptionsSymbologyTest, FactorButtonsRedrawEan13) {
    click(ui.ean13Button);
    // Drawn with its check digit; the field keeps the twelve digits typed.
    ASSERT_EQ(ui.dataEdit->text(), "400638133368");
    ASSERT_EQ(decoded(ZXing::BarcodeFormat::EAN13), "4006381333689");
    EXPECT_FALSE(ui.ratioBox->isEnabled());
    struct Case { QRadioButton* button; int faktor; QSize size; const char* startGuard; };
    // Factor 1 is checked at the start, so it comes last and each click is a real change. With
    // factor 2 the margin is 1 + 18 = 19, so the guard bars fill columns 19-20 and 23-24.
    const Case cases[] = {
        {ui.factor2Button, 2, {95 * 2 + 2 * 19, 55}, "19-20,23-24,"},
        {ui.factor3Button, 3, {95 * 3 + 2 * 28, 60}, "28-30,34-36,"},
        {ui.factor1Button, 1, {95 + 2 * 10, 50}, "10,12,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faktor);
        click(c.button);
        EXPECT_EQ(window->settings().factor, c.faktor);
        EXPECT_EQ(picture().size(), c.size);
        EXPECT_EQ(blackColumns(picture(), 0).substr(0, std::string(c.startGuard).size()), c.startGuard);
        EXPECT_EQ(decoded(ZXing::BarcodeFormat::EAN13), "4006381333689");
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSymbologyTest, RatioButtonsRedrawInterleaved) {
    click(ui.interleavedButton);
    // At 1:3 a digit takes 3 + 2 x 3 = 9 columns, so twelve take 108; start 4, stop 5 and the two
    // margins make 119. At 1:2 it is 84 + 4 + 4 + 2 = 94.
    ASSERT_EQ(picture().size(), QSize(119, 65));
    click(ui.ratio12Button);
    EXPECT_EQ(picture().size(), QSize(94, 65));
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 4), "1,3,");
    EXPECT_EQ(decoded(ZXing::BarcodeFormat::ITF), "400638133368");
    click(ui.ratio13Button);
    EXPECT_EQ(picture().size(), QSize(119, 65));
    EXPECT_EQ(decoded(ZXing::BarcodeFormat::ITF), "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSymbologyTest, RatioButtonsCannotBeUsedWhileEanIsShown) {
    click(ui.ean13Button);
    ASSERT_FALSE(ui.ratioBox->isEnabled());
    const QImage before = picture();
    // The disabled group box disables its buttons as well, so the click must change neither the
    // selection nor the picture.
    QTest::mouseClick(ui.ratio12Button, Qt::LeftButton);
    EXPECT_TRUE(ui.ratio13Button->isChecked());
    EXPECT_EQ(picture(), before);
}

TEST_F(OptionsSymbologyTest, TextSizeRedrawsInterleavedAndCode128ButNotEan13) {
    click(ui.interleavedButton);
    press(ui.textSizeStepper->upButton());
    EXPECT_EQ(window->settings().textSize, 9);
    EXPECT_EQ(picture().size(), QSize(119, 50 + 9 + 7));

    check(ui.code128BButton);
    press(ui.textSizeStepper->upButton());
    EXPECT_EQ(window->settings().textSize, 10);
    EXPECT_EQ(picture().height(), 50 + 10 + 7);
    EXPECT_FALSE(ui.ratioBox->isEnabled());

    click(ui.ean13Button);
    const QImage ean = picture();
    ASSERT_EQ(ean.size(), QSize(115, 50));
    press(ui.textSizeStepper->upButton());
    // The size is stored although EAN-13 ignores it, so it counts for the next symbology that uses
    // it.
    EXPECT_EQ(window->settings().textSize, 11);
    EXPECT_EQ(picture(), ean);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSymbologyTest, QuietZoneAndEnterRedrawEan13) {
    click(ui.ean13Button);
    press(ui.quietZoneStepper->upButton());
    EXPECT_EQ(ui.quietZoneEdit->text(), "2");
    EXPECT_EQ(picture().size(), QSize(95 + 2 * 11, 50));
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 6), "11,13,");
    // Enter caps the height at 500 and writes the capped value back into the field before drawing.
    type(ui.barHeightEdit, "800", true);
    EXPECT_EQ(ui.barHeightEdit->text(), "500");
    EXPECT_EQ(picture().size(), QSize(95 + 2 * 11, 500));
    EXPECT_EQ(decoded(ZXing::BarcodeFormat::EAN13), "4006381333689");
    EXPECT_TRUE(shown.empty());
}
