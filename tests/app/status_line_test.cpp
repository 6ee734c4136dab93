// The status line says what the picture holds, marks input that is not
// drawn yet (typed, or refused), and says where an export put its files.

#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include "app/status_line.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/window_fixture.h"

using testsupport::ShownMessage;
using testsupport::WindowTest;
using tarvel::StatusLine;

namespace {

class StatusLineWindow : public WindowTest {
protected:
    QString status() const { return ui.statusLine->text(); }
};

const QString kDefaultPicture = QStringLiteral("Bild: Code 39, 400638133368, 225 × 65 Pixel");

}  // namespace

TEST_F(StatusLineWindow, SaysWhatThePictureHoldsAfterEveryDrawing) {
    EXPECT_EQ(status(), kDefaultPicture);
    click(ui.ean13Button);
    // The check digit the drawing appended is named.
    EXPECT_EQ(status(), QStringLiteral("Bild: EAN 13, 4006381333689, %1 × %2 Pixel – Prüfziffer 9 angehängt")
                            .arg(picture().width())
                            .arg(picture().height()));
    // A setting draws as Enter does: the check digit goes into the field,
    // and is named once more.
    click(ui.factor2Button);
    EXPECT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333689"));
    EXPECT_TRUE(status().endsWith(QStringLiteral(" – Prüfziffer 9 angehängt"))) << status().toStdString();
    click(ui.factor1Button);
    EXPECT_TRUE(status().endsWith(QStringLiteral("%1 × %2 Pixel").arg(picture().width()).arg(picture().height())));
}

// Typed data is drawn as it stands; a bar height waits for Enter, since
// the window would jump with every keystroke.
TEST_F(StatusLineWindow, MarksATypedBarHeightUntilEnterDrawsIt) {
    type(ui.dataEdit, QStringLiteral("TARVEL"));
    EXPECT_EQ(status(), QStringLiteral("Bild: Code 39, TARVEL, %1 × 65 Pixel").arg(picture().width()));
    type(ui.barHeightEdit, QStringLiteral("80"));
    EXPECT_EQ(status(), QStringLiteral("Bild: Code 39, TARVEL, %1 × 65 Pixel – ").arg(picture().width()) +
                            StatusLine::kInputPending);
    type(ui.dataEdit, QStringLiteral("TARVEL"), true);
    EXPECT_EQ(status(), QStringLiteral("Bild: Code 39, TARVEL, %1 × 95 Pixel").arg(picture().width()));
}

TEST_F(StatusLineWindow, MarksInputARefusalLeftUndrawn) {
    click(ui.ean13Button);
    const QString ean = status().left(status().indexOf(QStringLiteral(" – ")));
    type(ui.dataEdit, QStringLiteral("123"), true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, ShownMessage::Warning);
    EXPECT_EQ(status(), ean + QStringLiteral(" – Nicht gezeichnet: EAN 13: noch 9 Ziffern"));
    EXPECT_FALSE(ui.pictureView->isCurrent());
}

TEST_F(StatusLineWindow, SaysWhereTheExportPutItsFiles) {
    testsupport::TemporaryCwd cwd;
    exportByClick();
    ASSERT_TRUE(shown.empty());
    const QString where = QDir(cwd.path()).absolutePath();
    EXPECT_TRUE(status().startsWith(kDefaultPicture + QStringLiteral(" – ")));
    EXPECT_TRUE(status().contains(where)) << status().toStdString();
    // The next drawing speaks of its own picture only.
    click(ui.factor2Button);
    EXPECT_FALSE(status().contains(where));
}

// Long data wraps the status line instead of widening the window past the
// screen: a window manager could not shrink a window whose minimum width
// is wider than the screen.
TEST_F(StatusLineWindow, LongDataKeepsTheWindowWithinTheScreen) {
    const QString data = QStringLiteral("TARVEL-").repeated(29).left(200);
    type(ui.dataEdit, data, true);
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    ASSERT_TRUE(status().contains(data));

    const int room = window->screen()->availableGeometry().width();
    EXPECT_LE(window->frameGeometry().width(), room);
    EXPECT_LE(window->minimumSizeHint().width(), room);
    EXPECT_LE(window->minimumSize().width(), room);

    // The line shows it all, on as many lines as it takes.
    const auto* line = ui.statusLine->findChild<QLabel*>(QStringLiteral("statusLineText"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), status());
    EXPECT_EQ(line->toolTip(), status());
    EXPECT_LE(line->heightForWidth(line->width()), line->height());
    EXPECT_GT(line->height(), line->fontMetrics().height());
}

// The end of the line is what matters most: why the picture is not drawn,
// where the files went. It is never cut off, at the window's minimum width
// or at a wide one; the line takes a second line instead.
TEST_F(StatusLineWindow, ShowsEveryWordOfALongMessageAtEveryWidth) {
    testsupport::TemporaryCwd cwd;
    struct Case {
        const char* name;
        std::function<void()> make;
        QString end;  // how the message ends
    };
    const Case cases[] =
        {
            {"a refusal",
             [this] {
        type(ui.dataEdit, QStringLiteral("(01)04006381333931(17)270315(10)L4A7Q2(21)8KX3M9"));
        click(ui.ean13Button);
             },
             QString::fromUtf8(" – Nicht gezeichnet: '(' ist kein gültiger Integerwert")},
            {"a save",
             [this] {
        type(ui.dataEdit, QStringLiteral("TARVEL"));
        exportByClick();
             },
             QStringLiteral(" – 5 Dateien gespeichert in ") +
                 QDir::toNativeSeparators(QDir(cwd.path()).absolutePath())},
               };
    const auto* line = ui.statusLine->findChild<QLabel*>(QStringLiteral("statusLineText"));
    const auto* scanCheck = ui.statusLine->findChild<QLabel*>(QStringLiteral("scanCheckText"));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(scanCheck, nullptr);
    for (const Case& c : cases) {
        click(ui.code39Button);
        c.make();
        ASSERT_TRUE(status().endsWith(c.end)) << status().toStdString();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ui.statusLine->scanCheckText() != StatusLine::kScanCheckPending; }, 10000));
        for (const int width : {1, 1280}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width));
            resizeWindow(width, window->height());
            for (const QLabel* part : {line, scanCheck}) {
                SCOPED_TRACE(part->objectName().toStdString());
                EXPECT_EQ(part->text(), part == line ? status() : ui.statusLine->scanCheckText());
                EXPECT_FALSE(part->text().contains(QChar(0x2026)));
                // All its lines fit in its place, and its place in the line.
                EXPECT_LE(part->heightForWidth(part->width()), part->height());
                EXPECT_GT(part->width(), 0);
                EXPECT_TRUE(
                    ui.statusLine->rect().contains(QRect(part->mapTo(ui.statusLine, QPoint(0, 0)), part->size())));
            }
            EXPECT_FALSE(QRect(line->mapTo(window.get(), QPoint(0, 0)), line->size())
                             .intersects(QRect(scanCheck->mapTo(window.get(), QPoint(0, 0)), scanCheck->size())));
            EXPECT_TRUE(window->rect().contains(ui.statusLine->geometry()));
            // The controls above keep their room.
            const QRect panel(ui.controlPanel->mapTo(window.get(), QPoint(0, 0)), ui.controlPanel->size());
            EXPECT_LE(panel.bottom(), ui.statusLine->geometry().top());
            EXPECT_GE(panel.top(), window->centralWidget()->mapTo(window.get(), QPoint(0, 0)).y());
        }
        resizeWindow(590, 351);
        QApplication::setActiveWindow(window.get());
    }
}
