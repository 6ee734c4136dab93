// The status line says what the picture holds, marks input that is not
// drawn yet (typed, or refused), and says where an export put its files.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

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

// Long data elides the status line instead of widening the window past the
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

    // The line shows what fits, and the whole text as its tooltip.
    const auto* line = ui.statusLine->findChild<QLabel*>(QStringLiteral("statusLineText"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->toolTip(), status());
    EXPECT_NE(line->text(), status());
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Bild: Code 39, TARVEL"))) << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith(QStringLiteral(" Pixel"))) << line->text().toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
}
