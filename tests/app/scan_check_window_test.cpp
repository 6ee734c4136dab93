// Every picture the window shows is read back as drawn, off the window's
// thread, and the status line says whether it reads and what falls short
// of the symbology's standard.

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "app/status_line.h"
#include "app/up_down_stepper.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;
using tarvel::StatusLine;

namespace {

class ScanCheckWindow : public WindowTest {
protected:
    // The verdict on the picture on show, once the reading has ended.
    QString verdict() {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return ui.statusLine->scanCheckText() != StatusLine::kScanCheckPending; }, 10000));
        return ui.statusLine->scanCheckText();
    }
};

}  // namespace

TEST_F(ScanCheckWindow, TheDefaultQuietZoneIsNamedAndTheStandardOneReads) {
    EXPECT_EQ(verdict(), QStringLiteral("Lesbar: Code 39 400638133368 – unter der Norm: Ruhezone 1 Pixel: Code 39 "
                                        "braucht 10 Module (also mindestens 10 Pixel)"));
    for (int i = 1; i < 10; ++i) QTest::mouseClick(ui.quietZoneStepper->upButton(), Qt::LeftButton);
    ASSERT_EQ(window->settings().quietZone, 10);
    EXPECT_EQ(verdict(), QStringLiteral("Lesbar: Code 39 400638133368"));

    // Typing redraws, and the verdict follows the newest picture.
    type(ui.dataEdit, QStringLiteral("A"));
    type(ui.dataEdit, QStringLiteral("AB"));
    EXPECT_EQ(verdict(), QStringLiteral("Lesbar: Code 39 AB"));

    // 63 modules: bars of 15 % of them are 10 pixels at least.
    type(ui.barHeightEdit, QStringLiteral("1"), true);
    EXPECT_EQ(verdict(), QStringLiteral("Nicht lesbar: kürzeste Balken 1 Pixel: Code 39 braucht mindestens 10 Pixel "
                                        "(15 % der Symbollänge)"));
}
