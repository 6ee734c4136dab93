// "Ansicht": the picture magnified on screen by repeating its pixels, by
// Ctrl++, Ctrl+-, Ctrl+0 and Ctrl with the mouse wheel, remembered for the
// next window; exports and the clipboard keep the picture as drawn.

#include <functional>

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include "app/status_line.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

class ZoomWindow : public WindowTest {
protected:
    // Every window of the test run shares the settings: each test starts
    // at 1× and leaves no magnification behind for the tests after it.
    void SetUp() override {
        forgetZoom();
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        forgetZoom();
    }
    static void forgetZoom() {
        QSettings settings;
        for (const QString& key : settings.allKeys())
            if (key.startsWith(QStringLiteral("ansicht/"))) settings.remove(key);
    }

    void press(int key) { QTest::keyClick(window.get(), static_cast<Qt::Key>(key), Qt::ControlModifier); }
    void pressTimes(int key, int times) {
        for (int i = 0; i < times; ++i) press(key);
    }
    // One notch of the wheel with Ctrl held, over the picture; positive
    // away from the user.
    void wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QWidget* viewport = ui.pictureScroll->viewport();
        const QPointF at = ui.pictureView->mapTo(viewport, QPointF(4, 4));
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    int zoom() const { return ui.pictureView->zoom(); }

    // Each pixel of `shown` (part of the view at `offset`) is the picture's
    // pixel under it.
    ::testing::AssertionResult repeatsThePicture(const QImage& shown, QPoint offset, int factor) const {
        const QImage original = picture().convertToFormat(QImage::Format_RGB32);
        const QImage view = shown.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < view.width(); ++x) {
                const int px = (x + offset.x()) / factor, py = (y + offset.y()) / factor;
                if (view.pixel(x, y) != original.pixel(px, py))
                    return ::testing::AssertionFailure() << "screen pixel " << x + offset.x() << "," << y + offset.y()
                                                         << " is not picture pixel " << px << "," << py;
            }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST_F(ZoomWindow, TheViewMenuOffersTheThreeSteps) {
    // "Datei", "Barcode", "Ansicht".
    ASSERT_EQ(window->menuBar()->actions().size(), 3);
    EXPECT_EQ(window->menuBar()->actions().at(2)->menu(), ui.viewMenu);
    EXPECT_EQ(ui.viewMenu->title(), QStringLiteral("Ans&icht"));
    struct Step { QAction* action; QKeySequence key; };
    const Step steps[] = {
        {ui.zoomInAction, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {ui.zoomOutAction, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {ui.zoomResetAction, QKeySequence(Qt::CTRL | Qt::Key_0)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action->text().toStdString());
        EXPECT_TRUE(ui.viewMenu->actions().contains(s.action));
        EXPECT_EQ(s.action->shortcut(), s.key);
    }
}

TEST_F(ZoomWindow, KeysAndWheelStepBetweenOneAndEightTimes) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int zoom;
    };
    const Case cases[] = {
        {"Ctrl++", [this] { press(Qt::Key_Plus); }, 2},
        {"Ctrl+= (+ without Shift)", [this] { press(Qt::Key_Equal); }, 3},
        {"Ctrl+-", [this] { press(Qt::Key_Minus); }, 2},
        {"Ctrl+- at 1× stays", [this] { pressTimes(Qt::Key_Minus, 3); }, 1},
        {"Ctrl+wheel away", [this] { wheel(3); }, 4},
        {"Ctrl+wheel towards", [this] { wheel(-1); }, 3},
        {"the wheel alone scrolls", [this] { wheel(2, Qt::NoModifier); }, 3},
        {"Ctrl++ at 8× stays", [this] { pressTimes(Qt::Key_Plus, 7); }, 8},
        {"Ctrl+0", [this] { press(Qt::Key_0); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(zoom(), c.zoom);
        EXPECT_EQ(ui.pictureView->size(), picture().size() * c.zoom);
        EXPECT_EQ(ui.zoomInAction->isEnabled(), c.zoom < 8);
        EXPECT_EQ(ui.zoomOutAction->isEnabled(), c.zoom > 1);
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(ZoomWindow, FourTimesShowsEveryPixelAsFourByFourScreenPixels) {
    click(ui.factor1Button);
    pressTimes(Qt::Key_Plus, 3);
    ASSERT_EQ(zoom(), 4);
    const QImage whole = ui.pictureView->grab().toImage();
    ASSERT_EQ(whole.size(), picture().size() * 4);
    EXPECT_TRUE(repeatsThePicture(whole, QPoint(0, 0), 4));
    // A part that starts and ends inside a magnified pixel, as scrolling
    // exposes it.
    const QRect part(13, 7, 150, 90);
    EXPECT_TRUE(repeatsThePicture(ui.pictureView->grab(part).toImage(), part.topLeft(), 4));
    // Each narrow bar (one module at factor 1) is 4 screen columns wide.
    const QImage row = whole.copy(0, 40, whole.width(), 1).convertToFormat(QImage::Format_RGB32);
    int narrowest = whole.width();
    for (int x = 0, run = 1; x + 1 < row.width(); ++x, ++run)
        if (row.pixel(x, 0) != row.pixel(x + 1, 0)) {
            narrowest = std::min(narrowest, run);
            run = 0;
        }
    EXPECT_EQ(narrowest, 4);
}

TEST_F(ZoomWindow, AMagnifiedPictureLargerThanTheWindowScrolls) {
    EXPECT_EQ(ui.pictureScroll->horizontalScrollBar()->maximum(), 0);
    pressTimes(Qt::Key_Plus, 7);
    ASSERT_EQ(zoom(), 8);
    // Down to the last row and column of the magnified picture, inside the
    // 8-pixel margin around it.
    const QSize needed = picture().size() * 8 + QSize(16, 16);
    const auto overhang = [this, needed] { return needed - ui.pictureScroll->viewport()->size(); };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return ui.pictureScroll->horizontalScrollBar()->maximum() == overhang().width();
    })) << ui.pictureScroll->horizontalScrollBar()->maximum();
    EXPECT_EQ(ui.pictureScroll->verticalScrollBar()->maximum(), overhang().height());
    // The window keeps its size; the picture scrolls within it.
    EXPECT_EQ(window->frameGeometry().size(), QSize(590, 351));
}

TEST_F(ZoomWindow, ExportsAndTheClipboardKeepThePictureAsDrawn) {
    const auto exportedBmp = [this] {
        testsupport::TemporaryCwd cwd;
        click(ui.exportButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ui.statusLine->text().contains(cwd.path()); }));
        return testsupport::readFile(QStringLiteral("Bar.bmp"));
    };
    const QByteArray atOne = exportedBmp();
    ASSERT_FALSE(atOne.isEmpty());
    pressTimes(Qt::Key_Plus, 3);
    ASSERT_EQ(zoom(), 4);
    EXPECT_EQ(exportedBmp(), atOne);
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), picture().size());
    EXPECT_TRUE(shown.empty());
}

TEST_F(ZoomWindow, TheMagnificationSurvivesANewWindow) {
    pressTimes(Qt::Key_Plus, 3);
    ASSERT_EQ(zoom(), 4);
    window.reset();
    window = std::make_unique<tarvel::MainWindow>();
    ui = testsupport::WindowControls(*window);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(zoom(), 4);
    EXPECT_EQ(ui.pictureView->size(), picture().size() * 4);
}
