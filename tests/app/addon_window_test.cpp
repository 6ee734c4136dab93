// The add-on field "Zusatz:": the 2 or 5 digits drawn right of an EAN-13,
// UPC-A or ISBN, as tarvel-cli's --addon draws them; typed like the data,
// refused in the status line like the data, disabled for the symbologies
// that take none.

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "app/status_line.h"
#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using tarvel::Symbology;
using testsupport::ShownMessage;
using testsupport::WindowTest;

namespace {

class AddOnWindow : public WindowTest {
protected:
    QString status() const { return ui.statusLine->text(); }
    std::string read(Symbology symbology) const {
        const testsupport::Decoded d = testsupport::decode(picture(), testsupport::zxingFormat(symbology));
        return d.valid ? d.text : "(unreadable)";
    }
    void typeAddOn(const QString& digits) { type(ui.addOnEdit, digits); }
};

}  // namespace

TEST_F(AddOnWindow, DigitsTypedAreDrawnBesideTheEan13AndRead) {
    EXPECT_FALSE(ui.addOnEdit->isEnabled());  // Code 39 at start
    EXPECT_EQ(ui.addOnLabel->text(), QStringLiteral("Zusatz:"));
    type(ui.dataEdit, QStringLiteral("4006381333931"));
    click(ui.ean13Button);
    ASSERT_TRUE(ui.addOnEdit->isEnabled());
    ASSERT_TRUE(ui.addOnEdit->isVisible());
    // The main symbol alone: its end guard's last bar at column 104.
    ASSERT_EQ(picture().size(), QSize(115, 50));
    ASSERT_EQ(testsupport::blackColumns(picture(), 37), "10,12,56,58,102,104");

    // The add-on starts 10 modules after the end guard (ISO/IEC 15420
    // allows 7 to 12) with its guard 1011, and ends with the quiet zone of
    // 1 pixel (the standard's 5 modules there are "Ruhezone nach Norm"):
    // 105 + 10 + 20 + 1 for two digits, 27 modules more for five.
    struct Case {
        const char* digits;
        int width;
        std::string read;
    };
    const Case cases[] = {
        {"12", 136, "4006381333931 12"},
        {"52495", 163, "4006381333931 52495"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        typeAddOn(QString::fromUtf8(c.digits));
        EXPECT_TRUE(shown.empty());
        EXPECT_TRUE(ui.pictureView->isCurrent()) << status().toStdString();
        EXPECT_EQ(picture().size(), QSize(c.width, 50));
        EXPECT_EQ(testsupport::blackColumns(picture(), 37).substr(0, 32), "10,12,56,58,102,104,115,117-118,");
        EXPECT_EQ(read(Symbology::EAN13), c.read);
        EXPECT_TRUE(status().startsWith(QStringLiteral("Bild: EAN 13, %1, ").arg(QString::fromStdString(c.read))))
            << status().toStdString();
    }

    // Emptied, the main symbol stands alone again.
    typeAddOn(QString());
    EXPECT_EQ(picture().size(), QSize(115, 50));
    EXPECT_EQ(read(Symbology::EAN13), "4006381333931");
}

TEST_F(AddOnWindow, AWrongAddOnIsNamedInTheStatusLineWithoutABox) {
    type(ui.dataEdit, QStringLiteral("4006381333931"));
    click(ui.ean13Button);
    struct Case {
        const char* typed;
        const char* why;
    };
    const Case cases[] = {
        {"123", "Die Zusatzzahl hat 2 oder 5 Ziffern, hier sind es 3."},
        {"1A", "Die Zusatzzahl darf nur Ziffern enthalten, nicht \u201EA\u201C."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // All but the last key; the last one leaves the picture as it was.
        const QString typed = QString::fromUtf8(c.typed);
        typeAddOn(typed.chopped(1));
        const QImage before = picture();
        QTest::keyClicks(ui.addOnEdit, typed.right(1));
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(ui.pictureView->isCurrent());
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(ui.addOnEdit->text(), QString::fromUtf8(c.typed));
        EXPECT_TRUE(status().endsWith(QStringLiteral(" – Nicht gezeichnet: ") + QString::fromUtf8(c.why)))
            << status().toStdString();
    }
    // Enter, as with the data, says it in its box.
    QTest::keyClick(ui.addOnEdit, Qt::Key_Return);
    EXPECT_TRUE(onlyMessage(ShownMessage::Warning,
                            QString::fromUtf8("Die Zusatzzahl darf nur Ziffern enthalten, nicht \u201EA\u201C.")));
}

TEST_F(AddOnWindow, OnlyTheSymbologiesThatTakeAnAddOnEnableTheField) {
    type(ui.addOnEdit, QStringLiteral("05"));  // disabled at start: nothing is typed
    EXPECT_TRUE(ui.addOnEdit->text().isEmpty());
    click(ui.ean13Button);
    typeAddOn(QStringLiteral("05"));
    ASSERT_EQ(read(Symbology::EAN13), "4006381333689 05");

    // Code 128 takes none: the field is greyed and its digits are left out.
    type(ui.dataEdit, QStringLiteral("Tarvel 128"));
    pickSymbology(QStringLiteral("Code 128 (automatisch)"));
    EXPECT_TRUE(ui.addOnEdit->isVisible());
    EXPECT_FALSE(ui.addOnEdit->isEnabled());
    EXPECT_FALSE(ui.addOnLabel->isEnabled());
    EXPECT_EQ(ui.addOnEdit->text(), QStringLiteral("05"));
    EXPECT_TRUE(ui.pictureView->isCurrent()) << status().toStdString();
    EXPECT_EQ(read(Symbology::Code128Auto), "Tarvel 128");
    EXPECT_TRUE(shown.empty());

    // The matrix symbologies show their own settings in its place.
    pickSymbology(QStringLiteral("QR-Code"));
    EXPECT_FALSE(ui.addOnEdit->isVisible());
    EXPECT_TRUE(ui.errorCorrectionBox->isVisible());

    // UPC-A and ISBN take the add-on again.
    struct Case {
        const char* caption;
        const char* data;
        Symbology symbology;
        std::string read;
    };
    const Case cases[] = {
        {"UPC-A", "036000291452", Symbology::UPCA, "036000291452 05"},
        {"ISBN", "978-3-16-148410-0", Symbology::ISBN, "9783161484100 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        type(ui.dataEdit, QString::fromUtf8(c.data));
        pickSymbology(QString::fromUtf8(c.caption));
        EXPECT_TRUE(ui.addOnEdit->isVisible());
        EXPECT_TRUE(ui.addOnEdit->isEnabled());
        EXPECT_TRUE(ui.pictureView->isCurrent()) << status().toStdString();
        EXPECT_EQ(read(c.symbology), c.read);
    }
    EXPECT_TRUE(shown.empty());
}
