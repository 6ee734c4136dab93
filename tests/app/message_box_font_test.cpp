// The real message boxes, not the recording sink: a refused input opens a
// warning box in the window's own font.

#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include "tests/support/modal.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

TEST_F(WindowTest, MessageBoxesUseTheWindowsFont) {
    auto recording = tarvel::setMessageSink(tarvel::messageBoxSink());
    QFont boxFont;
    QString boxText;
    testsupport::answerNextDialog<QMessageBox>([&](QMessageBox* box) {
        boxFont = box->font();
        boxText = box->text();
        box->accept();
    });
    click(ui.ean13Button);
    type(ui.dataEdit, QStringLiteral("123"), true);
    tarvel::setMessageSink(std::move(recording));

    EXPECT_EQ(boxText, QStringLiteral("Bitte 12 oder 13 Zahlen eingeben!!"));
    EXPECT_EQ(boxFont.family(), window->font().family());
    EXPECT_EQ(boxFont.pixelSize(), window->font().pixelSize());
    EXPECT_EQ(boxFont.pixelSize(), 11);
}
