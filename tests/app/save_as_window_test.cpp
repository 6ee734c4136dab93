// "Speichern unter…" driven as a user does it: the shortcut opens Qt's file
// dialog, a format and a name are chosen, and the file is read back by an
// independent reader. The dialog starts where the last save went, with its
// format, also in a window opened later.

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QImageReader>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/millimetre_field.h"
#include "app/save_as_dialog.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "export/picture_export.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/decode.h"
#include "tests/support/file_headers.h"
#include "tests/support/modal.h"
#include "tests/support/rasterise.h"
#include "tests/support/window_fixture.h"
#include "tests/support/zbar_reader.h"

using testsupport::WindowTest;

namespace {

class SaveAsWindow : public WindowTest {
protected:
    void SetUp() override {
        QSettings().clear();
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // Chooses the filter and the name in the dialog and saves; returns what
    // the dialog offered when it opened.
    struct Offered {
        QString folder, filter, name;
    };
    // What the size panel below the file dialog does before the file is
    // chosen: nothing, or typing a module width.
    using SizeAnswer = std::function<void(tarvel::SaveSizePanel*)>;

    Offered saveAs(const QString& filter, const QString& name, const SizeAnswer& size = {}) {
        Offered offered;
        testsupport::answerNextDialog<QFileDialog>([&](QFileDialog* d) {
            offered = {d->directory().absolutePath(), d->selectedNameFilter(),
                       d->selectedFiles().value(0)};
            if (size) {
                auto* panel = d->findChild<tarvel::SaveSizePanel*>(QStringLiteral("saveSizePanel"));
                ASSERT_NE(panel, nullptr);
                ASSERT_TRUE(panel->isVisible());
                size(panel);
            }
            d->selectNameFilter(filter);
            // Typed into the name field, as a user does.
            auto* nameField = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nameField, nullptr);
            nameField->setText(dir.filePath(name));
            // As a click on "Save" does.
            QMetaObject::invokeMethod(d, "accept");
        });
        // The window is active again once a dialog has closed, as on a
        // desktop; the offscreen platform needs to be told.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        return offered;
    }

    QImage rgb(const QImage& image) const { return image.convertToFormat(QImage::Format_RGB32); }

    QTemporaryDir dir;
};

// The rows of the bars, compared with the picture's black columns.
void expectSameBars(const QImage& read, const QImage& picture) {
    ASSERT_GE(read.width(), picture.width());
    ASSERT_GE(read.height(), picture.height());
    for (int row : {0, 25, 49})
        EXPECT_EQ(testsupport::blackColumns(read.copy(0, 0, picture.width(), picture.height()), row),
                  testsupport::blackColumns(picture, row))
            << "row " << row;
}

}  // namespace

TEST_F(SaveAsWindow, EveryFormatIsWrittenByTheExportsWritersAndReadsBack) {
    const QImage shown = picture();
    ASSERT_EQ(shown.size(), QSize(225, 65));
    // The same writers as the export: the raster files hold its bytes.
    std::map<QString, QByteArray> exported;
    for (const tarvel::ExportFile& f : tarvel::exportFiles(shown, tarvel::metafileReference(window->screen())))
        exported[f.name] = f.bytes;

    const auto path = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };

    saveAs(QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("Bild.png"));
    EXPECT_EQ(rgb(QImage(path("Bild.png"))), rgb(shown));
    EXPECT_EQ(QImage(path("Bild.png")).depth(), 1);

    saveAs(QStringLiteral("SVG-Grafik (*.svg)"), QStringLiteral("Bild.svg"));
    expectSameBars(testsupport::rasteriseSvg(testsupport::readFile(path("Bild.svg"))), shown);

    saveAs(QStringLiteral("PDF-Dokument (*.pdf)"), QStringLiteral("Bild.pdf"));
    const QByteArray pdf = testsupport::readFile(path("Bild.pdf"));
    expectSameBars(testsupport::rasterisePdf(pdf, 96), shown);
    EXPECT_EQ(testsupport::pdfText(pdf), QStringLiteral("400638133368"));

    saveAs(QStringLiteral("BMP-Bild, 1 Bit (*.bmp)"), QStringLiteral("Bild.bmp"));
    EXPECT_EQ(testsupport::readFile(path("Bild.bmp")), exported["Bar.bmp"]);
    EXPECT_EQ(QImageReader(path("Bild.bmp")).read().depth(), 1);

    saveAs(QStringLiteral("JPEG-Bild (*.jpeg *.jpg)"), QStringLiteral("Bild.jpeg"));
    EXPECT_EQ(testsupport::readFile(path("Bild.jpeg")), exported["Bar.jpeg"]);
    EXPECT_EQ(testsupport::decode(QImage(path("Bild.jpeg")), ZXing::BarcodeFormat::Code39).text, "400638133368");

    saveAs(QStringLiteral("Erweiterte Metadatei (*.emf)"), QStringLiteral("Bild.emf"));
    EXPECT_EQ(testsupport::readFile(path("Bild.emf")), exported["Bar.emf"]);

    EXPECT_TRUE(shown == picture());
    EXPECT_TRUE(ui.statusLine->text().contains(path("Bild.emf"))) << ui.statusLine->text().toStdString();
    EXPECT_TRUE(shown.size() == picture().size());
    // Only the files chosen: no temporary file is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

TEST_F(SaveAsWindow, RemembersFolderAndFormatInTheNextRun) {
    saveAs(QStringLiteral("PDF-Dokument (*.pdf)"), QStringLiteral("Etikett.pdf"));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Etikett.pdf"))));

    // A new window, as after a restart, offers the folder and PDF again.
    window.reset();
    WindowTest::SetUp();
    const auto offered = saveAs(QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("Etikett.png"));
    EXPECT_EQ(offered.folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(offered.filter, QStringLiteral("PDF-Dokument (*.pdf)"));
    EXPECT_TRUE(offered.name.endsWith(QStringLiteral(".pdf"))) << offered.name.toStdString();
    const auto next = saveAs(QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("Etikett2.png"));
    EXPECT_EQ(next.filter, QStringLiteral("PNG-Bild (*.png)"));
}

TEST_F(SaveAsWindow, ANameWithoutSuffixGetsTheChosenFormats) {
    saveAs(QStringLiteral("JPEG-Bild (*.jpeg *.jpg)"), QStringLiteral("ohne"));
    QImageReader reader(dir.filePath(QStringLiteral("ohne.jpeg")));
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), picture().size());
}

namespace {

void typeInto(QAbstractSpinBox* field, const QString& typed) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
}

}  // namespace

// At a module width the file is the factor-1 drawing with every module 4
// pixels of 300 dpi, whatever factor the screen shows; the dialog and the
// status line name its size on paper, and the choice is offered again.
TEST_F(SaveAsWindow, AtAModuleWidthEveryModuleIsWholePixelsAndTheSizeIsNamed) {
    const QImage factor1 = picture();
    ASSERT_EQ(factor1.size(), QSize(225, 65));
    click(ui.factor3Button);
    ASSERT_GT(picture().width(), 2 * 225);

    QString sizeShown, roundingShown;
    bool fieldsEnabledBefore = true;
    saveAs(QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("Etikett.png"), [&](tarvel::SaveSizePanel* panel) {
        EXPECT_FALSE(panel->sizedCheck->isChecked());
        fieldsEnabledBefore = panel->widthField->isEnabled();
        QTest::mouseClick(panel->sizedCheck, Qt::LeftButton, {}, QPoint(5, panel->sizedCheck->height() / 2));
        EXPECT_TRUE(panel->widthField->isEnabled());
        typeInto(panel->widthField, QStringLiteral("0.33"));
        typeInto(panel->dpiField, QStringLiteral("300"));
        roundingShown = panel->roundingLabel->text();
        sizeShown = panel->sizeLabel->text();
    });
    EXPECT_FALSE(fieldsEnabledBefore);
    EXPECT_EQ(roundingShown, QStringLiteral("0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi"));
    EXPECT_EQ(sizeShown, QStringLiteral("76,3 × 22,0 mm bei 0,339 mm Modulbreite"));
    EXPECT_TRUE(ui.statusLine->text().contains(sizeShown)) << ui.statusLine->text().toStdString();

    const QByteArray png = testsupport::readFile(dir.filePath(QStringLiteral("Etikett.png")));
    EXPECT_EQ(testsupport::pngResolution(png), (testsupport::Resolution{11811, 11811, 1}));
    const QImage saved = QImage::fromData(png, "PNG");
    ASSERT_EQ(saved.size(), QSize(4 * 225, 4 * 65));
    for (int row : {0, 49}) {
        int mismatches = 0;
        for (int x = 0; x < saved.width(); ++x)
            mismatches += (qGray(saved.pixel(x, 4 * row)) < 128) != (qGray(factor1.pixel(x / 4, row)) < 128);
        EXPECT_EQ(mismatches, 0) << "row " << row;
    }
    // Padded for the decoder: the quiet zone is one module.
    EXPECT_EQ(testsupport::decode(saved, ZXing::BarcodeFormat::Code39).text, "400638133368");

    // Offered again as chosen; the PDF's page is 900 x 260 dots of 300 dpi.
    bool offeredChecked = false;
    int offeredDpi = 0;
    double offeredWidth = 0;
    saveAs(QStringLiteral("PDF-Dokument (*.pdf)"), QStringLiteral("Etikett.pdf"), [&](tarvel::SaveSizePanel* panel) {
        offeredChecked = panel->sizedCheck->isChecked();
        offeredWidth = panel->widthField->value();
        offeredDpi = panel->dpiField->value();
    });
    EXPECT_TRUE(offeredChecked);
    EXPECT_DOUBLE_EQ(offeredWidth, 0.33);
    EXPECT_EQ(offeredDpi, 300);
    const QByteArray pdf = testsupport::readFile(dir.filePath(QStringLiteral("Etikett.pdf")));
    EXPECT_EQ(testsupport::pdfPageSize(pdf), QStringLiteral("216 x 62.4 pts"));
    EXPECT_EQ(testsupport::decode(testsupport::rasterisePdf(pdf, 300), ZXing::BarcodeFormat::Code39).text,
              "400638133368");
}

namespace {

// The first black column of a row, or -1.
int firstBlackColumn(const QImage& image, int row) {
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, row)) < 128) return x;
    return -1;
}

void clickCheck(QCheckBox* check) { QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2)); }

}  // namespace

// "Ruhezone nach Norm" draws the file anew with the quiet zone EAN-13's
// standard asks for: 11 modules left of the first bar, of which the room
// for the leading digit gives 9. On screen and at a module width of 4
// pixels alike, the file then reads with both decoders exactly as written,
// the status line gives the self-check of the file, and the picture on show
// keeps the window's quiet zone. Off, nothing changes.
TEST_F(SaveAsWindow, StandardQuietZonePutsTheFirstBarWhereTheStandardSays) {
    click(ui.ean13Button);
    const QImage onShow = picture();
    ASSERT_EQ(firstBlackColumn(onShow, 0), 1 + 9);
    const std::string completed = "4006381333689";

    struct Case {
        const char* name;
        bool standard;
        bool sized;
        int firstBlack;  // pixels
        const char* size;  // how the size on paper begins, with the module width
    };
    const Case cases[] = {
        {"on screen, standard", true, false, 2 + 9, ""},
        {"on screen, as set", false, false, 1 + 9, ""},
        {"4 pixels per module, as set", false, true, (1 + 9) * 4, "39,0 × "},
        {"4 pixels per module, standard", true, true, (2 + 9) * 4, "38,3 × "},  // 11 + 95 + 7 modules
    };
    // Each choice is offered again at the next save, as the other choices are.
    bool lastStandard = false;  // the setting's default
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".png";
        bool offeredStandard = true;
        QString sizeShown;
        saveAs(QStringLiteral("PNG-Bild (*.png)"), name, [&](tarvel::SaveSizePanel* panel) {
            offeredStandard = panel->standardQuietZoneCheck->isChecked();
            if (panel->standardQuietZoneCheck->isChecked() != c.standard) clickCheck(panel->standardQuietZoneCheck);
            if (panel->sizedCheck->isChecked() != c.sized) clickCheck(panel->sizedCheck);
            if (c.sized) {
                typeInto(panel->widthField, QStringLiteral("0.33"));
                typeInto(panel->dpiField, QStringLiteral("300"));
            }
            sizeShown = panel->sizeLabel->text();
        });
        ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
        EXPECT_EQ(offeredStandard, lastStandard);
        lastStandard = c.standard;
        if (c.sized) {
            EXPECT_TRUE(sizeShown.startsWith(QString::fromUtf8(c.size))) << sizeShown.toStdString();
        }
        const QImage saved(dir.filePath(name));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(firstBlackColumn(saved, 0), c.firstBlack);
        const QString status = ui.statusLine->text();
        EXPECT_TRUE(status.contains(QStringLiteral("Lesbar: EAN-13 4006381333689"))) << status.toStdString();
        EXPECT_EQ(status.contains(QStringLiteral("Ruhezone")), !c.standard) << status.toStdString();
        if (c.standard) {
            EXPECT_EQ(testsupport::decode(saved, ZXing::BarcodeFormat::EAN13, 0).text, completed);
            EXPECT_EQ(testsupport::readWithZbar(saved, tarvel::Symbology::EAN13), completed);
        }
        // Unchecked again, the file is the picture on show.
        if (!c.standard && !c.sized) {
            EXPECT_EQ(rgb(saved), rgb(onShow));
        }
        EXPECT_TRUE(picture() == onShow);
    }
}

// "Größe nach Norm" saves EAN-13 at its nominal size at the resolution
// chosen: a size on paper is then chosen too, the width fixed at 0.33 mm
// (13 dots at 1000 dpi), the standard's quiet zones on each side and data
// bars of at least 69.24 modules; the fields the user had are remembered
// as they were.
TEST_F(SaveAsWindow, NominalSizeSavesEan13AsTheStandardSays) {
    click(ui.ean13Button);
    bool sizedFixed = false;
    saveAs(QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("nenn.png"), [&](tarvel::SaveSizePanel* panel) {
        ASSERT_TRUE(panel->nominalSizeCheck->isEnabled());
        EXPECT_FALSE(panel->sizedCheck->isChecked());
        clickCheck(panel->nominalSizeCheck);
        sizedFixed = panel->sizedCheck->isChecked() && !panel->sizedCheck->isEnabled() &&
                     !panel->widthField->isEnabled() && panel->standardQuietZoneCheck->isChecked();
        typeInto(panel->dpiField, QStringLiteral("1000"));
    });
    ASSERT_TRUE(shown.empty()) << shown[0].text.toStdString();
    EXPECT_TRUE(sizedFixed);
    const QImage saved(dir.filePath(QStringLiteral("nenn.png")));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(113 * 13, 83 * 13));
    EXPECT_EQ(firstBlackColumn(saved, 0), 11 * 13);
    int last = saved.width() - 1;
    while (last > 0 && qGray(saved.pixel(last, 0)) >= 128) --last;
    EXPECT_EQ(saved.width() - 1 - last, 7 * 13);
    EXPECT_EQ(testsupport::decode(saved, ZXing::BarcodeFormat::EAN13, 0).text, "4006381333689");
    EXPECT_TRUE(ui.statusLine->text().contains(QStringLiteral("Lesbar: EAN-13 4006381333689")))
        << ui.statusLine->text().toStdString();

    bool offeredNominal = false, offeredSized = true;
    saveAs(QStringLiteral("PNG-Bild (*.png)"), QStringLiteral("wieder.png"), [&](tarvel::SaveSizePanel* panel) {
        offeredNominal = panel->nominalSizeCheck->isChecked();
        clickCheck(panel->nominalSizeCheck);
        offeredSized = panel->sizedCheck->isChecked();
    });
    EXPECT_TRUE(offeredNominal);
    EXPECT_FALSE(offeredSized);
}
