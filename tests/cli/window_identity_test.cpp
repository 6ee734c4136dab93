// The window set up by hand, its "&Kopieren / Speichern" clicked, and
// tarvel-cli asked for the same drawing: the five files are the same bytes.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/up_down_stepper.h"
#include "tests/cli/cases.h"
#include "tests/cli/cli_process.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/window_fixture.h"

using namespace clitest;

namespace {

class WindowAndCli : public testsupport::WindowTest {
protected:
    void press(QToolButton* arrow, int times) {
        for (int i = 0; i < times; ++i) QTest::mouseClick(arrow, Qt::LeftButton);
    }

    QRadioButton* selector(Symbology s) const { return ui.selectorOf(s); }

    // The settings first, on the Code 39 drawing where every control is
    // open, then the data and the symbology.
    void setUpWindow(const Drawing& d) {
        if (d.ratio12) click(ui.ratio12Button);
        click(d.factor == 1 ? ui.factor1Button : d.factor == 2 ? ui.factor2Button : ui.factor3Button);
        if (d.textSize == 0) click(ui.textOffButton);
        else press(ui.textSizeStepper->upButton(), d.textSize - 8);
        // The stepper starts at its lowest position, the quiet zone at 1: the
        // zone is held at 99 while the position goes on to 100, so from there
        // the way down reaches 0.
        if (d.quietZone == 0) {
            press(ui.quietZoneStepper->upButton(), 100);
            press(ui.quietZoneStepper->downButton(), 99);
        } else {
            press(ui.quietZoneStepper->upButton(), d.quietZone - 1);
        }
        type(ui.barHeightEdit, QString::number(d.barHeight), true);
        type(ui.dataEdit, d.data);
        if (!selector(d.kind)->isVisible()) check(selector(d.kind));
        else if (!selector(d.kind)->isChecked()) click(selector(d.kind));
        // A switch draws the data as typed; Enter completes it in the field,
        // as the command line completes it.
        QTest::keyClick(ui.dataEdit, Qt::Key_Return);
    }
};

}  // namespace

TEST_F(WindowAndCli, SameFilesForEveryDrawing) {
    for (const Drawing& d : kDrawings) {
        SCOPED_TRACE(d.symbology + std::string(" ") + d.data.toStdString());
        TearDown();
        SetUp();
        setUpWindow(d);
        ASSERT_TRUE(shown.empty()) << shown.front().text.toStdString();
        ASSERT_EQ(window->settings().factor, d.factor);
        ASSERT_EQ(window->settings().quietZone, d.quietZone);
        ASSERT_EQ(window->settings().textSize, d.textSize);

        testsupport::TemporaryCwd cwd;
        exportByClick();
        ASSERT_TRUE(shown.empty());
        const QStringList names = cwd.entries();
        ASSERT_EQ(names.size(), 5);

        QTemporaryDir cliDir;
        const CliResult run = runCli(d.arguments(), cliDir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.out).trimmed(), ui.dataEdit->text());
        EXPECT_EQ(QDir(cliDir.path()).entryList(QDir::Files, QDir::Name), names);
        for (const QString& name : names)
            EXPECT_EQ(testsupport::readFile(cliDir.path() + '/' + name), testsupport::readFile(name)) << name.toStdString();
    }
}
