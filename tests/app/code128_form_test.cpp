// The four hidden Code 128 selectors, checked from code, and how the window
// keeps its data field, pairs and picture when an input is refused.

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <vector>

#include "tests/support/decode.h"
#include "tests/support/form_fixture.h"

using testsupport::FormTest;
using testsupport::ShownMessage;

namespace {

// Drives the form's hidden Code 128 selectors and compares three results of each drawing: the
// symbol values left in the form, the picture's size, and the data a decoder reads back from it.
// The form keeps each symbol value as a character 32 higher, so values() takes 32 off again: the
// check value 74 is stored as character 106. Refused input is tested by comparing state saved
// beforehand with the state afterwards.
std::vector<int> values(const tarvel::Text& text) {
    std::vector<int> out;
    for (char32_t c : text) out.push_back(static_cast<int>(c) - 32);
    return out;
}

// Types any text, also characters without a key of their own on a US
// keyboard, as key events carrying the text.
void typeAny(QLineEdit* edit, const QString& text) {
    // Backspace deletes the selection, so the new text replaces the old. Each QChar is sent as one
    // key event, which suits characters of a single UTF-16 unit, as used here.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

testsupport::Decoded decoded(const QImage& picture) {
    return testsupport::decode(picture, ZXing::BarcodeFormat::Code128);
}

}  // namespace

// Widths are 2 quiet columns, 11 per symbol and 35 for start, check and stop. Twelve digits in A
// or B give 2 + 132 + 35 = 169, six pairs in C give 103, and the leading FNC1 of the EAN variant
// adds 11 to make 180.
TEST_F(FormTest, EachCode128SelectorDrawsItsVariant) {
    struct Case { QRadioButton* button; int width; int check; const char* id; };
    const Case cases[] = {
        {form->C128A, 169, 44, "]C0"},
        {form->C128B, 169, 45, "]C0"},
        {form->C128C, 103, 72, "]C0"},
        {form->C128ean, 180, 75, "]C1"},
    };
    for (const Case& c : cases) {
        click(form->C39);  // enables the ratio box again
        ASSERT_TRUE(form->GroupBox1->isEnabled());
        check(c.button);
        const std::string name = c.button->objectName().toStdString();
        EXPECT_FALSE(c.button->isVisible()) << name;
        EXPECT_EQ(picture().size(), QSize(c.width, 65)) << name;
        EXPECT_EQ(form->Image1->size(), QSize(c.width, 65)) << name;
        EXPECT_FALSE(form->GroupBox1->isEnabled()) << name;
        EXPECT_EQ(form->Edit1->text(), "400638133368") << name;
        ASSERT_FALSE(form->C128Text.empty());
        // The check symbol comes last in the text. For subset C: 105 + 1*40 + 2*6 + 3*38 + 4*13 +
        // 5*33 + 6*68 = 896, and 896 mod 103 = 72.
        EXPECT_EQ(static_cast<int>(form->C128Text.back()) - 32, c.check) << name;
        EXPECT_EQ(form->BarX, c.width - 1) << name;
        const auto d = decoded(picture());
        EXPECT_EQ(d.text, "400638133368") << name;
        EXPECT_EQ(d.symbologyId, c.id) << name;
    }
    // The pairs date from the subset C pass; the EAN pass after it has left them alone.
    EXPECT_EQ(values(form->C128Pairs), (std::vector<int>{40, 6, 38, 13, 33, 68}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(FormTest, Code128FollowsFactorQuietZoneAndTextLine) {
    // Both are set before the selector is checked, because checking it draws.
    form->Faktor = 3;
    form->QuietZone = 4;
    check(form->C128ean);
    // The factor widens the 178 modules but not the quiet zone, which stays 4 columns on each
    // side.
    EXPECT_EQ(picture().size(), QSize(8 + 3 * 178, 65));
    // The start symbol's first bar is 2 modules wide, so at factor 3 it covers 6 columns, 4 to 9.
    EXPECT_EQ(testsupport::blackColumns(picture(), 0).substr(0, 4), "4-9,");
    EXPECT_EQ(decoded(picture()).symbologyId, "]C1");
    click(form->RadioButton13);
    EXPECT_EQ(picture().size(), QSize(8 + 3 * 178, 50));
    EXPECT_EQ(decoded(picture()).text, "400638133368");
}

TEST_F(FormTest, SubsetCCompletesAnOddDigitCountInTheField) {
    type(form->Edit1, "123");
    check(form->C128C);
    EXPECT_EQ(form->Edit1->text(), "1230");
    EXPECT_EQ(values(form->C128Pairs), (std::vector<int>{12, 30}));
    // The check value is (105 + 1*12 + 2*30) mod 103 = 74.
    EXPECT_EQ(values(form->C128Text), (std::vector<int>{12, 30, 74}));
    EXPECT_EQ(picture().width(), 2 + 11 * 2 + 35);
    EXPECT_EQ(decoded(picture()).text, "1230");
    // Other subsets start from the completed text.
    check(form->C128B);
    EXPECT_EQ(form->Edit1->text(), "1230");
    EXPECT_EQ(picture().width(), 2 + 11 * 4 + 35);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FormTest, SubsetCRefusesANonDigitAndKeepsEverything) {
    check(form->C128C);
    const QImage before = picture();
    // Copies, so that a later change in the form would show up in the comparison.
    const tarvel::Text pairs = form->C128Pairs;
    const tarvel::Text symbolText = form->C128Text;

    type(form->Edit1, "1a2");
    click(form->RadioButton13);  // redraws subset C
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201Ea\u201C"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains("Code 128 C"));
    EXPECT_EQ(form->Edit1->text(), "1a2");  // neither emptied nor completed
    EXPECT_EQ(form->C128Pairs, pairs);
    EXPECT_EQ(form->C128Text, symbolText);
    // A redraw without the text line would be 50 high instead of 65, so equality proves that
    // nothing was drawn.
    EXPECT_EQ(picture(), before);
    EXPECT_FALSE(form->GroupBox1->isEnabled());

    // Once the field holds digits again, the drawing uses the new pairs.
    type(form->Edit1, "12");
    click(form->RadioButton9);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(values(form->C128Pairs), (std::vector<int>{12}));
    EXPECT_EQ(picture().size(), QSize(2 + 11 + 35, 65));
    EXPECT_EQ(decoded(picture()).text, "12");
}

TEST_F(FormTest, SelectingSubsetCWithLettersKeepsTheEarlierPicture) {
    // Taken before typing: neither the new text nor the refused selection may change it.
    const QImage code39 = picture();
    type(form->Edit1, "AB");
    check(form->C128C);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201EA\u201C")));
    EXPECT_EQ(picture(), code39);
    EXPECT_EQ(form->Edit1->text(), "AB");
    EXPECT_TRUE(form->C128Pairs.empty());
}

TEST_F(FormTest, Code128RefusesCharactersOutsideTheSubset) {
    check(form->C128B);
    const QImage before = picture();
    const tarvel::Text symbolText = form->C128Text;
    struct Case { QRadioButton* button; const char* data; const char* named; };
    // The message names the first character that does not fit: in the first case that is the third
    // letter, although the fourth is outside the subset too.
    const Case cases[] = {
        {form->C128B, "Gr\u00FC\u00DFe", "\u201E\u00FC\u201C kann in Code 128 B"},
        {form->C128A, "Gross", "\u201Er\u201C kann in Code 128 A"},
        {form->C128ean, "01\u20AC", "\u201E\u20AC\u201C kann in Code 128 EAN"},
    };
    for (const Case& c : cases) {
        shown.clear();
        typeAny(form->Edit1, QString::fromUtf8(c.data));
        // Checking a button that is already checked changes nothing, so the text line button has
        // to trigger the redraw.
        if (c.button->isChecked()) click(form->RadioButton13);
        else check(c.button);
        ASSERT_EQ(shown.size(), 1u) << c.data;
        EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.named))) << shown[0].text.toStdString();
        EXPECT_EQ(form->Edit1->text(), QString::fromUtf8(c.data));
        EXPECT_EQ(form->C128Text, symbolText);
        EXPECT_EQ(picture(), before);
    }
}

TEST_F(FormTest, Code128BarHeightThatIsNoIntegerShowsTheErrorBox) {
    check(form->C128B);
    const QImage before = picture();
    type(form->Edit1, "123");
    // The second character is the letter O, not a zero.
    type(form->Edit2, "5O");
    check(form->C128C);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Error);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("'5O' ist kein g\u00FCltiger Integerwert."));
    EXPECT_EQ(picture(), before);
    // The preparation before reading the bar height has taken effect.
    EXPECT_EQ(form->Edit1->text(), "1230");
    EXPECT_EQ(values(form->C128Text), (std::vector<int>{12, 30, 74}));
    EXPECT_FALSE(form->GroupBox1->isEnabled());
}
