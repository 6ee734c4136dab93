/*
 * Lets the user set up a sheet of labels from the barcode on show or from a CSV file, see its
 * first page, and print it or save it as a PDF. Control runs one way: a chosen file fills the
 * column boxes, the chosen column gives the records, and rebuild() turns the records and the
 * fields' values into the sheet, its preview, the summary and the refusals. Printing and saving
 * take that same sheet, so they put out what the preview was made from. Code that changes a source
 * or a field must therefore end in rebuild(). Errors leave the handlers as exceptions and pass
 * through runHandler.
 */
#include "app/label_sheet_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "app/platform.h"
#include "core/errors.h"
#include "core/sheet_layouts.h"

namespace tarvel {

namespace {

// A CSV file of labels is a table a spreadsheet saved; a larger file is
// not one.
constexpr qint64 kMaxCsvMegabytes = 64;
// The limit in bytes is derived from the megabytes, which the refusal message names, so both
// change together.
constexpr qint64 kMaxCsvBytes = kMaxCsvMegabytes * 1024 * 1024;
constexpr int kMaxCopies = 999;

// "3 × 8 Etiketten 70 × 37 mm (a4-3x8-70x37)"
QString layoutCaption(const SheetLayout& layout) {
    QString width = QString::fromStdString(millimetresShown(layout.labelWidth));
    width.chop(3);  // " mm": said once, after the height
    // The three texts go in with a single arg() call, so a percent sign inside one of them is not
    // taken for a place to fill.
    return QStringLiteral("%1 \u00D7 %2 Etiketten %3 \u00D7 %4 (%5)")
        .arg(layout.columns)
        .arg(layout.rows)
        .arg(width, QString::fromStdString(millimetresShown(layout.labelHeight)), QString::fromStdString(layout.name));
}

// Tries the folder of the last saved PDF, then the documents folder, then the home folder.
// Existence is checked each time, since a remembered folder may have been deleted or its drive
// removed.
QString startFolder() {
    QString folder = QSettings().value(QLatin1String(kLabelSheetFolderKey)).toString();
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return folder;
}

// A column as its box names it: its heading, or its number where the
// heading leaves it blank.
QString columnCaption(const QString& name, int column) {
    // The number counts from 1, as the boxes' item data and the CSV reader do: a blank second
    // heading shows as "Spalte 2".
    return name.isEmpty() ? QStringLiteral("Spalte %1").arg(column) : name;
}

}  // namespace

// The printer is held by reference and has to outlive the dialog. The boxes are filled before any
// signal is connected, so no handler runs on a half-built dialog; the one rebuild() at the end
// then gives the first sheet.
LabelSheetDialog::LabelSheetDialog(DrawRequest shown, QPrinter& printer, QWidget* parent)
    : QDialog(parent), shown_(std::move(shown)), printer_(printer) {
    setObjectName(QStringLiteral("labelSheetDialog"));
    setWindowTitle(QStringLiteral("Etikettenbogen"));

    auto* sourceBox = new QGroupBox(QStringLiteral("Quelle"), this);
    currentBarcodeButton = new QRadioButton(QStringLiteral("&Aktueller Barcode"), sourceBox);
    currentBarcodeButton->setObjectName(QStringLiteral("currentBarcodeButton"));
    currentBarcodeButton->setChecked(true);
    csvButton = new QRadioButton(QStringLiteral("&CSV-Datei\u2026"), sourceBox);
    csvButton->setObjectName(QStringLiteral("csvButton"));
    // The group is exclusive: checking one button in code, as the handlers do, unchecks the other.
    auto* sources = new QButtonGroup(this);
    sources->addButton(currentBarcodeButton);
    sources->addButton(csvButton);
    chooseFileButton = new QPushButton(QStringLiteral("Datei &w\u00E4hlen\u2026"), sourceBox);
    chooseFileButton->setObjectName(QStringLiteral("chooseFileButton"));
    fileLabel = new QLabel(sourceBox);
    fileLabel->setObjectName(QStringLiteral("fileLabel"));
    fileLabel->setWordWrap(true);

    codeColumnBox = new QComboBox(sourceBox);
    codeColumnBox->setObjectName(QStringLiteral("codeColumnBox"));
    codeColumnBox->setAccessibleName(QStringLiteral("Spalte mit den Daten"));
    textLine1Box = new QComboBox(sourceBox);
    textLine1Box->setObjectName(QStringLiteral("textLine1Box"));
    textLine1Box->setAccessibleName(QStringLiteral("Spalte der Textzeile 1"));
    textLine2Box = new QComboBox(sourceBox);
    textLine2Box->setObjectName(QStringLiteral("textLine2Box"));
    textLine2Box->setAccessibleName(QStringLiteral("Spalte der Textzeile 2"));
    auto* sourceForm = new QFormLayout;
    auto* codeColumnLabel = new QLabel(QStringLiteral("&Spalte:"), sourceBox);
    codeColumnLabel->setBuddy(codeColumnBox);
    auto* textLine1Label = new QLabel(QStringLiteral("Textzeile &1:"), sourceBox);
    textLine1Label->setBuddy(textLine1Box);
    auto* textLine2Label = new QLabel(QStringLiteral("Textzeile &2:"), sourceBox);
    textLine2Label->setBuddy(textLine2Box);
    sourceForm->addRow(codeColumnLabel, codeColumnBox);
    sourceForm->addRow(textLine1Label, textLine1Box);
    sourceForm->addRow(textLine2Label, textLine2Box);
    auto* sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->addWidget(currentBarcodeButton);
    auto* csvRow = new QHBoxLayout;
    csvRow->addWidget(csvButton);
    csvRow->addWidget(chooseFileButton);
    csvRow->addStretch();
    sourceLayout->addLayout(csvRow);
    sourceLayout->addWidget(fileLabel);
    sourceLayout->addLayout(sourceForm);

    auto* sheetBox = new QGroupBox(QStringLiteral("Bogen"), this);
    layoutBox = new QComboBox(sheetBox);
    layoutBox->setObjectName(QStringLiteral("layoutBox"));
    layoutBox->setAccessibleName(QStringLiteral("Etikettenbogen"));
    // The layout is remembered by name rather than by position, so it is found again if the list
    // changes. With no match the box keeps its first entry. The entries must stay in the order of
    // namedSheetLayouts(), because chosenLayout() uses the box's index for that list.
    const QString lastLayout = QSettings().value(QLatin1String(kLabelSheetLayoutKey)).toString();
    for (const SheetLayout& layout : namedSheetLayouts()) {
        layoutBox->addItem(layoutCaption(layout), QString::fromStdString(layout.name));
        if (QString::fromStdString(layout.name) == lastLayout) layoutBox->setCurrentIndex(layoutBox->count() - 1);
    }
    // No range is given here: it depends on the layout, and rebuild() sets it.
    firstLabelField = new QSpinBox(sheetBox);
    firstLabelField->setObjectName(QStringLiteral("firstLabelField"));
    firstLabelField->setAccessibleName(QStringLiteral("Erstes Etikett des Bogens"));
    copiesField = new QSpinBox(sheetBox);
    copiesField->setObjectName(QStringLiteral("copiesField"));
    copiesField->setAccessibleName(QStringLiteral("Kopien je Zeile"));
    copiesField->setRange(1, kMaxCopies);
    auto* layoutLabel = new QLabel(QStringLiteral("&Format:"), sheetBox);
    layoutLabel->setBuddy(layoutBox);
    auto* firstLabelLabel = new QLabel(QStringLiteral("&Erstes Etikett:"), sheetBox);
    firstLabelLabel->setBuddy(firstLabelField);
    auto* copiesLabel = new QLabel(QStringLiteral("&Kopien:"), sheetBox);
    copiesLabel->setBuddy(copiesField);
    auto* sheetForm = new QFormLayout(sheetBox);
    sheetForm->addRow(layoutLabel, layoutBox);
    sheetForm->addRow(firstLabelLabel, firstLabelField);
    sheetForm->addRow(copiesLabel, copiesField);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setWordWrap(true);
    // Room for where a sheet was saved: a long path wraps over lines.
    summaryLabel->setMinimumHeight(3 * summaryLabel->fontMetrics().lineSpacing());
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    refusalList = new QPlainTextEdit(this);
    refusalList->setObjectName(QStringLiteral("refusalList"));
    refusalList->setAccessibleName(QStringLiteral("Abgelehnte Zeilen"));
    refusalList->setReadOnly(true);
    refusalList->setPlaceholderText(QStringLiteral("Keine abgelehnten Zeilen"));
    auto* refusalLabel = new QLabel(QStringLiteral("Abge&lehnt:"), this);
    refusalLabel->setBuddy(refusalList);

    previewLabel = new QLabel(this);
    previewLabel->setObjectName(QStringLiteral("previewLabel"));
    previewLabel->setAccessibleName(QStringLiteral("Vorschau des ersten Bogens"));
    previewLabel->setFrameShape(QFrame::Box);

    auto* buttons = new QDialogButtonBox(this);
    printButton = buttons->addButton(QStringLiteral("&Drucken\u2026"), QDialogButtonBox::ActionRole);
    printButton->setObjectName(QStringLiteral("printButton"));
    savePdfButton = buttons->addButton(QStringLiteral("Als &PDF speichern\u2026"), QDialogButtonBox::ActionRole);
    savePdfButton->setObjectName(QStringLiteral("savePdfButton"));
    QPushButton* closeButton = buttons->addButton(QStringLiteral("Schlie\u00DFen"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Enter in a field must not print.
    for (QPushButton* b : {printButton, savePdfButton, closeButton}) b->setAutoDefault(false);

    auto* controls = new QVBoxLayout;
    controls->addWidget(sourceBox);
    controls->addWidget(sheetBox);
    controls->addWidget(summaryLabel);
    controls->addWidget(refusalLabel);
    controls->addWidget(refusalList, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(controls, 1);
    columns->addWidget(previewLabel, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // Makes a slot from a member function and runs it inside runHandler, where the exceptions of
    // the file and print handlers arrive. The slot takes no arguments, so it also fits the signals
    // that carry an index or a value. It captures `body` by value because it is called long after
    // this constructor has returned.
    const auto handled = [this](void (LabelSheetDialog::*body)()) {
        return [this, body] { runHandler(this, [this, body] { (this->*body)(); }); };
    };
    // clicked comes from the user and not from setChecked(), so the handlers can move the choice
    // back without calling themselves again.
    connect(csvButton, &QRadioButton::clicked, this, handled(&LabelSheetDialog::sourceChosen));
    connect(currentBarcodeButton, &QRadioButton::clicked, this, handled(&LabelSheetDialog::sourceChosen));
    connect(chooseFileButton, &QPushButton::clicked, this, handled(&LabelSheetDialog::chooseCsvFile));
    // Another code column means reading the file's records anew, since the refusals depend on the
    // column. The text lines, the layout and the two number fields only need the sheet rebuilt
    // from the records at hand.
    connect(codeColumnBox, &QComboBox::currentIndexChanged, this, handled(&LabelSheetDialog::readRecords));
    for (QComboBox* box : {textLine1Box, textLine2Box, layoutBox})
        connect(box, &QComboBox::currentIndexChanged, this, handled(&LabelSheetDialog::rebuild));
    for (QSpinBox* field : {firstLabelField, copiesField})
        connect(field, &QSpinBox::valueChanged, this, handled(&LabelSheetDialog::rebuild));
    connect(printButton, &QPushButton::clicked, this, handled(&LabelSheetDialog::print));
    connect(savePdfButton, &QPushButton::clicked, this, handled(&LabelSheetDialog::savePdf));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // Sets the first label's range, enables the fields that apply and draws the preview before the
    // dialog is first shown.
    rebuild();
}

// A box without a selection has index -1 and gives the first layout. The list of layouts must not
// be empty, as the clamp and the access both need an entry.
SheetLayout LabelSheetDialog::chosenLayout() const {
    const std::span<const SheetLayout> layouts = namedSheetLayouts();
    const int index = std::clamp(layoutBox->currentIndex(), 0, static_cast<int>(layouts.size()) - 1);
    return layouts[static_cast<std::size_t>(index)];
}

// Ends with a source that can be used: the CSV button stays checked only while a file is in hand.
// Going back to a file read earlier asks for nothing and uses its records again.
void LabelSheetDialog::sourceChosen() {
    // The file is chosen when the CSV source is, unless one is in hand.
    if (csvButton->isChecked() && csvFile_.isEmpty()) {
        try {
            chooseCsvFile();
        } catch (...) {
            // A file that cannot be used leaves the barcode on show.
            currentBarcodeButton->setChecked(true);
            // The sheet is rebuilt before the exception goes on, so preview and buttons already
            // match the barcode when the error is reported.
            rebuild();
            throw;
        }
    }
    // Reached without a file when the file dialog was cancelled, which throws nothing.
    if (csvFile_.isEmpty()) currentBarcodeButton->setChecked(true);
    rebuild();
}

// Cancelling leaves the file, the source and the sheet as they were. It is called by the file
// button as well as by sourceChosen(), so it cannot count on the CSV source being checked.
void LabelSheetDialog::chooseCsvFile() {
    QFileDialog dialog(this, QStringLiteral("CSV-Datei \u00F6ffnen"));
    dialog.setObjectName(QStringLiteral("csvFileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("CSV-Dateien (*.csv *.txt)"), QStringLiteral("Alle Dateien (*)")});
    // Opens beside the file read last in this dialog; before the first one, in the common start
    // folder.
    dialog.setDirectory(csvPath_.isEmpty() ? startFolder() : QFileInfo(csvPath_).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    // useCsvFile() throws for a file it refuses, so the source changes only for one that was
    // accepted.
    if (useCsvFile(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath())) csvButton->setChecked(true);
    // The rebuild inside useCsvFile() ran before the CSV button was checked and may still have
    // made the barcode's sheet; this one takes the records.
    rebuild();
}

// Opens, measures, reads and checks the file before the first member changes, so a file refused
// there leaves the earlier one with its columns in use. Success returns true; a refusal comes as
// an exception, never as false.
bool LabelSheetDialog::useCsvFile(const QString& path) {
    const QString shownName = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ConvertError(QStringLiteral("Die Datei %1 kann nicht ge\u00F6ffnet werden: %2")
                               .arg(shownName, file.errorString())
                               .toStdString());
    // Checked before reading, so that an oversized file is not loaded into memory first.
    if (file.size() > kMaxCsvBytes)
        throw InputRejected(QStringLiteral("Die Datei %1 ist gr\u00F6\u00DFer als %2 MB; so gro\u00DF ist "
                                           "keine Tabelle von Etiketten")
                                .arg(shownName)
                                .arg(kMaxCsvMegabytes)
                                .toStdString());
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so only error() tells a short
    // read from a complete file.
    if (file.error() != QFileDevice::NoError)
        throw ConvertError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2")
                               .arg(shownName, file.errorString())
                               .toStdString());
    CsvHeading heading = readCsvHeading(bytes);
    if (!heading.problem.isEmpty())
        throw InputRejected(QStringLiteral("%1: %2").arg(shownName, heading.problem).toStdString());

    csvPath_ = path;
    csvFile_ = bytes;
    heading_ = std::move(heading);
    fileLabel->setText(QFileInfo(path).fileName());
    // Clearing and filling a box changes its current index, which would read records and rebuild
    // while the other boxes are half filled. The signals stay off to the end of the method;
    // readRecords() is called once by hand instead.
    const QSignalBlocker blockCode(codeColumnBox), blockText1(textLine1Box), blockText2(textLine2Box);
    codeColumnBox->clear();
    for (QComboBox* box : {textLine1Box, textLine2Box}) {
        box->clear();
        // The item data 0 stands for no column. Real columns count from 1, and rebuild() takes
        // only values above 0.
        box->addItem(QStringLiteral("(keine)"), 0);
    }
    // The code column's box gets no "(keine)" entry, so the first column is chosen for the data
    // until the user picks another.
    for (int column = 1; column <= heading_.columns.size(); ++column) {
        const QString caption = columnCaption(heading_.columns[column - 1], column);
        for (QComboBox* box : {codeColumnBox, textLine1Box, textLine2Box}) box->addItem(caption, column);
    }
    readRecords();
    return true;
}

// A box without entries gives column 0, which, like a missing file, leads to no records instead of
// a call to the reader. The symbology goes along because it decides whether numbers in scientific
// notation are refused.
void LabelSheetDialog::readRecords() {
    const int column = codeColumnBox->currentData().toInt();
    records_ = csvFile_.isEmpty() || column < 1 ? std::vector<CsvRecord>{}
                                                : readCsvRecords(csvFile_, heading_, column, shown_.symbology);
    rebuild();
}

// Makes the whole sheet anew from the present state of the fields and keeps nothing of the last
// one, so it may be called at any time and more than once in a row.
void LabelSheetDialog::rebuild() {
    const SheetLayout layout = chosenLayout();
    // Both are needed: right after a file is read the CSV button may not be checked yet, and the
    // button alone is no file.
    const bool fromFile = csvButton->isChecked() && !csvFile_.isEmpty();
    {
        // A smaller layout can cut the value down, from 20 to 8 on a sheet of 8 labels; the signal
        // for that would call rebuild() from within itself. The value is read further below, after
        // the range has been set.
        const QSignalBlocker block(firstLabelField);
        firstLabelField->setRange(1, layout.labelsPerSheet());
    }
    // Columns and copies mean something only for a file; the barcode on show fills the rest of its
    // sheet by itself.
    for (QWidget* w : std::initializer_list<QWidget*>{codeColumnBox, textLine1Box, textLine2Box, copiesField})
        w->setEnabled(fromFile);
    // The field counts labels from 1, the sheet counts used cells from 0: first label 4 leaves
    // three cells free.
    const int start = firstLabelField->value() - 1;
    if (fromFile) {
        std::vector<int> textColumns;
        // Lines set to "(keine)" are dropped, not kept blank: with only the second box set to
        // column 5 the list is {5}, and that column becomes the first text line.
        for (const QComboBox* box : {textLine1Box, textLine2Box})
            if (const int column = box->currentData().toInt(); column > 0) textColumns.push_back(column);
        sheet_ = csvSheet(shown_, records_, textColumns, layout, start, copiesField->value());
    } else {
        sheet_ = currentBarcodeSheet(shown_, layout, start);
    }
    // Shows the first sheet only; the summary names how many there are.
    preview_ = sheetPreview(sheet_, kPreviewPixelsPerMillimetre);
    previewLabel->setPixmap(QPixmap::fromImage(preview_));
    summaryLabel->setText(sheetSummaryText(sheet_));
    refusalList->setPlainText(sheet_.refusals.join(u'\n'));
    // When each record is refused, or there are none, there is nothing to put out and both buttons
    // are off.
    const bool anyLabel = sheet_.placedLabels() > 0;
    printButton->setEnabled(anyLabel);
    savePdfButton->setEnabled(anyLabel);
    // Written with every rebuild, not on closing, so the choice is kept however the dialog ends.
    QSettings().setValue(QLatin1String(kLabelSheetLayoutKey), QString::fromStdString(layout.name));
}

// Prints the sheet as last rebuilt. The settings chosen in the print dialog go into the printer
// the caller handed over; the paper and margins in force then are put back by printLabelSheet().
void LabelSheetDialog::print() {
    QPrintDialog dialog(&printer_, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    dialog.setWindowTitle(QStringLiteral("Etikettenbogen drucken"));
    if (dialog.exec() != QDialog::Accepted) return;
    printLabelSheet(printer_, sheet_);
    // Reached only when printing did not throw. The text stands until the next rebuild() writes
    // the plain summary again.
    summaryLabel->setText(QStringLiteral("Gedruckt: %1").arg(sheetSummaryText(sheet_)));
}

void LabelSheetDialog::savePdf() {
    QFileDialog dialog(this, QStringLiteral("Etikettenbogen als PDF speichern"));
    dialog.setObjectName(QStringLiteral("savePdfDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PDF-Dokument (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setDirectory(startFolder());
    // "fileNameEdit" is the name field inside Qt's own file dialog, which the option above asks
    // for. If it is not found, selectFile() proposes the name.
    if (auto* nameField = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameField->setText(QStringLiteral("Etiketten.pdf"));
    else dialog.selectFile(QStringLiteral("Etiketten.pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    QString path = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    // A name without a suffix, such as "Etiketten", becomes "Etiketten.pdf"; a name with another
    // suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    // Tested after the suffix is added, because only then is the path the one that will be
    // written.
    if (QFileInfo(path).isDir())
        throw ConvertError(QStringLiteral("Datei %1 kann nicht erstellt werden: dort steht ein Ordner")
                               .arg(QDir::toNativeSeparators(path))
                               .toStdString());
    saveLabelSheetPdf(path, sheet_);
    // The folder is remembered only after a save that did not throw. startFolder() offers it next
    // time, for CSV files too.
    QSettings().setValue(QLatin1String(kLabelSheetFolderKey), QFileInfo(path).absolutePath());
    summaryLabel->setText(
        QStringLiteral("Gespeichert: %1 \u2013 %2").arg(QDir::toNativeSeparators(path), sheetSummaryText(sheet_)));
}

}  // namespace tarvel
