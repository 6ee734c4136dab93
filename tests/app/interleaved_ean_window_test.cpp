// The Interleaved 2 of 5, EAN-13 and EAN-8 selectors and their drawings in
// the main window, driven through real widget events.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/status_line.h"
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
    click(ui.interleavedButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.ratioBox->isEnabled());
    EXPECT_EQ(ui.dataEdit->text(), "400638133368");
    EXPECT_EQ(picture().size(), QSize(119, 65));
    EXPECT_EQ(ui.pictureView->size(), QSize(119, 65));
    EXPECT_EQ(window->settings().barHeight, 50);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");

    click(ui.ratio12Button);
    click(ui.textOffButton);  // redraws without the text line
    EXPECT_EQ(picture().size(), QSize(94, 50));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");

    click(ui.factor3Button);
    click(ui.textOnButton);
    EXPECT_EQ(picture().size(), QSize(2 + 3 * 92, 65));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "400638133368");
}

TEST_F(InterleavedWindow, OddDataGetsItsCheckDigitOnce) {
    type(ui.dataEdit, "1234567");
    // The switch draws the check digit and leaves the field as typed.
    click(ui.interleavedButton);
    EXPECT_EQ(ui.dataEdit->text(), "1234567");
    EXPECT_EQ(picture().width(), 2 + 9 + 4 * 18);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "12345670");
    const QImage first = picture();
    // A setting draws as Enter does, writing the check digit into the field.
    click(ui.textOffButton);
    EXPECT_EQ(ui.dataEdit->text(), "12345670");
    click(ui.textOnButton);
    EXPECT_EQ(ui.dataEdit->text(), "12345670");
    EXPECT_EQ(picture(), first);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "12345670");
    // The completed data is what Code 39 draws next.
    click(ui.code39Button);
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::Code39), "12345670");
}

TEST_F(InterleavedWindow, LetterInTheDataKeepsThePicture) {
    click(ui.interleavedButton);
    const QSize sizeBefore = window->frameGeometry().size();

    // Even length: checked before anything is drawn, the leftmost named.
    // The picture on show is the typing's last drawable text, "12".
    type(ui.dataEdit, "12A4B6");
    QImage before = picture();
    click(ui.textOffButton);
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, notAnIntegerBox("A")));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(ui.pictureView->size(), before.size());
    EXPECT_EQ(window->frameGeometry().size(), sizeBefore);
    EXPECT_EQ(ui.dataEdit->text(), "12A4B6");

    // Odd length: the check digit reads odd positions first, so "B" at
    // position 3 is named; nothing is appended.
    type(ui.dataEdit, "1AB");
    before = picture();
    click(ui.textOnButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, ShownMessage::Error);
    EXPECT_EQ(shown[1].text, notAnIntegerBox("B"));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(ui.dataEdit->text(), "1AB");
    EXPECT_TRUE(ui.ratioBox->isEnabled());
}

TEST_F(InterleavedWindow, CheckDigitStaysWhenTheBarHeightIsNoInteger) {
    type(ui.dataEdit, "12345");
    type(ui.barHeightEdit, "x5");
    // The switch draws with the bar height on show, as typing does; the
    // typed one waits for Enter.
    click(ui.interleavedButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), "12345");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::ITF), "123457");
    EXPECT_TRUE(ui.statusLine->text().endsWith(tarvel::StatusLine::kInputPending))
        << ui.statusLine->text().toStdString();
    const QImage before = picture();
    click(ui.textOffButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, notAnIntegerBox("x5"));
    EXPECT_EQ(ui.dataEdit->text(), "123457");
    EXPECT_EQ(picture(), before);
}

TEST_F(InterleavedWindow, EmptyDataDrawsStartAndStop) {
    type(ui.dataEdit, "");
    // An empty field is the start of new data: the switch waits for it.
    click(ui.interleavedButton);
    EXPECT_TRUE(ui.statusLine->text().endsWith(QStringLiteral(" – Nicht gezeichnet: keine Daten")))
        << ui.statusLine->text().toStdString();
    // Enter draws start and stop.
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), "");
    EXPECT_EQ(picture().size(), QSize(11, 65));
    EXPECT_EQ(testsupport::blackColumns(picture(), 0), "1,3,5-7,9");
}

using EanWindow = WindowTest;

TEST_F(EanWindow, Ean13OfTheDefaultData) {
    click(ui.ean13Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(ui.ratioBox->isEnabled());
    // Drawn with its check digit, which stays out of the field.
    EXPECT_EQ(ui.dataEdit->text(), "400638133368");
    EXPECT_EQ(picture().size(), QSize(115, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "10,12,56,58,102,104");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");
    // EAN-13 leaves the focus where it was.
    EXPECT_EQ(QApplication::focusWidget(), ui.ean13Button);

    click(ui.textOffButton);
    EXPECT_EQ(picture().size(), QSize(97, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "1,3,47,49,93,95");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");

    click(ui.factor3Button);
    click(ui.textOnButton);
    EXPECT_EQ(picture().size(), QSize(341, 60));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "4006381333689");
    click(ui.textOffButton);
    EXPECT_EQ(picture().size(), QSize(287, 60));
    EXPECT_EQ(ui.dataEdit->text(), "4006381333689");
}

TEST_F(EanWindow, Ean13CorrectsAndCutsSilently) {
    type(ui.dataEdit, "4006381333680");
    // The switch names the wrong check digit; Enter corrects it without a word.
    click(ui.ean13Button);
    EXPECT_EQ(ui.dataEdit->text(), "4006381333680");
    EXPECT_FALSE(ui.pictureView->isCurrent());
    EXPECT_TRUE(
        ui.statusLine->text().endsWith(QString::fromUtf8(" – Nicht gezeichnet: Prüfziffer 0 falsch, richtig wäre 9")))
        << ui.statusLine->text().toStdString();
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    EXPECT_EQ(ui.dataEdit->text(), "4006381333689");
    type(ui.dataEdit, "012345678901XYZ");
    click(ui.textOffButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), "0123456789012");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN13), "0123456789012");
}

TEST_F(EanWindow, Ean13RefusalsKeepThePicture) {
    type(ui.dataEdit, "12345678901");
    QImage code39 = picture();  // the typed text in Code 39, drawn as it stands
    // The switch says what is missing; Enter says it in its box.
    click(ui.ean13Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.statusLine->text().endsWith(QStringLiteral(" – Nicht gezeichnet: EAN 13: noch 1 Ziffer")))
        << ui.statusLine->text().toStdString();
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    ASSERT_TRUE(onlyMessage(ShownMessage::Warning, "Bitte 12 oder 13 Zahlen eingeben!!"));
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(ui.dataEdit->text(), "12345678901");
    EXPECT_FALSE(ui.ratioBox->isEnabled());

    // A non-digit among the first twelve: named in conversion order, no
    // check digit; a longer text has been cut first and stays cut.
    type(ui.dataEdit, "1A34567890B2XY");
    code39 = picture();
    click(ui.textOffButton);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].kind, ShownMessage::Error);
    EXPECT_EQ(shown[1].text, notAnIntegerBox("B"));
    EXPECT_EQ(ui.dataEdit->text(), "1A34567890B2");
    EXPECT_EQ(picture(), code39);

    // The check digit is appended before the bar height is read.
    type(ui.dataEdit, "400638133368");
    code39 = picture();
    type(ui.barHeightEdit, "fuenfzig");
    click(ui.textOnButton);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].text, notAnIntegerBox(QStringLiteral("fuenfzig")));
    EXPECT_EQ(ui.dataEdit->text(), "4006381333689");
    EXPECT_EQ(picture(), code39);
}

TEST_F(EanWindow, Ean8OfTheDefaultDataThenEan13Warns) {
    // Twelve digits are too many for an EAN-8: the switch keeps them, Enter cuts.
    click(ui.ean8Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(ui.ratioBox->isEnabled());
    EXPECT_EQ(ui.dataEdit->text(), "400638133368");
    EXPECT_FALSE(ui.pictureView->isCurrent());
    EXPECT_TRUE(
        ui.statusLine->text().endsWith(QStringLiteral(" – Nicht gezeichnet: EAN-8 hat 8 Ziffern, hier sind es 12")))
        << ui.statusLine->text().toStdString();
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), "40063812");
    EXPECT_EQ(picture().size(), QSize(69, 50));
    EXPECT_EQ(testsupport::blackColumns(picture(), 37), "1,3,33,35,65,67");
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN8), "40063812");

    const QImage ean8 = picture();
    click(ui.ean13Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.statusLine->text().endsWith(QStringLiteral(" – Nicht gezeichnet: EAN 13: noch 4 Ziffern")))
        << ui.statusLine->text().toStdString();
    EXPECT_EQ(picture(), ean8);
    EXPECT_EQ(ui.dataEdit->text(), "40063812");

    // Back to EAN 8: drawn at once, and the user goes on typing.
    click(ui.ean8Button);
    EXPECT_TRUE(ui.pictureView->isCurrent());
    EXPECT_EQ(picture(), ean8);
    EXPECT_EQ(QApplication::focusWidget(), ui.dataEdit);
    // Switching the text line does not change an EAN-8 symbol's width.
    click(ui.textOffButton);
    EXPECT_EQ(picture().size(), QSize(69, 50));
    click(ui.factor3Button);
    click(ui.textOnButton);
    EXPECT_EQ(picture().size(), QSize(203, 60));
    EXPECT_EQ(decoded(picture(), ZXing::BarcodeFormat::EAN8), "40063812");
}

TEST_F(EanWindow, Ean8RefusalsLeaveTheFocus) {
    type(ui.dataEdit, "123456");
    QImage code39 = picture();  // the typed text in Code 39, drawn as it stands
    click(ui.ean8Button);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.statusLine->text().endsWith(QStringLiteral(" – Nicht gezeichnet: EAN 8: noch 1 Ziffer")))
        << ui.statusLine->text().toStdString();
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(ui.dataEdit->text(), "123456");
    EXPECT_EQ(QApplication::focusWidget(), ui.ean8Button);

    type(ui.dataEdit, "1A3456B9");
    code39 = picture();
    click(ui.textOffButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, notAnIntegerBox("B"));
    EXPECT_EQ(ui.dataEdit->text(), "1A3456B");
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(QApplication::focusWidget(), ui.textOffButton);

    // A wrong check digit is corrected without a word.
    type(ui.dataEdit, "40063819");
    click(ui.textOnButton);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(ui.dataEdit->text(), "40063812");
    EXPECT_EQ(QApplication::focusWidget(), ui.dataEdit);
}

TEST_F(EanWindow, RatioBoxFollowsTheSymbology) {
    click(ui.ean13Button);
    EXPECT_FALSE(ui.ratioBox->isEnabled());
    click(ui.interleavedButton);
    EXPECT_TRUE(ui.ratioBox->isEnabled());
    click(ui.ean8Button);
    EXPECT_FALSE(ui.ratioBox->isEnabled());
    click(ui.code39Button);
    EXPECT_TRUE(ui.ratioBox->isEnabled());
    EXPECT_TRUE(shown.empty());
}
