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

// Drives the main window through its widgets and compares three things afterwards: the stored
// settings, the drawn picture and the messages collected in shown. A click on an option stores its
// value and redraws from the data and bar height fields, so a bar height typed without Enter takes
// effect at the next such click. When a drawing is refused, one message is recorded and the
// previous picture stays. Expected sizes build on the start values: factor 1, quiet zone 1, text
// size 8 and bar height 50.
TEST_F(WindowTest, StateAfterStart) {
    EXPECT_EQ(window->windowTitle(), "Tarvel");
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 351));
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->frameGeometry().topLeft(),
              QPoint((screen.width() - 590) / 2, (screen.height() - 351) / 2));
    EXPECT_EQ(window->settings().factor, 1);
    EXPECT_EQ(window->settings().quietZone, 1);
    EXPECT_EQ(window->settings().textSize, 8);
    EXPECT_EQ(window->settings().barHeight, 50);
    EXPECT_TRUE(ui.textOnButton->isChecked());
    EXPECT_FALSE(ui.textOffButton->isChecked());
    EXPECT_TRUE(ui.factor1Button->isChecked());
    EXPECT_TRUE(ui.ratio13Button->isChecked());
    EXPECT_TRUE(ui.code39Button->isChecked());
    EXPECT_EQ(ui.quietZoneEdit->text(), "1");
    // The field only displays the quiet zone; the stepper beside it changes the value.
    EXPECT_FALSE(ui.quietZoneEdit->isEnabled());
    EXPECT_TRUE(ui.ratioBox->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), ui.dataEdit);

    // Twelve characters plus start and stop are 14 symbols of 15 columns with 13 gaps of one,
    // which is 223; a quiet zone of 1 on each side gives 225. The height is 50 for the bars, 8 for
    // the text size and 7 more rows, 65 in all.
    EXPECT_EQ(picture().size(), QSize(225, 65));
    EXPECT_EQ(ui.pictureView->size(), QSize(225, 65));
    EXPECT_EQ(ui.pictureView->pos(), QPoint(8, 8));
    // Smoothed edges or text would bring in grey pixels and fail here.
    EXPECT_TRUE(testsupport::onlyBlackAndWhite(picture()));
    const auto decoded = testsupport::decode(picture(), ZXing::BarcodeFormat::Code39);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(WindowTest, LayoutMatchesTheDesign) {
    // The rectangles are relative to the parent widget, so moving a group box changes its own
    // entry but not those of the buttons inside it.
    struct Place { QWidget* w; QRect r; bool visible; };
    const Place places[] = {
        {ui.dataEdit, {8, 36, 121, 21}, true},       {ui.barHeightEdit, {72, 84, 57, 21}, true},
        {ui.symbologyBox, {144, 17, 121, 88}, true}, {ui.code39Button, {8, 16, 81, 17}, true},
        {ui.ean8Button, {8, 64, 65, 17}, true},           {ui.code128AButton, {112, 16, 9, 17}, false},
        {ui.code128GS1Button, {112, 64, 9, 17}, false},    {ui.ratioBox, {272, 16, 73, 89}, true},
        {ui.factorBox, {352, 17, 49, 88}, true}, {ui.textBox, {408, 17, 73, 88}, true},
        {ui.textSizeStepper, {9, 54, 15, 28}, true},      {ui.exportButton, {8, 112, 121, 25}, true},
        {ui.quietZoneBox, {488, 16, 73, 89}, true},  {ui.quietZoneStepper, {24, 40, 16, 41}, true},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.w->geometry(), p.r) << p.w->objectName().toStdString();
        EXPECT_EQ(p.w->isVisible(), p.visible) << p.w->objectName().toStdString();
    }
    // The control panel keeps the full client width at the bottom edge.
    QWidget* client = window->centralWidget();
    EXPECT_EQ(ui.controlPanel->geometry(), QRect(0, client->height() - 149, client->width(), 149));
    // The ampersand makes K the access key, so Alt+K presses this button; a new caption must keep
    // it.
    EXPECT_EQ(ui.exportButton->text(), "&Kopieren / Speichern");
    EXPECT_EQ(ui.ratioBox->title(), "&Ratio :");
    EXPECT_EQ(ui.barHeightEdit->toolTip(), "Barcodehoehe in Pixel. Maximaler Wert = 500");
    EXPECT_EQ(ui.fileMenu->title(), "&Datei");
    // "&About" and "&Beenden" in this order, after saving, printing and the
    // sheet of labels.
    QStringList commands;
    // A separator has no useful text of its own, so a dash stands for it in the list.
    for (QAction* a : ui.fileMenu->actions()) commands << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(commands, (QStringList{QStringLiteral("&Speichern unter\u2026"), QStringLiteral("Dr&ucken\u2026"),
                                     QStringLiteral("Etikettenbogen\u2026"), QStringLiteral("-"),
                                     QStringLiteral("&About"), QStringLiteral("&Beenden")}));
    // Tab order from the data field on.
    QWidget* w = ui.dataEdit;
    // w carries over between the rounds, so this checks the sequence from the data field to the
    // bar height to Code 39. The focus chain also holds hidden widgets and ones that take no
    // focus, which the Tab key passes over, so they are skipped here too.
    for (QWidget* next : {static_cast<QWidget*>(ui.barHeightEdit), static_cast<QWidget*>(ui.code39Button)}) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) w = w->nextInFocusChain();
        EXPECT_EQ(w, next);
    }
}

TEST_F(WindowTest, TextLineSelectorsSetTheHeight) {
    click(ui.textOffButton);
    EXPECT_EQ(window->settings().textSize, 0);
    // Without a text line the picture is the bars alone; switching it on again adds 8 + 7 rows.
    EXPECT_EQ(picture().size(), QSize(225, 50));
    click(ui.textOnButton);
    EXPECT_EQ(window->settings().textSize, 8);
    EXPECT_EQ(picture().size(), QSize(225, 65));
}

TEST_F(WindowTest, ClickingTheCheckedCode39SelectorDrawsNothing) {
    // The empty image serves as a marker: a redraw would replace it, so finding it still null
    // proves that the click drew nothing.
    ui.pictureView->setPicture(QImage());
    click(ui.code39Button);
    EXPECT_TRUE(picture().isNull());
}

TEST_F(WindowTest, RefusedCharacterKeepsPictureAndSettings) {
    const QImage before = picture();
    type(ui.dataEdit, "ab*c");
    click(ui.textOffButton);  // textSize 0, then the drawing is refused
    // An ASSERT, because the next lines index shown and must not run on an empty list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    // The lower-case a is the first character Code 39 cannot encode, so the message names it and
    // not the asterisk after it.
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201Ea\u201C"))) << shown[0].text.toStdString();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->settings().barHeight, 50);
    EXPECT_EQ(ui.dataEdit->text(), "ab*c");
}

TEST_F(WindowTest, BarHeightThatIsNoIntegerShowsTheErrorBox) {
    const QImage before = picture();
    // The second character is the letter O, not a zero. Text that is no integer gives an error
    // box, while an integer out of range gives a warning.
    type(ui.barHeightEdit, "5O");
    click(ui.textOffButton);
    ASSERT_TRUE(onlyMessage(ShownMessage::Error, testsupport::notAnIntegerBox("5O")));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->settings().textSize, 0);  // the handler's own change stays
}

TEST_F(WindowTest, AbsurdBarHeightsAreRefused) {
    const QImage before = picture();
    const QSize sizeBefore = window->frameGeometry().size();
    // The last two are the limits of a 32-bit int. They still convert, so they must be refused by
    // range, and adding the 15 rows of the text line to the larger one would overflow an int.
    for (const char* height : {"-20", "40000", "2147483647", "-2147483648"}) {
        shown.clear();
        type(ui.barHeightEdit, height);
        click(ui.textOffButton);
        click(ui.textOnButton);
        // One warning for each of the two clicks: the height is refused both without and with a
        // text line.
        ASSERT_EQ(shown.size(), 2u) << height;
        EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(window->frameGeometry().size(), sizeBefore);
    }
    // Height 0 is refused without a text line; with one, the picture is the
    // text line alone.
    shown.clear();
    type(ui.barHeightEdit, "0");
    click(ui.textOffButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(picture(), before);
    click(ui.textOnButton);
    EXPECT_EQ(picture().size(), QSize(225, 15));
}

TEST_F(WindowTest, TallBarsGrowAndCentreTheWindow) {
    type(ui.barHeightEdit, "171");
    click(ui.textOffButton);
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 421));
    const QRect screen = window->screen()->geometry();
    // On a screen lower than 421 pixels the centred top would be negative, so it is held at 0 to
    // keep the upper edge reachable.
    EXPECT_EQ(window->frameGeometry().top(), std::max(0, (screen.height() - 421) / 2));
    // A position that centring would overwrite. The next drawing leaves the frame size as it is,
    // so the window has to stay where it was put.
    window->move(3, 4);
    type(ui.barHeightEdit, "170");
    click(ui.textOnButton);
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 421));
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(3, 4));
    EXPECT_EQ(picture().height(), 170 + 15);
}

TEST_F(WindowTest, BeendenClosesTheWindow) {
    ui.quitAction->trigger();
    EXPECT_FALSE(window->isVisible());
}

// The accessible names are plain speech: no ampersand, and "1 zu 2" in words. The search through
// the panel is recursive, so a control added later needs a name too, even when it is nested in
// another widget.
TEST_F(WindowTest, ControlsHaveGermanAccessibleNames) {
    const std::pair<QWidget*, const char*> spoken[] = {
        {ui.dataEdit, "Nutzzeichen"},
        {ui.barHeightEdit, "Barcode-H\u00F6he in Pixel"},
        {ui.code39Button, "Code 39"},
        {ui.ratio12Button, "Verh\u00E4ltnis 1 zu 2"},
        {ui.factor2Button, "Faktor 2"},
        {ui.textOnButton, "Mit Textzeile"},
        {ui.textSizeStepper, "Textgr\u00F6\u00DFe"},
        {ui.quietZoneStepper, "Ruhezone \u00E4ndern"},
        {ui.exportButton, "Kopieren / Speichern"},
    };
    for (const auto& [control, name] : spoken) EXPECT_EQ(control->accessibleName(), QString::fromUtf8(name));
    // Every control of the panel says what it is.
    for (QWidget* w : ui.controlPanel->findChildren<QWidget*>())
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className() << " "
                                                    << w->objectName().toStdString();
}

TEST_F(WindowTest, PictureTooLargeForMemoryIsRefusedNamingTheBarHeight) {
    type(ui.dataEdit, QString(676, QLatin1Char('A')));
    // Taken after the typing, because the long text is drawable and has already replaced the
    // picture from the start.
    const QImage before = picture();
    const QSize sizeBefore = window->frameGeometry().size();
    type(ui.barHeightEdit, "32700");  // without Enter: not capped
    click(ui.factor3Button);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    // The width is 678 symbols of 16 columns less the last gap, 10847, times factor 3, plus 1 on
    // each side: 32543. The height is 32700 + 15.
    EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(
        "Die Barcode-H\u00F6he ist zu gro\u00DF: das Bild w\u00E4re 32543 \u00D7 32715 Pixel gro\u00DF")))
        << shown[0].text.toStdString();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(window->frameGeometry().size(), sizeBefore);
    // The field holds 32700, but a refused height does not reach the settings.
    EXPECT_EQ(window->settings().barHeight, 50);
}

TEST_F(WindowTest, InvisibleCharacterIsNamedByItsCode) {
    // Code 39 has no such control character, and quoting it would show nothing, so the message
    // gives the code point instead.
    ui.dataEdit->setText(QStringLiteral("AB\aC"));
    click(ui.textOffButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith("Das Zeichen U+0007 kann in Code 39 nicht dargestellt werden."))
        << shown[0].text.toStdString();
}
