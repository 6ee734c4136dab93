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

    QRadioButton* selector(Symbology s) const { return window->selectorOf(s); }

    // The settings first, on the Code 39 drawing where every control is
    // open, then the data and the symbology.
    void setUpWindow(const Drawing& d) {
        if (d.ratio12) click(window->ratio12Button);
        click(d.factor == 1 ? window->factor1Button : d.factor == 2 ? window->factor2Button : window->factor3Button);
        if (d.textSize == 0) click(window->textOffButton);
        else press(window->textSizeStepper->upButton(), d.textSize - 8);
        // The stepper starts at its lowest position and cannot go below the
        // quiet zone of 1 it starts with; 0 is set as the window holds it.
        if (d.quietZone == 0) window->quietZone = 0;
        else press(window->quietZoneStepper->upButton(), d.quietZone - 1);
        type(window->barHeightEdit, QString::number(d.barHeight), true);
        type(window->dataEdit, d.data);
        if (selector(d.kind)->isVisible()) {
            if (selector(d.kind)->isChecked()) type(window->dataEdit, d.data, true);
            else click(selector(d.kind));
        } else {
            check(selector(d.kind));
        }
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
        ASSERT_EQ(window->factor, d.factor);
        ASSERT_EQ(window->quietZone, d.quietZone);
        ASSERT_EQ(window->textSize, d.textSize);

        testsupport::TemporaryCwd cwd;
        exportByClick();
        ASSERT_TRUE(shown.empty());
        const QStringList names = cwd.entries();
        ASSERT_EQ(names.size(), 5);

        QTemporaryDir cliDir;
        const CliResult run = runCli(d.arguments(), cliDir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(run.out).trimmed(), window->dataEdit->text());
        EXPECT_EQ(QDir(cliDir.path()).entryList(QDir::Files, QDir::Name), names);
        for (const QString& name : names)
            EXPECT_EQ(testsupport::readFile(cliDir.path() + '/' + name), testsupport::readFile(name)) << name.toStdString();
    }
}
