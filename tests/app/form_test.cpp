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
#include "tests/support/form_fixture.h"

using testsupport::FormTest;
using testsupport::ShownMessage;

TEST_F(FormTest, StateAfterStart) {
    EXPECT_EQ(form->windowTitle(), "Tarvel");
    EXPECT_EQ(form->frameGeometry().size(), QSize(590, 351));
    const QRect screen = form->screen()->geometry();
    EXPECT_EQ(form->frameGeometry().topLeft(),
              QPoint((screen.width() - 590) / 2, (screen.height() - 351) / 2));
    EXPECT_EQ(form->Faktor, 1);
    EXPECT_EQ(form->QuietZone, 1);
    EXPECT_EQ(form->TextSize, 8);
    EXPECT_EQ(form->BarHeight, 50);
    EXPECT_TRUE(form->RadioButton9->isChecked());
    EXPECT_FALSE(form->RadioButton13->isChecked());
    EXPECT_TRUE(form->RadioButton1->isChecked());
    EXPECT_TRUE(form->Ratio13->isChecked());
    EXPECT_TRUE(form->C39->isChecked());
    EXPECT_EQ(form->Edit3->text(), "1");
    EXPECT_FALSE(form->Edit3->isEnabled());
    EXPECT_TRUE(form->GroupBox1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);

    EXPECT_EQ(picture().size(), QSize(225, 65));
    EXPECT_EQ(form->Image1->size(), QSize(225, 65));
    EXPECT_EQ(form->Image1->pos(), QPoint(8, 8));
    EXPECT_TRUE(testsupport::onlyBlackAndWhite(picture()));
    const auto decoded = testsupport::decode(picture(), ZXing::BarcodeFormat::Code39);
    EXPECT_TRUE(decoded.valid);
    EXPECT_EQ(decoded.text, "400638133368");
    EXPECT_TRUE(shown.empty());
}

TEST_F(FormTest, LayoutMatchesTheDesign) {
    struct Place { QWidget* w; QRect r; bool visible; };
    const Place places[] = {
        {form->Edit1, {8, 36, 121, 21}, true},       {form->Edit2, {72, 84, 57, 21}, true},
        {form->GroupBox2, {144, 17, 121, 88}, true}, {form->C39, {8, 16, 81, 17}, true},
        {form->E8, {8, 64, 65, 17}, true},           {form->C128A, {112, 16, 9, 17}, false},
        {form->C128ean, {112, 64, 9, 17}, false},    {form->GroupBox1, {272, 16, 73, 89}, true},
        {form->FaktorGroup, {352, 17, 49, 88}, true}, {form->GroupBox3, {408, 17, 73, 88}, true},
        {form->UpDown1, {9, 54, 15, 28}, true},      {form->Button2, {8, 112, 121, 25}, true},
        {form->GroupBox5, {488, 16, 73, 89}, true},  {form->UpDown2, {24, 40, 16, 41}, true},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.w->geometry(), p.r) << p.w->objectName().toStdString();
        EXPECT_EQ(p.w->isVisible(), p.visible) << p.w->objectName().toStdString();
    }
    // GroupBox4 keeps the full client width at the bottom edge.
    QWidget* client = form->centralWidget();
    EXPECT_EQ(form->GroupBox4->geometry(), QRect(0, client->height() - 149, client->width(), 149));
    EXPECT_EQ(form->Button2->text(), "&Kopieren / Speichern");
    EXPECT_EQ(form->GroupBox1->title(), "&Ratio :");
    EXPECT_EQ(form->Edit2->toolTip(), "Barcodehoehe in Pixel. Maximaler Wert = 500");
    EXPECT_EQ(form->datei->title(), "&Datei");
    ASSERT_EQ(form->datei->actions().size(), 2);
    EXPECT_EQ(form->datei->actions()[0]->text(), "&About");
    EXPECT_EQ(form->datei->actions()[1]->text(), "&Beenden");
    // Tab order from the data field on.
    QWidget* w = form->Edit1;
    for (QWidget* next : {static_cast<QWidget*>(form->Edit2), static_cast<QWidget*>(form->C39)}) {
        w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisible()) w = w->nextInFocusChain();
        EXPECT_EQ(w, next);
    }
}

TEST_F(FormTest, TextLineSelectorsSetTheHeight) {
    click(form->RadioButton13);
    EXPECT_EQ(form->TextSize, 0);
    EXPECT_EQ(picture().size(), QSize(225, 50));
    click(form->RadioButton9);
    EXPECT_EQ(form->TextSize, 8);
    EXPECT_EQ(picture().size(), QSize(225, 65));
}

TEST_F(FormTest, ClickingTheCheckedCode39SelectorDrawsNothing) {
    form->Image1->setPicture(QImage());
    click(form->C39);
    EXPECT_TRUE(picture().isNull());
}

TEST_F(FormTest, RefusedCharacterKeepsPictureAndSettings) {
    const QImage before = picture();
    type(form->Edit1, "ab*c");
    click(form->RadioButton13);  // TextSize 0, then the drawing is refused
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8("\u201Ea\u201C"))) << shown[0].text.toStdString();
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->BarHeight, 50);
    EXPECT_EQ(form->Edit1->text(), "ab*c");
}

TEST_F(FormTest, BarHeightThatIsNoIntegerShowsTheErrorBox) {
    const QImage before = picture();
    type(form->Edit2, "5O");
    click(form->RadioButton13);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Error);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("'5O' ist kein g\u00FCltiger Integerwert."));
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(form->TextSize, 0);  // the handler's own change stays
}

TEST_F(FormTest, AbsurdBarHeightsAreRefused) {
    const QImage before = picture();
    const QSize window = form->frameGeometry().size();
    for (const char* height : {"-20", "40000", "2147483647", "-2147483648"}) {
        shown.clear();
        type(form->Edit2, height);
        click(form->RadioButton13);
        click(form->RadioButton9);
        ASSERT_EQ(shown.size(), 2u) << height;
        EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(form->frameGeometry().size(), window);
    }
    // Height 0 is refused without a text line; with one, the picture is the
    // text line alone.
    shown.clear();
    type(form->Edit2, "0");
    click(form->RadioButton13);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(picture(), before);
    click(form->RadioButton9);
    EXPECT_EQ(picture().size(), QSize(225, 15));
}

TEST_F(FormTest, TallBarsGrowAndCentreTheWindow) {
    type(form->Edit2, "171");
    click(form->RadioButton13);
    EXPECT_EQ(form->frameGeometry().size(), QSize(590, 421));
    const QRect screen = form->screen()->geometry();
    EXPECT_EQ(form->frameGeometry().top(), std::max(0, (screen.height() - 421) / 2));
    form->move(3, 4);
    type(form->Edit2, "170");
    click(form->RadioButton9);
    EXPECT_EQ(form->frameGeometry().size(), QSize(590, 421));
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(3, 4));
    EXPECT_EQ(picture().height(), 170 + 15);
}

TEST_F(FormTest, BeendenClosesTheWindow) {
    form->Beenden1->trigger();
    EXPECT_FALSE(form->isVisible());
}
