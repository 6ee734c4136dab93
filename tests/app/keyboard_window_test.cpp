// The window by keyboard: Tab visits the controls in one fixed order,
// whichever buttons are checked (a group is entered at its checked
// button), Shift+Tab goes back the same way, the steppers and the picture
// show the focus, access keys are unique and reach their controls, and
// every control has a German accessible name.

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include "app/focus_marker.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

class KeyboardWindow : public WindowTest {
protected:
    // The object names of the focus widget after each press, starting from
    // the data field.
    QStringList tabThrough(int presses, bool backwards = false) {
        ui.dataEdit->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        for (int i = 0; i < presses; ++i) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus) break;
            QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                            backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        return visited;
    }
};

}  // namespace

TEST_F(KeyboardWindow, TabOrderIsTheSameWhicheverButtonsAreChecked) {
    struct State {
        const char* name;
        std::vector<QRadioButton*> checks;
        QStringList order;
    };
    const State states[] = {
        {"at start",
         {},
         {"barHeightEdit", "code39Button", "ratio13Button", "factor1Button", "textOnButton", "textSizeStepper",
          "exportButton", "quietZoneStepper", "pictureScroll", "dataEdit"}},
        {"2/5, 1 : 2, factor 2, nein",
         {ui.interleavedButton, ui.ratio12Button, ui.factor2Button, ui.textOffButton},
         {"barHeightEdit", "interleavedButton", "ratio12Button", "factor2Button", "textOffButton", "textSizeStepper",
          "exportButton", "quietZoneStepper", "pictureScroll", "dataEdit"}},
        // The ratio group is disabled for EAN and is passed over.
        {"then EAN 8, factor 3",
         {ui.ean8Button, ui.factor3Button},
         {"barHeightEdit", "ean8Button", "factor3Button", "textOffButton", "textSizeStepper", "exportButton",
          "quietZoneStepper", "pictureScroll", "dataEdit"}},
        // EAN 13 takes an add-on, typed after the data.
        {"then EAN 13",
         {ui.ean13Button},
         {"addOnEdit", "barHeightEdit", "ean13Button", "factor3Button", "textOffButton", "textSizeStepper",
          "exportButton", "quietZoneStepper", "pictureScroll", "dataEdit"}},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        for (QRadioButton* b : s.checks) click(b);
        EXPECT_EQ(tabThrough(s.order.size()), s.order);
        // Backwards: the same stops in reverse, back to the data field.
        QStringList back = s.order;
        back.removeLast();
        std::reverse(back.begin(), back.end());
        back << QStringLiteral("dataEdit");
        EXPECT_EQ(tabThrough(back.size(), true), back);
    }
}

TEST_F(KeyboardWindow, SteppersShowTheFocusAndStepByArrowKeys) {
    for (tarvel::UpDownStepper* stepper : {ui.textSizeStepper, ui.quietZoneStepper}) {
        SCOPED_TRACE(stepper->objectName().toStdString());
        ui.dataEdit->setFocus();
        const QImage unfocused = stepper->grab().toImage();
        EXPECT_FALSE(tarvel::focusMarkerShown(stepper));
        stepper->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(tarvel::focusMarkerShown(stepper));
        EXPECT_NE(stepper->grab().toImage(), unfocused);
    }
    ui.quietZoneStepper->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.quietZoneStepper, Qt::Key_Up);
    EXPECT_EQ(ui.quietZoneEdit->text(), QStringLiteral("2"));
}

TEST_F(KeyboardWindow, AccessKeysAreUniqueWithinTheWindow) {
    QStringList captions;
    for (auto* b : window->findChildren<QAbstractButton*>()) captions << b->text();
    for (auto* g : window->findChildren<QGroupBox*>()) captions << g->title();
    for (auto* l : window->findChildren<QLabel*>()) captions << l->text();
    for (auto* m : window->menuBar()->findChildren<QMenu*>()) {
        captions << m->title();
        // An action that opens a menu repeats that menu's title, counted
        // above: the menu bar's overflow menu holds the menus that do not
        // fit beside "Datei".
        for (QAction* a : m->actions())
            if (!a->menu()) captions << a->text();
    }
    const QRegularExpression accessKey(QStringLiteral("&([^&])"));
    QMap<QChar, QString> seen;
    for (const QString& caption : captions) {
        auto it = accessKey.globalMatch(caption);
        while (it.hasNext()) {
            const QChar key = it.next().captured(1).at(0).toLower();
            EXPECT_FALSE(seen.contains(key)) << "&" << QString(key).toStdString() << " in \""
                                             << caption.toStdString() << "\" and \""
                                             << seen.value(key).toStdString() << "\"";
            seen.insert(key, caption);
        }
    }
    for (const char* expected : {"d", "r", "f", "t", "k", "n", "g", "c", "z"}) EXPECT_TRUE(seen.contains(QChar::fromLatin1(*expected))) << expected;
}

TEST_F(KeyboardWindow, EveryControlThatTakesTheFocusHasAGermanAccessibleName) {
    int checked = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window.get())) continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className() << " "
                                                     << w->objectName().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 15);
    for (QAction* a : ui.fileMenu->actions())
        if (!a->isSeparator()) {
            EXPECT_FALSE(a->text().isEmpty());
        }
}

TEST_F(KeyboardWindow, AccessKeysReachTheFieldsAndGroups) {
    struct Case {
        Qt::Key key;
        QWidget* reached;
    };
    const Case cases[] = {
        {Qt::Key_N, ui.dataEdit},
        {Qt::Key_G, ui.barHeightEdit},
        {Qt::Key_C, ui.code39Button},  // a group is entered at its checked button
        {Qt::Key_Z, ui.quietZoneStepper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reached->objectName().toStdString());
        ui.exportButton->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(window.get(), c.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.reached);
    }
}

TEST_F(KeyboardWindow, ThePictureShowsItsTabStop) {
    const QStringList visited = tabThrough(9);
    ASSERT_EQ(visited.last(), QStringLiteral("pictureScroll"));
    EXPECT_TRUE(tarvel::focusMarkerShown(ui.pictureScroll));
    const QImage focused = ui.pictureScroll->grab().toImage();
    QTest::keyClick(ui.pictureScroll, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ui.dataEdit);
    EXPECT_FALSE(tarvel::focusMarkerShown(ui.pictureScroll));
    EXPECT_NE(ui.pictureScroll->grab().toImage(), focused);
}
