// "Drucken…" driven through the print dialog and the module width dialog,
// printing into a PDF file at a set resolution, as "print to file" does:
// every module of the printout is the chosen whole number of dots, and the
// printout scans.

#include <set>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/module_width_dialog.h"
#include "app/status_line.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/modal.h"
#include "tests/support/rasterise.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

class PrintWindow : public WindowTest {
protected:
    void SetUp() override {
        QSettings().clear();
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        QPrinter& printer = window->printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("druck.pdf")));
        printer.setResolution(kDpi);
    }

    // Prints with the given module width typed into the dialog; returns
    // the rounding the dialog showed.
    QString print(double millimetres) {
        QString rounding;
        testsupport::answerNextDialog<QPrintDialog>([&](QPrintDialog* d) {
            testsupport::answerNextDialog<tarvel::ModuleWidthDialog>([&](tarvel::ModuleWidthDialog* w) {
                w->widthField->setFocus();
                w->widthField->selectAll();
                QTest::keyClicks(w->widthField, QLocale(QLocale::German).toString(millimetres, 'f', 2));
                rounding = w->roundingLabel->text();
                w->accept();
            });
            d->accept();
        });
        pressCtrlP();
        return rounding;
    }

    // The window is active again once a dialog has closed, as on a desktop;
    // the offscreen platform needs to be told.
    void pressCtrlP() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    }

    static constexpr int kDpi = 300;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PrintWindow, EveryModuleIsWholeDotsAndThePrintoutScans) {
    click(window->factor3Button);  // printing does not depend on the factor on screen
    EXPECT_EQ(print(0.33), QStringLiteral("0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi"));
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    const QImage page = testsupport::rasterisePdf(testsupport::readFile(dir.filePath(QStringLiteral("druck.pdf"))), kDpi);
    ASSERT_FALSE(page.isNull());

    int top = 0;
    while (top < page.height() && testsupport::runLengths(page, top).empty()) ++top;
    ASSERT_LT(top, page.height());
    const std::vector<int> runs = testsupport::runLengths(page, top + 2);
    // Code 39 at factor 1: narrow elements 1 module, wide ones 3.
    std::set<int> widths(runs.begin(), runs.end());
    EXPECT_EQ(widths, (std::set<int>{4, 12}));
    EXPECT_EQ(testsupport::decode(page, ZXing::BarcodeFormat::Code39).text, "400638133368");
    EXPECT_TRUE(window->statusLine->text().contains(QStringLiteral("4 Punkte"))) << window->statusLine->text().toStdString();
}

TEST_F(PrintWindow, TheModuleWidthIsRememberedAndCancellingPrintsNothing) {
    print(0.5);
    QFile::remove(dir.filePath(QStringLiteral("druck.pdf")));
    int offeredMicrometres = 0;
    testsupport::answerNextDialog<QPrintDialog>([&](QPrintDialog* d) {
        testsupport::answerNextDialog<tarvel::ModuleWidthDialog>([&](tarvel::ModuleWidthDialog* w) {
            offeredMicrometres = w->module().requestedMicrometres;
            w->reject();
        });
        d->accept();
    });
    pressCtrlP();
    EXPECT_EQ(offeredMicrometres, 500);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("druck.pdf"))));
    EXPECT_TRUE(shown.empty());
}
