// "Datei › Etikettenbogen…" driven as a user does it: the menu opens the
// dialog, a layout is chosen in its box, the source is the barcode on show
// or a CSV file picked in the file dialog, and the sheet is saved as PDF or
// printed into a PDF file. What comes out is read by independent readers:
// poppler for the pages and their text, zxing-cpp for the labels, cell by
// cell at the positions of the layout.

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "app/label_sheet_dialog.h"
#include "core/sheet_layouts.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/modal.h"
#include "tests/support/rasterise.h"
#include "tests/support/window_fixture.h"

using testsupport::WindowTest;

namespace {

constexpr int kDpi = 300;

tarvel::SheetLayout namedLayout(const std::string& name) {
    for (const tarvel::SheetLayout& layout : tarvel::namedSheetLayouts())
        if (layout.name == name) return layout;
    ADD_FAILURE() << "no layout " << name;
    return {};
}

// A cell of the layout on a page rendered at `pixelsPerMillimetre`, a
// little inside its edges so that no neighbour's outline falls in it.
QRect cellPixels(const tarvel::SheetLayout& layout, int index, double pixelsPerMillimetre) {
    const tarvel::LabelCell cell = tarvel::labelCell(layout, index);
    const auto px = [pixelsPerMillimetre](int micrometres) {
        return static_cast<int>(micrometres / 1000.0 * pixelsPerMillimetre);
    };
    return QRect(px(cell.left), px(cell.top), px(layout.labelWidth), px(layout.labelHeight)).adjusted(3, 3, -3, -3);
}

int darkPixels(const QImage& picture, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(picture.pixel(x, y)) < 100) ++dark;
    return dark;
}

// What the label in a cell of a page rendered at kDpi reads as.
std::string cellText(const QImage& page, const tarvel::SheetLayout& layout, int index) {
    return testsupport::decode(page.copy(cellPixels(layout, index, kDpi / 25.4)), ZXing::BarcodeFormat::EAN13).text;
}

// "Pages:" as poppler's pdfinfo says it.
int pdfPages(const QString& path) {
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(pdfinfo.waitForFinished(60000) && pdfinfo.exitCode() == 0)
        << pdfinfo.readAllStandardError().toStdString();
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

class LabelSheetWindow : public WindowTest {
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

    // The window shows the EAN-13 4006381333931, completed by Enter.
    void showEan13() {
        click(ui.ean13Button);
        type(ui.dataEdit, QStringLiteral("400638133393"), true);
        ASSERT_EQ(ui.dataEdit->text(), QStringLiteral("4006381333931"));
    }

    // Opens "Datei" with Alt+D, clicks "Etikettenbogen…" and runs `answer`
    // in the dialog, which is closed after it.
    void inSheetDialog(const std::function<void(tarvel::LabelSheetDialog*)>& answer) {
        bool answered = false;
        testsupport::answerNextDialog<tarvel::LabelSheetDialog>([&](tarvel::LabelSheetDialog* d) {
            answer(d);
            answered = true;
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("closeButton")), Qt::LeftButton);
        });
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(ui.fileMenu->isVisible()) << "menu not open";
        QAction* action = window->findChild<QAction*>(QStringLiteral("labelSheetAction"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QStringLiteral("Etikettenbogen\u2026"));
        QTest::mouseClick(ui.fileMenu, Qt::LeftButton, {}, ui.fileMenu->actionGeometry(action).center());
        EXPECT_TRUE(answered) << "the dialog did not open";
    }

    // Picks the entry whose data is `value` with the arrow keys, as a user
    // does on a closed box.
    static void pickWithKeys(QComboBox* box, const QVariant& value) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentData() != value; ++i) QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentData(), value);
    }
    static void pickLayout(tarvel::LabelSheetDialog* d, const char* name) {
        pickWithKeys(d->layoutBox, QString::fromLatin1(name));
    }
    static void typeNumber(QSpinBox* field, int value) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QString::number(value));
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(field->value(), value);
    }

    // Clicks "Als PDF speichern…" and types `path` into the file dialog.
    static void savePdf(tarvel::LabelSheetDialog* d, const QString& path) {
        bool offered = false;
        testsupport::answerNextDialog<QFileDialog>([&](QFileDialog* f) {
            auto* nameField = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(path);
            offered = true;
            // The dialog asks before it names a file that exists.
            if (QFile::exists(path))
                testsupport::answerNextDialog<QMessageBox>(
                    [](QMessageBox* m) { QTest::mouseClick(m->button(QMessageBox::Yes), Qt::LeftButton); });
            QMetaObject::invokeMethod(f, "accept");
        });
        QTest::mouseClick(d->savePdfButton, Qt::LeftButton);
        EXPECT_TRUE(offered) << "no file dialog";
    }

    // Clicks "CSV-Datei…" and picks the file in the dialog that opens.
    static void chooseCsv(tarvel::LabelSheetDialog* d, const QString& path) {
        testsupport::answerNextDialog<QFileDialog>([&](QFileDialog* f) {
            auto* nameField = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(path);
            QMetaObject::invokeMethod(f, "accept");
        });
        QTest::mouseClick(d->csvButton, Qt::LeftButton, {}, QPoint(6, d->csvButton->height() / 2));
    }

    QString writeCsv(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("artikel.csv"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(LabelSheetWindow, TheBarcodeOnShowFillsAnA4SheetWhoseCellsScan) {
    showEan13();
    const QString path = dir.filePath(QStringLiteral("bogen.pdf"));
    QString summary;
    inSheetDialog([&](tarvel::LabelSheetDialog* d) {
        EXPECT_TRUE(d->currentBarcodeButton->isChecked());
        pickLayout(d, "a4-3x8-70x37");
        savePdf(d, path);
        summary = d->summaryLabel->text();
    });
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    EXPECT_TRUE(summary.endsWith(QStringLiteral("24 Etiketten auf 1 Bogen"))) << summary.toStdString();

    const QByteArray pdf = testsupport::readFile(path);
    EXPECT_EQ(pdfPages(path), 1);
    EXPECT_TRUE(testsupport::pdfPageSize(pdf).contains(QStringLiteral("(A4)")))
        << testsupport::pdfPageSize(pdf).toStdString();
    const QImage page = testsupport::rasterisePdf(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    const tarvel::SheetLayout layout = namedLayout("a4-3x8-70x37");
    for (int cell : {0, 1, 11, 23}) EXPECT_EQ(cellText(page, layout, cell), "4006381333931") << "cell " << cell;
    // Nothing but the temporary files' target is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("bogen.pdf")}));
}

// The preview is the first sheet as it comes out: the cells before
// "Erstes Etikett" stay empty, the others hold the barcode.
TEST_F(LabelSheetWindow, ThePreviewShowsTheLabelsInTheirCells) {
    showEan13();
    struct Case {
        int firstLabel;
        bool firstCellFilled;
        const char* summary;
    };
    const Case cases[] = {{1, true, "21 Etiketten auf 1 Bogen"}, {3, false, "19 Etiketten auf 1 Bogen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLabel);
        inSheetDialog([&](tarvel::LabelSheetDialog* d) {
            pickLayout(d, "a4-3x7-70x42.3");
            typeNumber(d->firstLabelField, c.firstLabel);
            const tarvel::SheetLayout layout = namedLayout("a4-3x7-70x42.3");
            const QImage preview = d->previewLabel->pixmap().toImage();
            ASSERT_EQ(preview.size(), QSize(420, 594));
            const double scale = tarvel::kPreviewPixelsPerMillimetre;
            EXPECT_EQ(darkPixels(preview, cellPixels(layout, 0, scale)) > 0, c.firstCellFilled);
            EXPECT_GT(darkPixels(preview, cellPixels(layout, 2, scale)), 0);
            EXPECT_GT(darkPixels(preview, cellPixels(layout, 20, scale)), 0);
            EXPECT_EQ(d->summaryLabel->text(), QString::fromUtf8(c.summary));
        });
    }
}

// The code column is picked from the heading, a text line from another
// column; a line without data and one whose check digit is wrong leave
// their cells empty and are listed with their reasons.
TEST_F(LabelSheetWindow, ACsvFilesColumnIsPickedAndRefusedLinesLeaveEmptyCells) {
    showEan13();
    const QString csv = writeCsv(
        "Artikel;EAN;Preis\n"
        "Schraube;4006381333931;\"1,99 \xE2\x82\xAC\"\n"
        "Mutter;;\"0,50 \xE2\x82\xAC\"\n"
        "D\xC3\xBC"
        "bel;9783161484100;\"2,00 \xE2\x82\xAC\"\n"
        "Scheibe;4006381333932;\"3,00 \xE2\x82\xAC\"\n");
    const QString path = dir.filePath(QStringLiteral("artikel.pdf"));
    QString refusals, summary;
    inSheetDialog([&](tarvel::LabelSheetDialog* d) {
        pickLayout(d, "a4-3x8-70x37");
        chooseCsv(d, csv);
        ASSERT_TRUE(d->csvButton->isChecked());
        ASSERT_EQ(d->codeColumnBox->count(), 3);
        EXPECT_EQ(d->codeColumnBox->itemText(1), QStringLiteral("EAN"));
        pickWithKeys(d->codeColumnBox, 2);
        pickWithKeys(d->textLine1Box, 1);
        EXPECT_EQ(d->textLine1Box->currentText(), QStringLiteral("Artikel"));
        savePdf(d, path);
        refusals = d->refusalList->toPlainText();
        summary = d->summaryLabel->text();
    });
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    EXPECT_EQ(refusals, QStringLiteral("Zeile 3: keine Daten\nZeile 5: Pr\u00FCfziffer 2 falsch, richtig w\u00E4re 1"));
    EXPECT_TRUE(summary.endsWith(QStringLiteral("2 Etiketten auf 1 Bogen, 2 abgelehnt"))) << summary.toStdString();

    const QByteArray pdf = testsupport::readFile(path);
    const QImage page = testsupport::rasterisePdf(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    const tarvel::SheetLayout layout = namedLayout("a4-3x8-70x37");
    EXPECT_EQ(cellText(page, layout, 0), "4006381333931");
    EXPECT_EQ(darkPixels(page, cellPixels(layout, 1, kDpi / 25.4)), 0);
    EXPECT_EQ(cellText(page, layout, 2), "9783161484100");
    EXPECT_EQ(darkPixels(page, cellPixels(layout, 3, kDpi / 25.4)), 0);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Schraube"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("D\u00FCbel"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Mutter"))) << text.toStdString();
}

// "Kopien" repeats each line after the cells "Erstes Etikett" skips; what
// the first sheet does not take goes on a second.
TEST_F(LabelSheetWindow, CopiesRepeatEachLineAfterTheUsedCells) {
    showEan13();
    const QString csv = writeCsv("EAN\n4006381333931\n9783161484100\n");
    const QString path = dir.filePath(QStringLiteral("kopien.pdf"));
    inSheetDialog([&](tarvel::LabelSheetDialog* d) {
        pickLayout(d, "a4-2x8-105x37");
        chooseCsv(d, csv);
        typeNumber(d->firstLabelField, 2);
        typeNumber(d->copiesField, 8);
        EXPECT_EQ(d->summaryLabel->text(), QStringLiteral("16 Etiketten auf 2 B\u00F6gen"));
        savePdf(d, path);
    });
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    EXPECT_EQ(pdfPages(path), 2);
    const QImage page = testsupport::rasterisePdf(testsupport::readFile(path), kDpi);
    ASSERT_FALSE(page.isNull());
    const tarvel::SheetLayout layout = namedLayout("a4-2x8-105x37");
    EXPECT_EQ(darkPixels(page, cellPixels(layout, 0, kDpi / 25.4)), 0);
    for (int cell : {1, 8}) EXPECT_EQ(cellText(page, layout, cell), "4006381333931") << cell;
    for (int cell : {9, 15}) EXPECT_EQ(cellText(page, layout, cell), "9783161484100") << cell;
}

TEST_F(LabelSheetWindow, PrintingDrawsTheSheetAtItsRealSize) {
    showEan13();
    const QMarginsF margins = window->printer().pageLayout().margins(QPageLayout::Millimeter);
    bool printed = false;
    inSheetDialog([&](tarvel::LabelSheetDialog* d) {
        pickLayout(d, "a4-3x7-70x42.3");
        testsupport::answerNextDialog<QPrintDialog>([&](QPrintDialog* p) {
            printed = true;
            p->accept();
        });
        QTest::mouseClick(d->printButton, Qt::LeftButton);
        EXPECT_TRUE(d->summaryLabel->text().startsWith(QStringLiteral("Gedruckt: 21 Etiketten")))
            << d->summaryLabel->text().toStdString();
    });
    ASSERT_TRUE(printed);
    // The window's own "Drucken…" keeps its printer's margins.
    EXPECT_FALSE(window->printer().fullPage());
    EXPECT_EQ(window->printer().pageLayout().margins(QPageLayout::Millimeter), margins);
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    const QByteArray pdf = testsupport::readFile(dir.filePath(QStringLiteral("druck.pdf")));
    EXPECT_TRUE(testsupport::pdfPageSize(pdf).contains(QStringLiteral("(A4)")))
        << testsupport::pdfPageSize(pdf).toStdString();
    const QImage page = testsupport::rasterisePdf(pdf, kDpi);
    ASSERT_FALSE(page.isNull());
    const tarvel::SheetLayout layout = namedLayout("a4-3x7-70x42.3");
    for (int cell : {0, 10, 20}) EXPECT_EQ(cellText(page, layout, cell), "4006381333931") << "cell " << cell;
}

// A full disk: the box names the file and the cause, the file that stood
// at the name is as it was, and no temporary file is left.
TEST_F(LabelSheetWindow, AFullDiskLeavesTheOldFileAndSaysWhy) {
    showEan13();
    const QString folder = dir.filePath(QStringLiteral("voll"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray path = QFile::encodeName(folder);
    const int previous = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(previous, 0);
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << std::strerror(errno);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0) << std::strerror(errno);
    ASSERT_EQ(::mount("tarvel-test", path.constData(), "tmpfs", 0, "size=8192"), 0) << std::strerror(errno);
    const QString target = folder + QStringLiteral("/Etiketten.pdf");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("alt") == 3);
    }
    inSheetDialog([&](tarvel::LabelSheetDialog* d) {
        pickLayout(d, "a4-4x10-48.5x25.4");
        savePdf(d, target);
    });
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const QByteArray kept = testsupport::readFile(target);
    ::umount2(path.constData(), MNT_DETACH);
    // The file dialog's threads share this thread's file system context,
    // which keeps it from going back (EINVAL); the namespace it stays in is
    // a private copy of the one it came from, with the same files.
    ::setns(previous, CLONE_NEWNS);
    ::close(previous);

    ASSERT_TRUE(onlyMessage(testsupport::ShownMessage::Error,
                            QStringLiteral("Datei Etiketten.pdf kann nicht erstellt werden: kein Platz "
                                           "auf dem Datentr\u00E4ger.")));
    EXPECT_EQ(kept, QByteArray("alt"));
    EXPECT_EQ(left, QStringList{QStringLiteral("Etiketten.pdf")});
}
