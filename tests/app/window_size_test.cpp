// The window's size: its minimum keeps every group whole, whatever the
// status line says, and a wider window gives the extra width to the data
// field, so that a long GS1 element string can be read in it.

#include <functional>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTest>

#include "app/status_line.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

// 48 characters.
const QString kGs1Data = QStringLiteral("(01)04006381333931(17)270315(10)L4A7Q2(21)8KX3M9");

class WindowSize : public WindowTest {
protected:
    // Every visible control of the panel inside it, every group's buttons
    // inside their group, none over another, the panel whole inside the
    // client area, which neither the picture nor the status line covers.
    ::testing::AssertionResult everyGroupWhole() const {
        QWidget* client = window->centralWidget();
        if (!client->rect().contains(ui.controlPanel->geometry()))
            return ::testing::AssertionFailure() << "the panel is cut off in the client area";
        if (ui.pictureScroll->geometry().intersects(ui.controlPanel->geometry()))
            return ::testing::AssertionFailure() << "the picture lies over the panel";
        const QRect clientInWindow(client->mapTo(window.get(), QPoint(0, 0)), client->size());
        if (ui.statusLine->geometry().intersects(clientInWindow))
            return ::testing::AssertionFailure() << "the status line lies over the client area";
        if (!window->rect().contains(ui.statusLine->geometry()))
            return ::testing::AssertionFailure() << "the status line is cut off";
        std::vector<QWidget*> controls;
        for (QWidget* w : ui.controlPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) controls.push_back(w);
        for (QWidget* w : controls) {
            if (!ui.controlPanel->rect().contains(w->geometry()))
                return ::testing::AssertionFailure() << w->objectName().toStdString() << " is cut off";
            if (auto* box = qobject_cast<QGroupBox*>(w))
                for (QWidget* inner : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (inner->isVisible() && !box->rect().contains(inner->geometry()))
                        return ::testing::AssertionFailure() << inner->objectName().toStdString() << " is cut off";
            for (QWidget* other : controls)
                if (other != w && other->geometry().intersects(w->geometry()))
                    return ::testing::AssertionFailure() << w->objectName().toStdString() << " and "
                                                         << other->objectName().toStdString() << " overlap";
        }
        return ::testing::AssertionSuccess();
    }

    // What the field shows of its text from the first character on: the
    // text's width and the room for it, and the position at its right end.
    static int lastVisiblePosition(QLineEdit* field) {
        field->home(false);
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        return field->cursorPositionAt(QPoint(field->width() - frame - 1, field->height() / 2));
    }
    static int contentWidth(QLineEdit* field) {
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        const QMargins text = field->textMargins();
        // QLineEdit keeps 2 pixels on either side of its text.
        return field->contentsRect().width() - 2 * frame - text.left() - text.right() - 2 * 2;
    }
};

}  // namespace

TEST_F(WindowSize, TheSmallestWindowKeepsEveryGroupWhole) {
    struct State {
        const char* name;
        std::function<void()> reach;
    };
    const State states[] =
        {
            {"at start", [] {}},
            {"QR-Code with its level", [this] { pickSymbology(QStringLiteral("QR-Code")); }},
            {"Data Matrix with its shape", [this] { pickSymbology(QStringLiteral("Data Matrix")); }},
            // Long enough for several lines of the status line.
            {"a long refusal in the status line",
             [this] {
        click(ui.code39Button);
        type(ui.dataEdit, kGs1Data + kGs1Data);
        click(ui.ean13Button);
             }},
    };
    for (const State& s : states) {
        SCOPED_TRACE(s.name);
        resizeWindow(590, 351);
        // Once a menu picked before has closed and events have run, the
        // offscreen platform leaves that menu the active window; a user's
        // click would activate the main window again.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(window->isActiveWindow());
        s.reach();
        // The status line's last word on the picture, its reading.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ui.statusLine->scanCheckText() != tarvel::StatusLine::kScanCheckPending; },
                            10000));
        // The reading of the new picture may still be on its way and change
        // the status line's height: the window reaches its minimum once that
        // has settled.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
            resizeWindow(1, 1);
            return window->size() == window->minimumSize();
            },
            10000))
            << window->width() << " x " << window->height() << " at a minimum of " << window->minimumWidth() << " x "
            << window->minimumHeight();
        EXPECT_GT(window->minimumWidth(), 1);
        EXPECT_TRUE(everyGroupWhole());
        // A strip of the picture stays.
        EXPECT_GT(ui.pictureScroll->height(), 0);
        EXPECT_EQ(ui.pictureScroll->width(), window->centralWidget()->width());
    }
    // At the minimum width the groups keep their designed places.
    EXPECT_EQ(ui.symbologyBox->geometry(), QRect(144, 17, 121, 88));
    EXPECT_EQ(ui.quietZoneBox->geometry(), QRect(488, 16, 73, 89));
    EXPECT_EQ(ui.dataEdit->geometry(), QRect(8, 36, 121, 21));
}

TEST_F(WindowSize, TheDataFieldWidensWithTheWindow) {
    type(ui.dataEdit, kGs1Data);
    ASSERT_EQ(ui.dataEdit->text().size(), 48);
    // At the start's width the field shows only the start of it.
    EXPECT_GT(ui.dataEdit->fontMetrics().horizontalAdvance(kGs1Data), contentWidth(ui.dataEdit));
    EXPECT_LT(lastVisiblePosition(ui.dataEdit), 48);

    resizeWindow(1280, window->height());
    ASSERT_EQ(window->width(), 1280);
    EXPECT_LE(ui.dataEdit->fontMetrics().horizontalAdvance(kGs1Data), contentWidth(ui.dataEdit));
    EXPECT_EQ(lastVisiblePosition(ui.dataEdit), 48);
    // The field takes the extra width; the groups keep their distance from
    // the right edge and their sizes, and stay whole.
    const int extra = ui.controlPanel->width() - 590;
    EXPECT_EQ(ui.dataEdit->geometry(), QRect(8, 36, 121 + extra, 21));
    EXPECT_EQ(ui.symbologyBox->geometry(), QRect(144 + extra, 17, 121, 88));
    EXPECT_EQ(ui.quietZoneBox->geometry(), QRect(488 + extra, 16, 73, 89));
    EXPECT_EQ(ui.exportButton->geometry(), QRect(8, 112, 121, 25));
    EXPECT_TRUE(everyGroupWhole());

    // Narrower again, the design comes back.
    resizeWindow(590, window->height());
    EXPECT_EQ(ui.dataEdit->geometry(), QRect(8, 36, 121, 21));
    EXPECT_EQ(ui.symbologyBox->geometry(), QRect(144, 17, 121, 88));
}
