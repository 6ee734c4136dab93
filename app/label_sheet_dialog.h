#pragma once
// "Datei › Etikettenbogen…": a sheet of labels, printed or saved as PDF,
// under the rules of tarvel-cli --sheet. The labels come from the barcode
// on show (every cell of the sheet) or from a CSV file (a column picked
// from its heading, up to two text lines from other columns); the layout
// is one of the named A4 sheets, with the first label to use of a sheet
// used before and the copies of each line. The first sheet is shown as it
// will come out; refused lines stay empty and are listed with their
// reason.

#include <vector>

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QString>

#include "app/label_sheet.h"
#include "app/label_sheet_batch.h"
#include "core/drawing.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tarvel {

// Settings keys of the layout and the folder used last.
inline constexpr const char* kLabelSheetLayoutKey = "etikettenbogen/bogen";
inline constexpr const char* kLabelSheetFolderKey = "etikettenbogen/ordner";

// The preview's scale: the whole A4 page in some 420 × 594 pixels.
inline constexpr double kPreviewPixelsPerMillimetre = 2.0;

class LabelSheetDialog : public QDialog {
    Q_OBJECT
public:
    // `shown`: the drawing on show, as drawn; its symbology and settings
    // draw the lines of a CSV file too. `printer` is the window's.
    LabelSheetDialog(DrawRequest shown, QPrinter& printer, QWidget* parent = nullptr);

    const LabelSheet& sheet() const { return sheet_; }
    // The preview as shown: the first sheet at kPreviewPixelsPerMillimetre.
    const QImage& preview() const { return preview_; }

    QRadioButton* currentBarcodeButton;
    QRadioButton* csvButton;
    QPushButton* chooseFileButton;
    QLabel* fileLabel;
    QComboBox* codeColumnBox;
    QComboBox* textLine1Box;
    QComboBox* textLine2Box;
    QComboBox* layoutBox;
    QSpinBox* firstLabelField;  // counted from 1: the first cell of the sheet to use
    QSpinBox* copiesField;
    QLabel* previewLabel;
    QLabel* summaryLabel;
    QPlainTextEdit* refusalList;
    QPushButton* printButton;
    QPushButton* savePdfButton;

private:
    void chooseCsvFile();
    // Reads the file's heading and fills the column boxes; false when the
    // file cannot be used (its box has been shown).
    bool useCsvFile(const QString& path);
    void readRecords();
    void sourceChosen();
    void rebuild();
    void print();
    void savePdf();
    SheetLayout chosenLayout() const;

    DrawRequest shown_;
    QPrinter& printer_;
    QString csvPath_;
    QByteArray csvFile_;
    CsvHeading heading_;
    std::vector<CsvRecord> records_;
    LabelSheet sheet_;
    QImage preview_;
};

}  // namespace tarvel
