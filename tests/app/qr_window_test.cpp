// QR Code in the window: picked from the "Barcode" menu, redrawn as the user
// types, the settings it does not read disabled, its error correction
// chosen in a box of its own, and the status line naming version, level
// and size.

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/status_line.h"
#include "app/up_down_stepper.h"
#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

// The self-check's verdict on the picture on show, once it has ended.
QString verdictOf(const testsupport::WindowControls& ui) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return ui.statusLine->scanCheckText() != tarvel::StatusLine::kScanCheckPending; },
                                10000));
    return ui.statusLine->scanCheckText();
}

std::string qrText(const QImage& picture) {
    const testsupport::Decoded d = testsupport::decode(picture, ZXing::BarcodeFormat::QRCode);
    return d.valid ? d.text : "(nicht lesbar)";
}

}  // namespace

TEST_F(WindowTest, QrCodeFromTheMenuDisablesWhatItDoesNotReadAndNamesItsVersion) {
    type(ui.dataEdit, QStringLiteral("https://tarvel.example/01/04006381333931"));
    pickSymbology(QStringLiteral("QR-Code"));
    ASSERT_TRUE(shown.empty()) << shown.front().text.toStdString();
    EXPECT_EQ(window->checkedSymbology(), tarvel::Symbology::QRCode);
    EXPECT_FALSE(ui.ratioBox->isEnabled());
    EXPECT_FALSE(ui.barHeightEdit->isEnabled());
    EXPECT_FALSE(ui.textBox->isEnabled());
    EXPECT_TRUE(ui.errorCorrectionBox->isVisible());
    EXPECT_EQ(ui.errorCorrectionBox->currentText(), QStringLiteral("M (15 %)"));
    // 40 bytes at M need version 3: 29 modules and the 1-pixel quiet zone.
    EXPECT_EQ(picture().size(), QSize(31, 31));
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("QR-Code 3-M, 29 \u00D7 29 Module")))
        << ui.statusLine->text().toStdString();
    EXPECT_EQ(qrText(picture()), "https://tarvel.example/01/04006381333931");

    // A linear symbology gives the controls back and hides the level.
    click(ui.ean13Button);
    EXPECT_FALSE(ui.ratioBox->isEnabled());  // EAN has no ratio
    EXPECT_TRUE(ui.barHeightEdit->isEnabled());
    EXPECT_TRUE(ui.textBox->isEnabled());
    EXPECT_FALSE(ui.errorCorrectionBox->isVisible());
}

TEST_F(WindowTest, QrCodeFollowsTheTypingAndTheChosenLevel) {
    type(ui.dataEdit, QStringLiteral("Gr\u00FC\u00DFe"));
    pickSymbology(QStringLiteral("QR-Code"));
    EXPECT_EQ(qrText(picture()),
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    // Each key press redraws.
    QTest::keyClicks(ui.dataEdit, QStringLiteral(" aus Bonn"));
    EXPECT_EQ(qrText(picture()),
              "Gr\xC3\xBC\xC3\x9F"
              "e aus Bonn");
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("-M, ")));

    // H, chosen with the keyboard: more error correction, a larger symbol.
    const QSize atM = picture().size();
    ui.errorCorrectionBox->setFocus();
    QTest::keyClick(ui.errorCorrectionBox, Qt::Key_End);
    EXPECT_EQ(ui.errorCorrectionBox->currentText(), QStringLiteral("H (30 %)"));
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("-H, "))) << ui.statusLine->text().toStdString();
    EXPECT_GT(picture().width(), atM.width());
    EXPECT_EQ(qrText(picture()),
              "Gr\xC3\xBC\xC3\x9F"
              "e aus Bonn");
    // The quiet zone of 1 pixel is named as too narrow; 4 modules read.
    EXPECT_TRUE(
        verdictOf(ui).contains(QStringLiteral("Ruhezone 1 Pixel: QR-Code braucht 4 Module auf jeder Seite "
                                              "(also mindestens 4 Pixel)")))
        << verdictOf(ui).toStdString();
    for (int i = 1; i < 4; ++i) QTest::mouseClick(ui.quietZoneStepper->upButton(), Qt::LeftButton);
    EXPECT_EQ(verdictOf(ui), QStringLiteral("Lesbar: QR-Code Gr\u00FC\u00DFe aus Bonn"));
}

TEST_F(WindowTest, GS1QrCodeRefusesAWrongElementStringNamingItself) {
    type(ui.dataEdit, QStringLiteral("(01)04006381333931(17)261331"));
    pickSymbology(QStringLiteral("GS1 QR-Code"));
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral(" – Nicht gezeichnet: GS1 QR-Code (17)")))
        << ui.statusLine->text().toStdString();
    // Enter shows the same refusal in its box.
    QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front().text.startsWith(QStringLiteral("GS1 QR-Code (17)"))) << shown.front().text.toStdString();
}

TEST_F(WindowTest, CtrlZUndoesTheTypingAndTheQrCodeFollows) {
    pickSymbology(QStringLiteral("QR-Code"));
    type(ui.dataEdit, QStringLiteral("Tarvel"));
    QTest::keyClicks(ui.dataEdit, QStringLiteral(" 2027"));
    EXPECT_EQ(qrText(picture()), "Tarvel 2027");
    QTest::keyClick(ui.dataEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(ui.dataEdit->text(), QStringLiteral("Tarvel 2027"));
    EXPECT_EQ(qrText(picture()), ui.dataEdit->text().toStdString());
}
