// The redraw rules of the option controls with Interleaved 2 of 5, EAN-13
// and Code 128 selected: which drawer each control calls, seen in the
// pictures those drawers paint.

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "tests/support/decode.h"
#include "tests/support/form_fixture.h"

using testsupport::blackColumns;
using testsupport::FormTest;

namespace {

class OptionsSymbologyTest : public FormTest {
protected:
    void press(QToolButton* arrow) { QTest::mouseClick(arrow, Qt::LeftButton); }
    std::string decoded(ZXing::BarcodeFormat format) const {
        const auto d = testsupport::decode(picture(), format);
        return d.valid ? d.text : "(unreadable)";
    }
};

}  // namespace

// EAN-13 with the digits on: 95 modules plus a margin of QuietZone +
// 9 x Faktor on each side; Faktor 2 and 3 add 5 and 10 rows.
TEST_F(OptionsSymbologyTest, FactorButtonsRedrawEan13) {
    click(form->E13);
    ASSERT_EQ(form->Edit1->text(), "4006381333689");
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    struct Case { QRadioButton* button; int faktor; QSize size; const char* startGuard; };
    const Case cases[] = {
        {form->RadioButton2, 2, {95 * 2 + 2 * 19, 55}, "19-20,23-24,"},
        {form->RadioButton3, 3, {95 * 3 + 2 * 28, 60}, "28-30,34-36,"},
        {form->RadioButton1, 1, {95 + 2 * 10, 50}, "10,12,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faktor);
        click(c.button);
        EXPECT_EQ(form->Faktor, c.faktor);
        EXPECT_EQ(picture().size(), c.size);
        EXPECT_EQ(blackColumns(picture(), 0).substr(0, std::string(c.startGuard).size()), c.startGuard);
        EXPECT_EQ(decoded(ZXing::BarcodeFormat::EAN13), "4006381333689");
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSymbologyTest, RatioButtonsRedrawInterleaved) {
    click(form->Interleaved);
    ASSERT_EQ(picture().size(), QSize(119, 65));
    click(form->Ratio12);
    EXPECT_EQ(picture().size(), QSize(94, 65));
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 4), "1,3,");
    EXPECT_EQ(decoded(ZXing::BarcodeFormat::ITF), "400638133368");
    click(form->Ratio13);
    EXPECT_EQ(picture().size(), QSize(119, 65));
    EXPECT_EQ(decoded(ZXing::BarcodeFormat::ITF), "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSymbologyTest, RatioButtonsCannotBeUsedWhileEanIsShown) {
    click(form->E13);
    ASSERT_FALSE(form->GroupBox1->isEnabled());
    const QImage before = picture();
    QTest::mouseClick(form->Ratio12, Qt::LeftButton);
    EXPECT_TRUE(form->Ratio13->isChecked());
    EXPECT_EQ(picture(), before);
}

TEST_F(OptionsSymbologyTest, TextSizeRedrawsInterleavedAndCode128ButNotEan13) {
    click(form->Interleaved);
    press(form->UpDown1->upButton());
    EXPECT_EQ(form->TextSize, 9);
    EXPECT_EQ(picture().size(), QSize(119, 50 + 9 + 7));

    check(form->C128B);
    press(form->UpDown1->upButton());
    EXPECT_EQ(form->TextSize, 10);
    EXPECT_EQ(picture().height(), 50 + 10 + 7);
    EXPECT_FALSE(form->GroupBox1->isEnabled());

    click(form->E13);
    const QImage ean = picture();
    ASSERT_EQ(ean.size(), QSize(115, 50));
    press(form->UpDown1->upButton());
    EXPECT_EQ(form->TextSize, 11);
    EXPECT_EQ(picture(), ean);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSymbologyTest, QuietZoneAndEnterRedrawEan13) {
    click(form->E13);
    press(form->UpDown2->upButton());
    EXPECT_EQ(form->Edit3->text(), "2");
    EXPECT_EQ(picture().size(), QSize(95 + 2 * 11, 50));
    EXPECT_EQ(blackColumns(picture(), 0).substr(0, 6), "11,13,");
    type(form->Edit2, "800", true);
    EXPECT_EQ(form->Edit2->text(), "500");
    EXPECT_EQ(picture().size(), QSize(95 + 2 * 11, 500));
    EXPECT_EQ(decoded(ZXing::BarcodeFormat::EAN13), "4006381333689");
    EXPECT_TRUE(shown.empty());
}
