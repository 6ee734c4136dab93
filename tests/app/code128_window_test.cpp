// The four hidden Code 128 selectors, checked from code, and how the window
// keeps its data field, pairs and picture when an input is refused.

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <vector>

#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;
using testsupport::ShownMessage;

namespace {

// Types any text, also characters without a key of their own on a US
// keyboard, as key events carrying the text.
void typeAny(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

testsupport::Decoded decoded(const QImage& picture) {
    return testsupport::decode(picture, ZXing::BarcodeFormat::Code128);
}

}  // namespace

TEST_F(WindowTest, EachCode128SelectorDrawsItsVariant) {
    struct Case { QRadioButton* button; int width; const char* id; };
    const Case cases[] = {
        {ui.code128AButton, 169, "]C0"},
        {ui.code128BButton, 169, "]C0"},
        {ui.code128CButton, 103, "]C0"},
        {ui.code128GS1Button, 180, "]C1"},
    };
    for (const Case& c : cases) {
        click(ui.code39Button);  // enables the ratio box again
        ASSERT_TRUE(ui.ratioBox->isEnabled());
        check(c.button);
        const std::string name = c.button->objectName().toStdString();
        EXPECT_FALSE(c.button->isVisible()) << name;
        EXPECT_EQ(picture().size(), QSize(c.width, 65)) << name;
        EXPECT_EQ(ui.pictureView->size(), QSize(c.width, 65)) << name;
        EXPECT_FALSE(ui.ratioBox->isEnabled()) << name;
        EXPECT_EQ(ui.dataEdit->text(), "400638133368") << name;
        const auto d = decoded(picture());
        EXPECT_EQ(d.text, "400638133368") << name;
        EXPECT_EQ(d.symbologyId, c.id) << name;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(WindowTest, Code128FollowsFactorQuietZoneAndTextLine) {
    click(ui.factor3Button);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(ui.quietZoneStepper->upButton(), Qt::LeftButton);
    ASSERT_EQ(window->settings().factor, 3);
    ASSERT_EQ(window->settings().quietZone, 4);
    check(ui.code128GS1Button);
    EXPECT_EQ(picture().size(), QSize(8 + 3 * 178, 65));
    EXPECT_EQ(testsupport::blackColumns(picture(), 0).substr(0, 4), "4-9,");
    EXPECT_EQ(decoded(picture()).symbologyId, "]C1");
    click(ui.textOffButton);
    EXPECT_EQ(picture().size(), QSize(8 + 3 * 178, 50));
    EXPECT_EQ(decoded(picture()).text, "400638133368");
}

TEST_F(WindowTest, SubsetCCompletesAnOddDigitCountInTheField) {
    type(ui.dataEdit, "123");
    // Switching leaves the field as typed: the 0 waits for Enter.
    check(ui.code128CButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), "123");
    EXPECT_FALSE(ui.pictureView->isCurrent());
    EXPECT_TRUE(ui.statusLine->text().endsWith(
        QString::fromUtf8(" – Nicht gezeichnet: ungerade Ziffernzahl für Code 128 C (eine 0 würde ergänzt)")))
        << ui.statusLine->text().toStdString();
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    EXPECT_EQ(ui.dataEdit->text(), "1230");
    EXPECT_EQ(picture().width(), 2 + 11 * 2 + 35);
    EXPECT_EQ(decoded(picture()).text, "1230");
    // Other subsets start from the completed text.
    check(ui.code128BButton);
    EXPECT_EQ(ui.dataEdit->text(), "1230");
    EXPECT_EQ(picture().width(), 2 + 11 * 4 + 35);
    EXPECT_TRUE(shown.empty());
}

TEST_F(WindowTest, SubsetCRefusesANonDigitAndKeepsEverything) {
    check(ui.code128CButton);
    const QImage before = picture();

    type(ui.dataEdit, "1a2");
    click(ui.textOffButton);  // redraws subset C
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201Ea\u201C"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("Code 128 C"));
    EXPECT_EQ(ui.dataEdit->text(), "1a2");  // neither emptied nor completed
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(ui.ratioBox->isEnabled());

    // Once the field holds digits again, the drawing uses the new pairs.
    type(ui.dataEdit, "12");
    click(ui.textOnButton);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(picture().size(), QSize(2 + 11 + 35, 65));
    EXPECT_EQ(decoded(picture()).text, "12");
}

TEST_F(WindowTest, SelectingSubsetCWithLettersKeepsTheEarlierPicture) {
    type(ui.dataEdit, "AB");
    const QImage code39 = picture();  // the typed text, drawn as it stands
    check(ui.code128CButton);
    // No box: the status line names the letter.
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.statusLine->text().contains(QString::fromUtf8("Nicht gezeichnet: Das Zeichen \u201EA\u201C")))
        << ui.statusLine->text().toStdString();
    EXPECT_EQ(picture(), code39);
    EXPECT_FALSE(ui.pictureView->isCurrent());
    EXPECT_EQ(ui.dataEdit->text(), "AB");
    // Enter keeps its box.
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201EA\u201C")));
}

TEST_F(WindowTest, Code128RefusesCharactersOutsideTheSubset) {
    check(ui.code128BButton);
    struct Case { QRadioButton* button; const char* data; const char* named; };
    const Case cases[] = {
        {ui.code128BButton, "Gr\u00FC\u00DFe", "\u201E\u00FC\u201C kann in Code 128 B"},
        {ui.code128AButton, "Gross", "\u201Er\u201C kann in Code 128 A"},
        {ui.code128GS1Button, "01\u20AC", "\u201E\u20AC\u201C kann in Code 128 EAN"},
    };
    for (const Case& c : cases) {
        shown.clear();
        typeAny(ui.dataEdit, QString::fromUtf8(c.data));
        // The picture on show follows the typing as far as it can be drawn.
        const QImage before = picture();
        // A switch names the character in the status line, a setting in its box.
        if (!c.button->isChecked()) {
            check(c.button);
            EXPECT_TRUE(shown.empty()) << c.data;
            EXPECT_TRUE(ui.statusLine->text().contains(QString::fromUtf8(c.named)))
                << ui.statusLine->text().toStdString();
        }
        click(ui.textOnButton->isChecked() ? ui.textOffButton : ui.textOnButton);
        ASSERT_EQ(shown.size(), 1u) << c.data;
        EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.named))) << shown[0].text.toStdString();
        EXPECT_EQ(ui.dataEdit->text(), QString::fromUtf8(c.data));
        EXPECT_EQ(picture(), before);
    }
}

TEST_F(WindowTest, Code128BarHeightThatIsNoIntegerShowsTheErrorBox) {
    check(ui.code128BButton);
    type(ui.dataEdit, "123");
    const QImage before = picture();
    type(ui.barHeightEdit, "5O");
    // The switch leaves the typed bar height for Enter, as typing does.
    check(ui.code128CButton);
    EXPECT_TRUE(shown.empty());
    click(ui.textOffButton);
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, testsupport::notAnIntegerBox("5O")));
    EXPECT_EQ(picture(), before);
    // The preparation before reading the bar height has taken effect.
    EXPECT_EQ(ui.dataEdit->text(), "1230");
    EXPECT_FALSE(ui.ratioBox->isEnabled());
}
