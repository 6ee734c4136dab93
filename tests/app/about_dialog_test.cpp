// The Info dialog: its layout, showing it from the menu without blocking the
// main window, the keys and buttons that hide it, and where it reopens.

#include <set>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "app/about_dialog.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

class AboutTest : public WindowTest {
protected:
    tarvel::AboutDialog* box() const { return window->aboutDialog(); }
    // The dialog's own window counts as active while its main window is
    // (it is transient for it), so wait for the application's active window.
    static bool becomesActive(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    void openAbout() {
        ui.aboutAction->trigger();
        ASSERT_TRUE(becomesActive(box()));
    }
    void backToMainWindow() {
        window->activateWindow();
        ASSERT_TRUE(becomesActive(window.get()));
    }
    int visibleInfoDialogs() const {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<tarvel::AboutDialog*>(w) && w->isVisible()) ++n;
        return n;
    }
};

}  // namespace

TEST_F(AboutTest, BuiltWhenFirstOpened) {
    EXPECT_FALSE(window->aboutDialogBuilt());
    EXPECT_EQ(window->findChild<tarvel::AboutDialog*>(), nullptr);
    ui.aboutAction->trigger();
    ASSERT_TRUE(window->aboutDialogBuilt());
    EXPECT_TRUE(becomesActive(box()));
    EXPECT_EQ(window->findChildren<tarvel::AboutDialog*>().size(), 1);
}

TEST_F(AboutTest, HiddenAtStartWithItsLayout) {
    ASSERT_NE(box(), nullptr);
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(box()->windowTitle(), "Info");
    EXPECT_FALSE(box()->isModal());
    EXPECT_EQ(box()->size(), QSize(298, 213));
    EXPECT_EQ(box()->minimumSize(), box()->maximumSize());
    const Qt::WindowFlags flags = box()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(box()->parentWidget(), window.get());

    struct Place { QWidget* w; QWidget* parent; QRect r; };
    const Place places[] = {
        {box()->panel, box(), {8, 8, 281, 161}},
        {box()->iconLabel, box()->panel, {24, 16, 33, 33}},
        {box()->productNameLabel, box()->panel, {64, 16, 162, 13}},
        {box()->versionLabel, box()->panel, {64, 40, 112, 13}},
        {box()->creditsLabel, box()->panel, {8, 80, 153, 13}},
        {box()->commentsLabel, box()->panel, {8, 104, 62, 13}},
        {box()->okButton, box(), {111, 180, 75, 25}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.w->objectName().toStdString());
        EXPECT_EQ(p.w->parentWidget(), p.parent);
        auto* text = qobject_cast<QLabel*>(p.w);
        if (text && p.w != box()->iconLabel) {
            // Labels keep their place and height and show their whole text.
            EXPECT_EQ(p.w->pos(), p.r.topLeft());
            EXPECT_EQ(p.w->height(), p.r.height());
            EXPECT_GE(p.w->width(), p.r.width());
            EXPECT_LE(text->fontMetrics().horizontalAdvance(text->text()), p.w->width());
        } else {
            EXPECT_EQ(p.w->geometry(), p.r);
        }
    }
    EXPECT_EQ(box()->panel->frameShape(), QFrame::Box);
    EXPECT_EQ(box()->panel->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(box()->productNameLabel->text(), "Produktname: Tarvel");
    EXPECT_EQ(box()->versionLabel->text(), "Version:" + QString(10, QLatin1Char(' ')) + "Mai 2003");
    EXPECT_FALSE(box()->creditsLabel->text().trimmed().isEmpty());
    EXPECT_EQ(box()->commentsLabel->text(), "Kommentare: ");
    EXPECT_TRUE(box()->commentsLabel->wordWrap());
    EXPECT_EQ(box()->okButton->text(), "OK");
    EXPECT_TRUE(box()->okButton->isDefault());
}

TEST_F(AboutTest, IconIsItsOwnSixteenColourPicture) {
    const QImage icon = tarvel::AboutDialog::aboutIcon();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    const std::set<QRgb> vga = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::set<QRgb> used;
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = argb.pixel(x, y);
            if (qAlpha(c) == 0) continue;  // the icon's transparent background
            EXPECT_EQ(qAlpha(c), 255);
            used.insert(c & 0xFFFFFF);
        }
    for (QRgb c : used) EXPECT_TRUE(vga.count(c)) << std::hex << c;
    EXPECT_GE(used.size(), 4u);
    EXPECT_TRUE(box()->iconLabel->hasScaledContents());
    EXPECT_EQ(box()->iconLabel->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), argb);
    const QImage windowIcon = window->windowIcon().pixmap(32, 32).toImage();
    EXPECT_NE(windowIcon.convertToFormat(QImage::Format_ARGB32), argb);
}

// The window's icon is the installed one, at 16 and 32 pixels, each drawn
// for its size, in the 16 colours.
TEST_F(AboutTest, TheWindowIconIsTheInstalledIconInSixteenColours) {
    const QList<QSize> sizes = window->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32))) << sizes.size();
    const std::set<QRgb> vga = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (const int size : {16, 32}) {
        const QImage icon = window->windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(size, size));
        int black = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb c = icon.pixel(x, y);
                if (qAlpha(c) == 0) continue;
                EXPECT_TRUE(vga.count(c & 0xFFFFFF)) << std::hex << c;
                black += (c & 0xFFFFFF) == 0;
            }
        EXPECT_GT(black, size) << "the bars are there";
    }
    // At 16 pixels the bars are whole pixels: columns are black from the
    // top bar row to the bottom one, or not at all.
    const QImage small = window->windowIcon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x) {
        const bool top = (small.pixel(x, 5) & 0xFFFFFF) == 0;
        EXPECT_EQ((small.pixel(x, 8) & 0xFFFFFF) == 0, top) << x;
    }
}

TEST_F(AboutTest, AboutTwiceShowsOneDialogCentredOnTheScreen) {
    window->move(3, 4);  // centred on the screen, not over the main window
    openAbout();
    openAbout();
    EXPECT_EQ(visibleInfoDialogs(), 1);
    EXPECT_TRUE(box()->isActiveWindow());
    const QRect screen = box()->screen()->geometry();
    const QSize outer = box()->frameGeometry().size();
    EXPECT_EQ(box()->frameGeometry().topLeft(),
              QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2));
}

TEST_F(AboutTest, MainWindowKeepsWorkingWhileTheDialogIsOpen) {
    openAbout();
    // The dialog belongs to the main window and stays above it.
    ASSERT_NE(box()->windowHandle(), nullptr);
    EXPECT_EQ(box()->windowHandle()->transientParent(), window->windowHandle());
    // Clicks through the main window's own window, where a modal dialog
    // would block them.
    const auto clickInWindow = [this](QWidget* w) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(window.get(), QPoint(6, w->height() / 2)));
    };
    clickInWindow(ui.factor2Button);
    clickInWindow(ui.quietZoneStepper->upButton());
    type(ui.barHeightEdit, "60", true);
    EXPECT_EQ(window->settings().factor, 2);
    EXPECT_EQ(window->settings().quietZone, 2);
    EXPECT_EQ(picture().size(), QSize(2 * 2 + 2 * 223, 60 + 15));
    EXPECT_TRUE(box()->isVisible());
    EXPECT_TRUE(shown.empty());
}

TEST_F(AboutTest, EscapeKeepsTheDialogEnterAndCloseHideIt) {
    openAbout();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), box());
    QTest::keyClick(focus, Qt::Key_Escape);
    EXPECT_TRUE(box()->isVisible());
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_FALSE(box()->isVisible());

    openAbout();
    QTest::mouseClick(box()->okButton, Qt::LeftButton);
    EXPECT_FALSE(box()->isVisible());

    // The caption's close button hides the same dialog; it is not destroyed.
    openAbout();
    const QPointer<tarvel::AboutDialog> same = box();
    box()->windowHandle()->close();
    EXPECT_FALSE(box()->isVisible());
    openAbout();
    EXPECT_EQ(box(), same.data());
    EXPECT_TRUE(box()->isVisible());
}

TEST_F(AboutTest, ReopensWhereTheUserLeftIt) {
    openAbout();
    box()->move(40, 30);
    const QRect moved = box()->frameGeometry();
    QTest::mouseClick(box()->okButton, Qt::LeftButton);
    openAbout();
    EXPECT_EQ(box()->frameGeometry(), moved);
}

// The activation step runs at the first activation only, so returning to the
// main window keeps the user's choices and their picture.
TEST_F(AboutTest, ReturningToTheMainWindowKeepsSettingsAndPicture) {
    click(ui.factor3Button);
    click(ui.ratio12Button);
    click(ui.textOffButton);
    QTest::mouseClick(ui.quietZoneStepper->upButton(), Qt::LeftButton);
    type(ui.barHeightEdit, "70", true);
    const QImage before = picture();
    ASSERT_EQ(before.size(), QSize(2 * 2 + 3 * 182, 70));

    openAbout();
    backToMainWindow();  // with the dialog still open
    openAbout();
    QTest::mouseClick(box()->okButton, Qt::LeftButton);
    backToMainWindow();

    EXPECT_EQ(window->settings().factor, 3);
    EXPECT_EQ(window->settings().quietZone, 2);
    EXPECT_EQ(window->settings().textSize, 0);
    EXPECT_EQ(ui.quietZoneEdit->text(), "2");
    EXPECT_TRUE(ui.textOffButton->isChecked());
    EXPECT_TRUE(ui.ratio12Button->isChecked());
    EXPECT_EQ(picture(), before);
    EXPECT_TRUE(shown.empty());
}

// A fixed-size box: its caption offers closing only, on the window the
// window system gets as well.
TEST_F(AboutTest, TheCaptionOffersNoMaximise) {
    openAbout();
    ASSERT_NE(box()->windowHandle(), nullptr);
    const Qt::WindowFlags flags = box()->windowHandle()->flags();
    EXPECT_FALSE(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}
