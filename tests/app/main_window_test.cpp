// The main window after start, the text-line selectors, the Code 39 selector
// and the error and warning boxes, driven through real widget events.

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "tests/support/decode.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;
using testsupport::ShownMessage;

TEST_F(WindowTest, StateAfterStart) {
    EXPECT_EQ(window->windowTitle(), "Tarvel");
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 351));
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->frameGeometry().topLeft(),
              QPoint((screen.width() - 590) / 2, (screen.height() - 351) / 2));
    EXPECT_EQ(window->factor, 1);
    EXPECT_EQ(window->quietZone, 1);
    EXPECT_EQ(window->textSize, 8);
    EXPECT_EQ(window->barHeight, 50);
    EXPECT_TRUE(window->textOnButton->isChecked());
    EXPECT_FALSE(window->textOffButton->isChecked());
    EXPECT_TRUE(window->factor1Button->isChecked());
    EXPECT_TRUE(window->ratio13Button->isChecked());
    EXPECT_TRUE(window->code39Button->isChecked());
    EXPECT_EQ(window->quietZoneEdit->text(), "1");
    EXPECT_FALSE(window->quietZoneEdit->isEnabled());
    EXPECT_TRUE(window->ratioBox->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window->dataEdit);

    EXPECT_EQ(picture().size(), QSize(225, 65));
    EXPECT_EQ(window->pictureView->size(), QSize(225, 65));
    EXPECT_EQ(window->pictureView->pos(), QPoint(8, 8));
    EXPECT_TRUE(testsupport::onlyBlackAndWhite(picture()));
    const auto decoded = testsupport::decode(picture(), ZXing::BarcodeFormat::Code39);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(WindowTest, LayoutMatchesTheDesign) {
    struct Place { QWidget* w; QRect r; bool visible; };
    const Place places[] = {
        {window->dataEdit, {8, 36, 121, 21}, true},       {window->barHeightEdit, {72, 84, 57, 21}, true},
        {window->symbologyBox, {144, 17, 121, 88}, true}, {window->code39Button, {8, 16, 81, 17}, true},
        {window->ean8Button, {8, 64, 65, 17}, true},           {window->code128AButton, {112, 16, 9, 17}, false},
        {window->code128GS1Button, {112, 64, 9, 17}, false},    {window->ratioBox, {272, 16, 73, 89}, true},
        {window->factorBox, {352, 17, 49, 88}, true}, {window->textBox, {408, 17, 73, 88}, true},
        {window->textSizeStepper, {9, 54, 15, 28}, true},      {window->exportButton, {8, 112, 121, 25}, true},
        {window->quietZoneBox, {488, 16, 73, 89}, true},  {window->quietZoneStepper, {24, 40, 16, 41}, true},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.w->geometry(), p.r) << p.w->objectName().toStdString();
        EXPECT_EQ(p.w->isVisible(), p.visible) << p.w->objectName().toStdString();
    }
    // The control panel keeps the full client width at the bottom edge.
    QWidget* client = window->centralWidget();
    EXPECT_EQ(window->controlPanel->geometry(), QRect(0, client->height() - 149, client->width(), 149));
    EXPECT_EQ(window->exportButton->text(), "&Kopieren / Speichern");
    EXPECT_EQ(window->ratioBox->title(), "&Ratio :");
    EXPECT_EQ(window->barHeightEdit->toolTip(), "Barcodehoehe in Pixel. Maximaler Wert = 500");
    EXPECT_EQ(window->fileMenu->title(), "&Datei");
    // "&About" and "&Beenden" in this order, after saving and printing.
    QStringList commands;
    for (QAction* a : window->fileMenu->actions()) commands << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(commands, (QStringList{QStringLiteral("&Speichern unter\u2026"), QStringLiteral("Dr&ucken\u2026"),
                                     QStringLiteral("-"), QStringLiteral("&About"), QStringLiteral("&Beenden")}));
    // Tab order from the data field on.
    QWidget* w = window->dataEdit;
    for (QWidget* next : {static_cast<QWidget*>(window->barHeightEdit), static_cast<QWidget*>(window->code39Button)}) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) w = w->nextInFocusChain();
        EXPECT_EQ(w, next);
    }
}

TEST_F(WindowTest, TextLineSelectorsSetTheHeight) {
    click(window->textOffButton);
    EXPECT_EQ(window->textSize, 0);
    EXPECT_EQ(picture().size(), QSize(225, 50));
    click(window->textOnButton);
    EXPECT_EQ(window->textSize, 8);
    EXPECT_EQ(picture().size(), QSize(225, 65));
}

TEST_F(WindowTest, ClickingTheCheckedCode39SelectorDrawsNothing) {
    window->pictureView->setPicture(QImage());
    click(window->code39Button);
    EXPECT_TRUE(picture().isNull());
}

TEST_F(WindowTest, RefusedCharacterKeepsPictureAndSettings) {
    const QImage before = picture();
    type(window->dataEdit, "ab*c");
    click(window->textOffButton);  // textSize 0, then the drawing is refused
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201Ea\u201C"))) << shown[0].text.toStdString();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->barHeight, 50);
    EXPECT_EQ(window->dataEdit->text(), "ab*c");
}

TEST_F(WindowTest, BarHeightThatIsNoIntegerShowsTheErrorBox) {
    const QImage before = picture();
    type(window->barHeightEdit, "5O");
    click(window->textOffButton);
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, testsupport::notAnIntegerBox("5O")));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->textSize, 0);  // the handler's own change stays
}

TEST_F(WindowTest, AbsurdBarHeightsAreRefused) {
    const QImage before = picture();
    const QSize sizeBefore = window->frameGeometry().size();
    for (const char* height : {"-20", "40000", "2147483647", "-2147483648"}) {
        shown.clear();
        type(window->barHeightEdit, height);
        click(window->textOffButton);
        click(window->textOnButton);
        ASSERT_EQ(shown.size(), 2u) << height;
        EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(window->frameGeometry().size(), sizeBefore);
    }
    // Height 0 is refused without a text line; with one, the picture is the
    // text line alone.
    shown.clear();
    type(window->barHeightEdit, "0");
    click(window->textOffButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(picture(), before);
    click(window->textOnButton);
    EXPECT_EQ(picture().size(), QSize(225, 15));
}

TEST_F(WindowTest, TallBarsGrowAndCentreTheWindow) {
    type(window->barHeightEdit, "171");
    click(window->textOffButton);
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 421));
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->frameGeometry().top(), std::max(0, (screen.height() - 421) / 2));
    window->move(3, 4);
    type(window->barHeightEdit, "170");
    click(window->textOnButton);
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 421));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(3, 4));
    EXPECT_EQ(picture().height(), 170 + 15);
}

TEST_F(WindowTest, BeendenClosesTheWindow) {
    window->quitAction->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, ControlsHaveGermanAccessibleNames) {
    const std::pair<QWidget*, const char*> spoken[] = {
        {window->dataEdit, "Nutzzeichen"},
        {window->barHeightEdit, "Barcode-H\u00F6he in Pixel"},
        {window->code39Button, "Code 39"},
        {window->ratio12Button, "Verh\u00E4ltnis 1 zu 2"},
        {window->factor2Button, "Faktor 2"},
        {window->textOnButton, "Mit Textzeile"},
        {window->textSizeStepper, "Textgr\u00F6\u00DFe"},
        {window->quietZoneStepper, "Ruhezone \u00E4ndern"},
        {window->exportButton, "Kopieren / Speichern"},
    };
    for (const auto& [control, name] : spoken) EXPECT_EQ(control->accessibleName(), QString::fromUtf8(name));
    // Every control of the panel says what it is.
    for (QWidget* w : window->controlPanel->findChildren<QWidget*>())
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className() << " "
                                                    << w->objectName().toStdString();
}

TEST_F(WindowTest, PictureTooLargeForMemoryIsRefusedNamingTheBarHeight) {
    type(window->dataEdit, QString(676, QLatin1Char('A')));
    const QImage before = picture();
    const QSize sizeBefore = window->frameGeometry().size();
    type(window->barHeightEdit, "32700");  // without Enter: not capped
    click(window->factor3Button);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(
        "Die Barcode-H\u00F6he ist zu gro\u00DF: das Bild w\u00E4re 32543 \u00D7 32715 Pixel gro\u00DF")))
        << shown[0].text.toStdString();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->frameGeometry().size(), sizeBefore);
    EXPECT_EQ(window->barHeight, 50);
}

TEST_F(WindowTest, InvisibleCharacterIsNamedByItsCode) {
    window->dataEdit->setText(QStringLiteral("AB\aC"));
    click(window->textOffButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("Das Zeichen U+0007 kann in Code 39 nicht dargestellt werden."))
        << shown[0].text.toStdString();
}
