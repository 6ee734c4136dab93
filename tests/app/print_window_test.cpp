// "Drucken…" driven through the print dialog and the module width dialog,
// printing into a PDF file at a set resolution, as "print to file" does:
// every module of the printout is the chosen whole number of dots, and the
// printout scans.

#include <functional>
#include <set>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/module_width_dialog.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/modal.h"
#include "tests/support/rasterise.h"
#include "tests/support/window_fixture.h"
#include "tests/support/zbar_reader.h"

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
        return printTyped(QLocale(QLocale::German).toString(millimetres, 'f', 2));
    }
    QString printTyped(const QString& typed) {
        QString rounding;
        answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
            typeWidth(w, typed);
            rounding = w->roundingLabel->text();
            w->accept();
            // A width the dialog refuses would keep it open.
            if (w->isVisible()) {
                ADD_FAILURE() << "still open: " << w->problemLabel->text().toStdString() << " after "
                              << w->widthField->text().toStdString();
                w->reject();
            }
        });
        return rounding;
    }

    // Opens the print dialog with Ctrl+P, accepts it, and answers the
    // module width dialog.
    void answerModuleWidth(std::function<void(tarvel::ModuleWidthDialog*)> answer) {
        testsupport::answerNextDialog<QPrintDialog>([answer](QPrintDialog* d) {
            testsupport::answerNextDialog<tarvel::ModuleWidthDialog>(answer);
            d->accept();
        });
        pressCtrlP();
    }

    static void typeWidth(tarvel::ModuleWidthDialog* w, const QString& typed) {
        w->widthField->setFocus();
        w->widthField->selectAll();
        QTest::keyClicks(w->widthField, typed);
    }
    static void clickButton(tarvel::ModuleWidthDialog* w, QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(w->findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }

    static int rememberedMicrometres() {
        return QSettings().value(QStringLiteral("drucken/modulbreiteMikrometer")).toInt();
    }
    // The rounding the status line names, before the printout's self-check.
    QString printed() const {
        return ui.statusLine->text().section(QStringLiteral("Gedruckt: "), 1).section(QStringLiteral(" – "), 0, 0);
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
    click(ui.factor3Button);  // printing does not depend on the factor on screen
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
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("4 Punkte"))) << ui.statusLine->text().toStdString();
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

// The German decimal comma and the decimal point both give the millimetres
// typed; the point is no thousands separator here.
TEST_F(PrintWindow, DecimalCommaAndPointBothGiveTheTypedWidth) {
    struct Case {
        const char* typed;
        int micrometres;
        const char* printed;
    };
    const Case cases[] = {
        {"0.5", 500, "0,50 mm → 6 Punkte = 0,508 mm bei 300 dpi"},
        {"0,5", 500, "0,50 mm → 6 Punkte = 0,508 mm bei 300 dpi"},
        {"0.33", 330, "0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi"},
        {"0.25", 250, "0,25 mm → 3 Punkte = 0,254 mm bei 300 dpi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(printTyped(QString::fromUtf8(c.typed)), QString::fromUtf8(c.printed));
        ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
        EXPECT_EQ(printed(), QString::fromUtf8(c.printed));
        EXPECT_EQ(rememberedMicrometres(), c.micrometres);
    }
}

// A width whose printout would not fit on the page is named in the dialog,
// which stays open for a smaller width or "Abbrechen"; it is never offered
// as the next default.
TEST_F(PrintWindow, AWidthTooLargeForThePageIsNamedAndNotRemembered) {
    print(0.5);
    ASSERT_EQ(rememberedMicrometres(), 500);
    QFile::remove(dir.filePath(QStringLiteral("druck.pdf")));

    struct Case {
        const char* name;
        const char* then;  // typed after the problem is shown; none: "Abbrechen"
        int remembered;
        bool printed;
    };
    const Case cases[] = {
        {"cancelled", nullptr, 500, false},
        {"corrected", "0,4", 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool stayedOpen = false;
        QString problem;
        answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
            typeWidth(w, QStringLiteral("5"));
            clickButton(w, QDialogButtonBox::Ok);
            stayedOpen = w->isVisible() && w->result() != QDialog::Accepted;
            problem = w->problemLabel->isVisible() ? w->problemLabel->text() : QString();
            if (c.then) {
                typeWidth(w, QString::fromUtf8(c.then));
                EXPECT_FALSE(w->problemLabel->isVisible());
                clickButton(w, QDialogButtonBox::Ok);
            } else {
                clickButton(w, QDialogButtonBox::Cancel);
            }
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(problem.contains(QStringLiteral("passt nicht auf die Seite"))) << problem.toStdString();
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(rememberedMicrometres(), c.remembered);
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("druck.pdf"))), c.printed);
    }
    EXPECT_TRUE(printed().startsWith(QStringLiteral("0,40 mm → "))) << printed().toStdString();
}

// The dialog names the printout's size as the width is typed: the factor-1
// drawing (225 x 65 modules) at the rounded module width.
TEST_F(PrintWindow, TheDialogNamesTheSizeOnPaper) {
    click(ui.factor2Button);
    QStringList sizes;
    answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
        for (const char* typed : {"0,33", "0.5"}) {
            typeWidth(w, QString::fromLatin1(typed));
            sizes << w->sizeLabel->text();
        }
        w->reject();
    });
    EXPECT_EQ(sizes, (QStringList{QStringLiteral("76,3 × 22,0 mm bei 0,339 mm Modulbreite"),
                                  QStringLiteral("114,3 × 33,0 mm bei 0,508 mm Modulbreite")}));
}

// "Ruhezone nach Norm" prints EAN-13 with the 11 modules its standard asks
// for left of the first bar (9 of them the room for the leading digit),
// every module 4 dots: the printout, cut at the symbol's edges, reads with
// both decoders as it is. The dialog names the size with that quiet zone,
// the status line the printout's self-check, and the choice is offered
// again; the picture on show keeps the window's quiet zone.
TEST_F(PrintWindow, StandardQuietZoneIsPrintedAndNamed) {
    click(ui.ean13Button);
    const QImage onShow = picture();
    QString sizeAsSet, sizeStandard;
    answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
        EXPECT_FALSE(w->standardQuietZoneCheck->isChecked());
        typeWidth(w, QStringLiteral("0,33"));
        sizeAsSet = w->sizeLabel->text();
        QTest::mouseClick(w->standardQuietZoneCheck, Qt::LeftButton, {},
                          QPoint(5, w->standardQuietZoneCheck->height() / 2));
        sizeStandard = w->sizeLabel->text();
        clickButton(w, QDialogButtonBox::Ok);
    });
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    // As set: 95 modules, the digit room of 9 and the quiet zone on each
    // side; by the standard 11 modules left and 7 right: 113.
    EXPECT_TRUE(sizeAsSet.startsWith(QStringLiteral("39,0 × "))) << sizeAsSet.toStdString();
    EXPECT_TRUE(sizeStandard.startsWith(QStringLiteral("38,3 × "))) << sizeStandard.toStdString();
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("Lesbar: EAN-13 4006381333689")))
        << ui.statusLine->text().toStdString();
    EXPECT_FALSE(ui.statusLine->text().contains(QStringLiteral("Ruhezone")))
        << ui.statusLine->text().toStdString();
    EXPECT_TRUE(picture() == onShow);

    const QImage page = testsupport::rasterisePdf(testsupport::readFile(dir.filePath(QStringLiteral("druck.pdf"))), kDpi);
    ASSERT_FALSE(page.isNull());
    int top = 0;
    while (top < page.height() && testsupport::runLengths(page, top).empty()) ++top;
    ASSERT_LT(top, page.height());
    const QRect printable = window->printer().pageLayout().paintRectPixels(kDpi);
    int firstBlack = 0;
    while (firstBlack < page.width() && qGray(page.pixel(firstBlack, top)) >= 128) ++firstBlack;
    EXPECT_EQ(firstBlack - printable.left(), (2 + 9) * 4);

    const QImage symbol = page.copy(printable.left(), top, (2 * (2 + 9) + 95) * 4, page.height() - top);
    EXPECT_EQ(testsupport::decode(symbol, ZXing::BarcodeFormat::EAN13, 0).text, "4006381333689");
    EXPECT_EQ(testsupport::readWithZbar(symbol, tarvel::Symbology::EAN13), "4006381333689");

    bool offered = false;
    answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
        offered = w->standardQuietZoneCheck->isChecked();
        w->reject();
    });
    EXPECT_TRUE(offered);
}

// "Größe nach Norm" prints EAN-13 at its nominal size: the module 0.33 mm in
// whole dots (4 at 300 dpi), 11 modules left of the first bar, 7 right of
// the last, data bars of at least 69.24 modules. While it is checked the
// width and the quiet zone are fixed; afterwards the width typed before is
// offered again, not 0.33. Code 39 has no nominal size: not offered.
TEST_F(PrintWindow, NominalSizePrintsEan13AsTheStandardSays) {
    click(ui.ean13Button);
    QString size;
    bool widthFixed = false, quietZoneFixed = false;
    answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
        typeWidth(w, QStringLiteral("0,5"));
        EXPECT_TRUE(w->nominalSizeCheck->isEnabled());
        QTest::mouseClick(w->nominalSizeCheck, Qt::LeftButton, {}, QPoint(5, w->nominalSizeCheck->height() / 2));
        widthFixed = !w->widthField->isEnabled() && w->widthField->value() == 0.33;
        quietZoneFixed = !w->standardQuietZoneCheck->isEnabled() && w->standardQuietZoneCheck->isChecked();
        size = w->sizeLabel->text();
        clickButton(w, QDialogButtonBox::Ok);
    });
    EXPECT_TRUE(widthFixed);
    EXPECT_TRUE(quietZoneFixed);
    EXPECT_EQ(size, QStringLiteral("38,3 × 28,1 mm bei 0,339 mm Modulbreite"));
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("Lesbar: EAN-13 4006381333689")))
        << ui.statusLine->text().toStdString();

    const QImage page =
        testsupport::rasterisePdf(testsupport::readFile(dir.filePath(QStringLiteral("druck.pdf"))), kDpi);
    ASSERT_FALSE(page.isNull());
    const QRect printable = window->printer().pageLayout().paintRectPixels(kDpi);
    int top = 0;
    while (top < page.height() && testsupport::runLengths(page, top).empty()) ++top;
    ASSERT_LT(top, page.height());
    int first = -1, last = -1, shortest = page.height();
    for (int x = printable.left(); x < printable.left() + 113 * 4; ++x) {
        int height = 0;
        while (top + height < page.height() && qGray(page.pixel(x, top + height)) < 128) ++height;
        if (height == 0) continue;
        if (first < 0) first = x;
        last = x;
        shortest = std::min(shortest, height);
    }
    EXPECT_EQ(first - printable.left(), 11 * 4);
    EXPECT_EQ(printable.left() + 113 * 4 - 1 - last, 7 * 4);
    EXPECT_GE(shortest * 100, 6924 * 4);
    const QImage symbol = page.copy(printable.left(), top, 113 * 4, 83 * 4);
    EXPECT_EQ(testsupport::decode(symbol, ZXing::BarcodeFormat::EAN13, 0).text, "4006381333689");

    double offeredWidth = 0;
    bool offeredNominal = false;
    answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
        offeredNominal = w->nominalSizeCheck->isChecked();
        QTest::mouseClick(w->nominalSizeCheck, Qt::LeftButton, {}, QPoint(5, w->nominalSizeCheck->height() / 2));
        offeredWidth = w->widthField->value();
        w->reject();
    });
    EXPECT_TRUE(offeredNominal);
    EXPECT_DOUBLE_EQ(offeredWidth, 0.5);

    click(ui.code39Button);
    bool offered = true;
    answerModuleWidth([&](tarvel::ModuleWidthDialog* w) {
        offered = w->nominalSizeCheck->isEnabled() || w->nominalSizeCheck->isChecked();
        w->reject();
    });
    EXPECT_FALSE(offered);
}
