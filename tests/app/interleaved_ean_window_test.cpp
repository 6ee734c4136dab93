// The Interleaved 2 of 5, EAN-13 and EAN-8 selectors and their drawings in
// the main window, driven through real widget events.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;
using testsupport::ShownMessage;
using testsupport::notAnIntegerBox;

namespace {

std::string decoded(const QImage& picture, ZXing::BarcodeFormat format) {
    const auto d = testsupport::decode(picture, format);
    return d.valid ? d.text : "(unreadable)";
}

}  // namespace

using InterleavedWindow = WindowTest;

TEST_F(InterleavedWindow, SelectorDrawsTheDefaultDataAtBothRatios) {
    click(window->interleavedButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(window->ratioBox->isEnabled());
    EXPECT_EQ(window->dataEdit->text(), "400638133368");
    EXPECT_EQ(picture().size(), QSize(119, 65));
    EXPECT_EQ(window->pictureView->size(), QSize(119, 65));
    EXPECT_EQ(window->barHeight, 50);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");

    click(window->ratio12Button);
    click(window->textOffButton);  // redraws without the text line
    EXPECT_EQ(picture().size(), QSize(94, 50));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");

    window->factor = 3;
    click(window->textOnButton);
    EXPECT_EQ(picture().size(), QSize(2 + 3 * 92, 65));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");
}

TEST_F(InterleavedWindow, OddDataGetsItsCheckDigitOnce) {
    type(window->dataEdit, "1234567");
    click(window->interleavedButton);
    EXPECT_EQ(window->dataEdit->text(), "12345670");
    EXPECT_EQ(picture().width(), 2 + 9 + 4 * 18);
    const QImage first = picture();
    click(window->textOffButton);
    click(window->textOnButton);
    EXPECT_EQ(window->dataEdit->text(), "12345670");
    EXPECT_EQ(picture(), first);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "12345670");
    // The completed data is what Code 39 draws next.
    click(window->code39Button);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::Code39), "12345670");
}

TEST_F(InterleavedWindow, LetterInTheDataKeepsThePicture) {
    click(window->interleavedButton);
    const QSize sizeBefore = window->frameGeometry().size();

    // Even length: checked before anything is drawn, the leftmost named.
    // The picture on show is the typing's last drawable text, "12".
    type(window->dataEdit, "12A4B6");
    QImage before = picture();
    click(window->textOffButton);
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, notAnIntegerBox("A")));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->pictureView->size(), before.size());
    EXPECT_EQ(window->frameGeometry().size(), sizeBefore);
    EXPECT_EQ(window->dataEdit->text(), "12A4B6");

    // Odd length: the check digit reads odd positions first, so "B" at
    // position 3 is named; nothing is appended.
    type(window->dataEdit, "1AB");
    before = picture();
    click(window->textOnButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, ShownMessage::Error);
    EXPECT_EQ(shown[1].text, notAnIntegerBox("B"));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->dataEdit->text(), "1AB");
    EXPECT_TRUE(window->ratioBox->isEnabled());
}

TEST_F(InterleavedWindow, CheckDigitStaysWhenTheBarHeightIsNoInteger) {
    type(window->dataEdit, "12345");
    const QImage before = picture();
    type(window->barHeightEdit, "x5");
    click(window->interleavedButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, notAnIntegerBox("x5"));
    EXPECT_EQ(window->dataEdit->text(), "123457");
    EXPECT_EQ(picture(), before);
}

TEST_F(InterleavedWindow, EmptyDataDrawsStartAndStop) {
    type(window->dataEdit, "");
    click(window->interleavedButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(window->dataEdit->text(), "");
    EXPECT_EQ(picture().size(), QSize(11, 65));
    EXPECT_EQ(testsupport::blackColumns(picture(), 0), "1,3,5-7,9");
}

using EanWindow = WindowTest;

TEST_F(EanWindow, Ean13OfTheDefaultData) {
    click(window->ean13Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(window->ratioBox->isEnabled());
    EXPECT_EQ(window->dataEdit->text(), "4006381333689");
    EXPECT_EQ(picture().size(), QSize(115, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "10,12,56,58,102,104");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");
    // EAN-13 leaves the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), window->ean13Button);

    click(window->textOffButton);
    EXPECT_EQ(picture().size(), QSize(97, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "1,3,47,49,93,95");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");

    window->factor = 3;
    click(window->textOnButton);
    EXPECT_EQ(picture().size(), QSize(341, 60));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");
    click(window->textOffButton);
    EXPECT_EQ(picture().size(), QSize(287, 60));
    EXPECT_EQ(window->dataEdit->text(), "4006381333689");
}

TEST_F(EanWindow, Ean13CorrectsAndCutsSilently) {
    type(window->dataEdit, "4006381333680");
    click(window->ean13Button);
    EXPECT_EQ(window->dataEdit->text(), "4006381333689");
    type(window->dataEdit, "012345678901XYZ");
    click(window->textOffButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(window->dataEdit->text(), "0123456789012");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "0123456789012");
}

TEST_F(EanWindow, Ean13RefusalsKeepThePicture) {
    type(window->dataEdit, "12345678901");
    QImage code39 = picture();  // the typed text in Code 39, drawn as it stands
    click(window->ean13Button);
    ASSERT_TRUE(onlyMessage(ShownMessage::Warning, "Bitte 12 oder 13 Zahlen eingeben!!"));
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(window->dataEdit->text(), "12345678901");
    EXPECT_FALSE(window->ratioBox->isEnabled());

    // A non-digit among the first twelve: named in conversion order, no
    // check digit; a longer text has been cut first and stays cut.
    type(window->dataEdit, "1A34567890B2XY");
    code39 = picture();
    click(window->textOffButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, ShownMessage::Error);
    EXPECT_EQ(shown[1].text, notAnIntegerBox("B"));
    EXPECT_EQ(window->dataEdit->text(), "1A34567890B2");
    EXPECT_EQ(picture(), code39);

    // The check digit is appended before the bar height is read.
    type(window->dataEdit, "400638133368");
    code39 = picture();
    type(window->barHeightEdit, "fuenfzig");
    click(window->textOnButton);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, notAnIntegerBox(QStringLiteral("fuenfzig")));
    EXPECT_EQ(window->dataEdit->text(), "4006381333689");
    EXPECT_EQ(picture(), code39);
}

TEST_F(EanWindow, Ean8OfTheDefaultDataThenEan13Warns) {
    click(window->ean8Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(window->ratioBox->isEnabled());
    EXPECT_EQ(window->dataEdit->text(), "40063812");
    EXPECT_EQ(picture().size(), QSize(69, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "1,3,33,35,65,67");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN8), "40063812");
    EXPECT_EQ(QApplication::focusWidget(), window->dataEdit);

    const QImage ean8 = picture();
    click(window->ean13Button);
    ASSERT_TRUE(onlyMessage(ShownMessage::Warning, "Bitte 12 oder 13 Zahlen eingeben!!"));
    EXPECT_EQ(picture(), ean8);
    EXPECT_EQ(window->dataEdit->text(), "40063812");

    // Switching the text line does not change an EAN-8 symbol's width.
    click(window->ean8Button);
    click(window->textOffButton);
    EXPECT_EQ(picture().size(), QSize(69, 50));
    window->factor = 3;
    click(window->textOnButton);
    EXPECT_EQ(picture().size(), QSize(203, 60));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN8), "40063812");
}

TEST_F(EanWindow, Ean8RefusalsLeaveTheFocus) {
    type(window->dataEdit, "123456");
    QImage code39 = picture();  // the typed text in Code 39, drawn as it stands
    click(window->ean8Button);
    ASSERT_TRUE(onlyMessage(ShownMessage::Warning, "Bitte 7 oder 8 Zahlen eingeben!!"));
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(window->dataEdit->text(), "123456");
    EXPECT_EQ(QApplication::focusWidget(), window->ean8Button);

    type(window->dataEdit, "1A3456B9");
    code39 = picture();
    click(window->textOffButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text, notAnIntegerBox("B"));
    EXPECT_EQ(window->dataEdit->text(), "1A3456B");
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(QApplication::focusWidget(), window->textOffButton);

    // A wrong check digit is corrected without a word.
    type(window->dataEdit, "40063819");
    click(window->textOnButton);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_EQ(window->dataEdit->text(), "40063812");
    EXPECT_EQ(QApplication::focusWidget(), window->dataEdit);
}

TEST_F(EanWindow, RatioBoxFollowsTheSymbology) {
    click(window->ean13Button);
    EXPECT_FALSE(window->ratioBox->isEnabled());
    click(window->interleavedButton);
    EXPECT_TRUE(window->ratioBox->isEnabled());
    click(window->ean8Button);
    EXPECT_FALSE(window->ratioBox->isEnabled());
    click(window->code39Button);
    EXPECT_TRUE(window->ratioBox->isEnabled());
    EXPECT_TRUE(shown.empty());
}
