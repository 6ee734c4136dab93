// Switching the symbology, by a radio button or the "Barcode" menu, draws
// the data field's text as typing does: at once when the new symbology can
// draw it as it stands, otherwise the picture stays, greyed, and the status
// line says why. The field keeps what the user typed and no box takes the
// next keystrokes.

#include <functional>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/status_line.h"
#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using tarvel::Symbology;
using testsupport::WindowTest;

namespace {

class SymbologySwitch : public WindowTest {
protected:
    QString status() const { return ui.statusLine->text(); }
    std::string read(Symbology symbology) const {
        const testsupport::Decoded d = testsupport::decode(picture(), testsupport::zxingFormat(symbology));
        return d.valid ? d.text : "(unreadable)";
    }
    // One way to switch, as a user does it.
    std::function<void()> byButton(QRadioButton* button) {
        return [this, button] { click(button); };
    }
    std::function<void()> byMenu(const char* caption) {
        return [this, caption] { pickSymbology(QString::fromUtf8(caption)); };
    }
};

}  // namespace

TEST_F(SymbologySwitch, TextTheNewSymbologyCannotTakeStaysAsTypedWithTheReasonInTheStatusLine) {
    struct Case {
        const char* name;
        std::function<void()> first;  // the symbology the text is typed for
        Symbology firstSymbology;
        const char* typed;
        std::string read;             // what the first symbology's picture holds
        std::function<void()> other;  // a symbology that cannot draw it
        Symbology otherSymbology;
        const char* why;
    };
    const Case cases[] = {
        {"GS1-128, then the EAN 13 button", byMenu("GS1-128"), Symbology::GS1_128, "(01)04006381333931(10)ABC",
         "010400638133393110ABC", byButton(ui.ean13Button), Symbology::EAN13, "'(' ist kein g\u00FCltiger Integerwert"},
        {"Code 39, then EAN 13 from the menu", byButton(ui.code39Button), Symbology::Code39, "TARVEL-39", "TARVEL-39",
         byMenu("EAN 13"), Symbology::EAN13, "Bitte 12 oder 13 Zahlen eingeben!!"},
        {"Code 39, then EAN 8 with too few digits", byButton(ui.code39Button), Symbology::Code39, "40063", "40063",
         byButton(ui.ean8Button), Symbology::EAN8, "EAN 8: noch 2 Ziffern"},
        {"QR-Code, then the Code 39 button", byMenu("QR-Code"), Symbology::QRCode, "Gr\u00FC\u00DFe", "Gr\u00FC\u00DFe",
         byButton(ui.code39Button), Symbology::Code39,
         "Das Zeichen \u201Er\u201C kann in Code 39 nicht dargestellt werden"},
        {"EAN 13, then UPC-A from the menu", byButton(ui.ean13Button), Symbology::EAN13, "4006381333931",
         "4006381333931", byMenu("UPC-A"), Symbology::UPCA, "UPC-A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.first();
        const QString typed = QString::fromUtf8(c.typed);
        type(ui.dataEdit, typed);
        ASSERT_EQ(window->checkedSymbology(), c.firstSymbology);
        ASSERT_TRUE(ui.pictureView->isCurrent()) << status().toStdString();
        ASSERT_EQ(read(c.firstSymbology), c.read);
        const QImage before = picture();

        c.other();
        EXPECT_EQ(window->checkedSymbology(), c.otherSymbology);
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(ui.dataEdit->text(), typed);
        EXPECT_FALSE(ui.pictureView->isCurrent());
        EXPECT_EQ(picture(), before);
        EXPECT_TRUE(status().contains(QStringLiteral(" – Nicht gezeichnet: ") + QString::fromUtf8(c.why)))
            << status().toStdString();

        // The next keystrokes go into the field, and are drawn as typed there.
        ui.dataEdit->setFocus();
        ui.dataEdit->end(false);
        QTest::keyClicks(ui.dataEdit, QStringLiteral("7"));
        EXPECT_EQ(ui.dataEdit->text(), typed + QStringLiteral("7"));
        QTest::keyClick(ui.dataEdit, Qt::Key_Backspace);
        EXPECT_EQ(ui.dataEdit->text(), typed);
        EXPECT_TRUE(shown.empty());

        // Back to the first: drawn again at once.
        c.first();
        EXPECT_EQ(window->checkedSymbology(), c.firstSymbology);
        EXPECT_TRUE(ui.pictureView->isCurrent()) << status().toStdString();
        EXPECT_FALSE(status().contains(QStringLiteral("Nicht gezeichnet"))) << status().toStdString();
        EXPECT_EQ(read(c.firstSymbology), c.read);
        EXPECT_EQ(ui.dataEdit->text(), typed);
        EXPECT_TRUE(shown.empty());
    }
}

TEST_F(SymbologySwitch, TextTheNewSymbologyCanTakeIsDrawnAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> to;
        Symbology symbology;
        const char* typed;
        std::string read;
        const char* caption;
    };
    const Case cases[] = {
        {"EAN 13 button", byButton(ui.ean13Button), Symbology::EAN13, "4006381333931", "4006381333931", "EAN 13"},
        // The check digit is drawn, and stays out of the field.
        {"EAN 13 from the menu, twelve digits", byMenu("EAN 13"), Symbology::EAN13, "400638133368", "4006381333689",
         "EAN 13"},
        {"2/5 Interleaved button", byButton(ui.interleavedButton), Symbology::Interleaved2of5, "123456", "123456",
         "2/5 Interleaved"},
        {"Code 128 from the menu", byMenu("Code 128 (automatisch)"), Symbology::Code128Auto, "Tarvel 128", "Tarvel 128",
         "Code 128 (automatisch)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(ui.code39Button);
        type(ui.dataEdit, QString::fromUtf8(c.typed));
        c.to();
        EXPECT_TRUE(shown.empty()) << shown.front().text.toStdString();
        EXPECT_EQ(window->checkedSymbology(), c.symbology);
        EXPECT_TRUE(ui.pictureView->isCurrent()) << status().toStdString();
        EXPECT_EQ(read(c.symbology), c.read);
        EXPECT_EQ(ui.dataEdit->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(status().startsWith(QStringLiteral("Bild: %1, ").arg(QString::fromUtf8(c.caption))))
            << status().toStdString();
    }
}

// Enter keeps its rules after a switch that could not draw: it completes
// what it can and shows its box for what it cannot.
TEST_F(SymbologySwitch, EnterAfterASwitchStillCompletesOrAsks) {
    type(ui.dataEdit, QStringLiteral("4006381333930"));
    click(ui.ean13Button);
    EXPECT_FALSE(ui.pictureView->isCurrent());
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333930"));
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333931"));
    EXPECT_EQ(read(Symbology::EAN13), "4006381333931");

    type(ui.dataEdit, QStringLiteral("ABC"));
    click(ui.ean8Button);
    EXPECT_TRUE(shown.empty());
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    ASSERT_TRUE(onlyMessage(testsupport::ShownMessage::Warning, QStringLiteral("Bitte 7 oder 8 Zahlen eingeben!!")));
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("ABC"));
}
