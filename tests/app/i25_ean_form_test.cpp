// The Interleaved 2 of 5, EAN-13 and EAN-8 selectors and their drawers in
// the main window, driven through real widget events.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/support/decode.h"
#include "tests/support/form_fixture.h"

using testsupport::FormTest;
using testsupport::ShownMessage;

namespace {

QString notAnInteger(const QString& text) {
    return QStringLiteral("'%1' ist kein g\u00FCltiger Integerwert.").arg(text);
}

std::string decoded(const QImage& picture, ZXing::BarcodeFormat format) {
    const auto d = testsupport::decode(picture, format);
    return d.valid ? d.text : "(unreadable)";
}

}  // namespace

using InterleavedForm = FormTest;

TEST_F(InterleavedForm, SelectorDrawsTheDefaultDataAtBothRatios) {
    click(form->Interleaved);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(form->GroupBox1->isEnabled());
    EXPECT_EQ(form->Edit1->text(), "400638133368");
    EXPECT_EQ(picture().size(), QSize(119, 65));
    EXPECT_EQ(form->Image1->size(), QSize(119, 65));
    EXPECT_EQ(form->BarHeight, 50);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");

    click(form->Ratio12);
    click(form->RadioButton13);  // redraws without the text line
    EXPECT_EQ(picture().size(), QSize(94, 50));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");

    form->Faktor = 3;
    click(form->RadioButton9);
    EXPECT_EQ(picture().size(), QSize(2 + 3 * 92, 65));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");
}

TEST_F(InterleavedForm, OddDataGetsItsCheckDigitOnce) {
    type(form->Edit1, "1234567");
    click(form->Interleaved);
    EXPECT_EQ(form->Edit1->text(), "12345670");
    EXPECT_EQ(picture().width(), 2 + 9 + 4 * 18);
    const QImage first = picture();
    click(form->RadioButton13);
    click(form->RadioButton9);
    EXPECT_EQ(form->Edit1->text(), "12345670");
    EXPECT_EQ(picture(), first);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "12345670");
    // The completed data is what Code 39 draws next.
    click(form->C39);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::Code39), "12345670");
}

TEST_F(InterleavedForm, LetterInTheDataKeepsThePicture) {
    click(form->Interleaved);
    const QImage before = picture();
    const QSize window = form->frameGeometry().size();

    // Even length: checked before anything is drawn, the leftmost named.
    type(form->Edit1, "12A4B6");
    click(form->RadioButton13);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Error);
    EXPECT_EQ(shown[0].text, notAnInteger("A"));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->Image1->size(), before.size());
    EXPECT_EQ(form->frameGeometry().size(), window);
    EXPECT_EQ(form->Edit1->text(), "12A4B6");

    // Odd length: the check digit reads odd positions first, so "B" at
    // position 3 is named; nothing is appended.
    type(form->Edit1, "1AB");
    click(form->RadioButton9);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, ShownMessage::Error);
    EXPECT_EQ(shown[1].text, notAnInteger("B"));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->Edit1->text(), "1AB");
    EXPECT_TRUE(form->GroupBox1->isEnabled());
}

TEST_F(InterleavedForm, CheckDigitStaysWhenTheBarHeightIsNoInteger) {
    const QImage before = picture();
    type(form->Edit1, "12345");
    type(form->Edit2, "x5");
    click(form->Interleaved);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, notAnInteger("x5"));
    EXPECT_EQ(form->Edit1->text(), "123457");
    EXPECT_EQ(picture(), before);
}

TEST_F(InterleavedForm, EmptyDataDrawsStartAndStop) {
    type(form->Edit1, "");
    click(form->Interleaved);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(form->Edit1->text(), "");
    EXPECT_EQ(picture().size(), QSize(11, 65));
    EXPECT_EQ(testsupport::blackColumns(picture(), 0), "1,3,5-7,9");
}

using EanForm = FormTest;

TEST_F(EanForm, Ean13OfTheDefaultData) {
    click(form->E13);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    EXPECT_EQ(form->Edit1->text(), "4006381333689");
    EXPECT_EQ(picture().size(), QSize(115, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "10,12,56,58,102,104");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");
    EXPECT_EQ(form->BarX, 10 + 95);
    // EAN-13 leaves the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), form->E13);

    click(form->RadioButton13);
    EXPECT_EQ(picture().size(), QSize(97, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "1,3,47,49,93,95");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");

    form->Faktor = 3;
    click(form->RadioButton9);
    EXPECT_EQ(picture().size(), QSize(341, 60));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");
    click(form->RadioButton13);
    EXPECT_EQ(picture().size(), QSize(287, 60));
    EXPECT_EQ(form->Edit1->text(), "4006381333689");
}

TEST_F(EanForm, Ean13CorrectsAndCutsSilently) {
    type(form->Edit1, "4006381333680");
    click(form->E13);
    EXPECT_EQ(form->Edit1->text(), "4006381333689");
    type(form->Edit1, "012345678901XYZ");
    click(form->RadioButton13);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(form->Edit1->text(), "0123456789012");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "0123456789012");
}

TEST_F(EanForm, Ean13RefusalsKeepThePicture) {
    const QImage code39 = picture();
    type(form->Edit1, "12345678901");
    click(form->E13);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_EQ(shown[0].text, "Bitte 12 oder 13 Zahlen eingeben!!");
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(form->Edit1->text(), "12345678901");
    EXPECT_FALSE(form->GroupBox1->isEnabled());

    // A non-digit among the first twelve: named in conversion order, no
    // check digit; a longer text has been cut first and stays cut.
    type(form->Edit1, "1A34567890B2XY");
    click(form->RadioButton13);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, ShownMessage::Error);
    EXPECT_EQ(shown[1].text, notAnInteger("B"));
    EXPECT_EQ(form->Edit1->text(), "1A34567890B2");
    EXPECT_EQ(picture(), code39);

    // The check digit is appended before the bar height is read.
    type(form->Edit1, "400638133368");
    type(form->Edit2, "fuenfzig");
    click(form->RadioButton9);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, notAnInteger(QStringLiteral("fuenfzig")));
    EXPECT_EQ(form->Edit1->text(), "4006381333689");
    EXPECT_EQ(picture(), code39);
}

TEST_F(EanForm, Ean8OfTheDefaultDataThenEan13Warns) {
    click(form->E8);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    EXPECT_EQ(form->Edit1->text(), "40063812");
    EXPECT_EQ(picture().size(), QSize(69, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "1,3,33,35,65,67");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN8), "40063812");
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);

    const QImage ean8 = picture();
    click(form->E13);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_EQ(shown[0].text, "Bitte 12 oder 13 Zahlen eingeben!!");
    EXPECT_EQ(picture(), ean8);
    EXPECT_EQ(form->Edit1->text(), "40063812");

    // Switching the text line does not change an EAN-8 symbol's width.
    click(form->E8);
    click(form->RadioButton13);
    EXPECT_EQ(picture().size(), QSize(69, 50));
    form->Faktor = 3;
    click(form->RadioButton9);
    EXPECT_EQ(picture().size(), QSize(203, 60));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN8), "40063812");
}

TEST_F(EanForm, Ean8RefusalsLeaveTheFocus) {
    const QImage code39 = picture();
    type(form->Edit1, "123456");
    click(form->E8);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_EQ(shown[0].text, "Bitte 7 oder 8 Zahlen eingeben!!");
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(form->Edit1->text(), "123456");
    EXPECT_EQ(QApplication::focusWidget(), form->E8);

    type(form->Edit1, "1A3456B9");
    click(form->RadioButton13);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, notAnInteger("B"));
    EXPECT_EQ(form->Edit1->text(), "1A3456B");
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(QApplication::focusWidget(), form->RadioButton13);

    // A wrong check digit is corrected without a word.
    type(form->Edit1, "40063819");
    click(form->RadioButton9);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(form->Edit1->text(), "40063812");
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
}

TEST_F(EanForm, RatioBoxFollowsTheSymbology) {
    click(form->E13);
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    click(form->Interleaved);
    EXPECT_TRUE(form->GroupBox1->isEnabled());
    click(form->E8);
    EXPECT_FALSE(form->GroupBox1->isEnabled());
    click(form->C39);
    EXPECT_TRUE(form->GroupBox1->isEnabled());
    EXPECT_TRUE(shown.empty());
}
