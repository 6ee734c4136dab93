#pragma once
// A sheet of labels as the window makes it ("Datei › Etikettenbogen…"):
// the labels fitted as tarvel-cli --sheet fits them (app/label_sheet_batch.h),
// placed in reading order after the cells of a sheet used before, each
// record's label `copies` times; a refused record leaves its cells empty.
// The same labels are drawn three ways: into the sheet PDF
// (export/sheet_pdf.*, through the atomic file stream), on a printer
// through QPainter at their real size in millimetres, and scaled into the
// dialog's preview.

#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "app/label_sheet_batch.h"
#include "core/label_fit.h"
#include "core/sheet_layouts.h"

class QPainter;
class QPrinter;

namespace tarvel {

// The resolution the symbols' own text is laid out for, as tarvel-cli's
// sheets lay it out (SheetPdfWriter's default).
inline constexpr int kSheetTextDpi = 96;

struct LabelSheet {
    SheetLayout layout;
    int start = 0;   // cells of the first sheet used before
    int copies = 1;  // cells each record's label takes
    // One per record, in order; a refused one has no symbol and its
    // refusal.
    std::vector<FittedLabel> labels;
    // "Zeile 3: keine Daten", one per refused record, and how the file was
    // read ("Datei als Windows-1252 gelesen").
    QStringList refusals;

    long long cells() const { return start + static_cast<long long>(labels.size()) * copies; }
    // At least one: an empty sheet is still a page.
    int sheets() const;
    long long placedLabels() const;
    // The label in a cell counted over every sheet, or nothing for an empty
    // cell.
    const FittedLabel* labelInCell(long long cell) const;
};

// Every cell from `start` on holds the barcode on show (`shown`, as drawn).
LabelSheet currentBarcodeSheet(const DrawRequest& shown, const SheetLayout& layout, int start);

// One label per record of a CSV file, drawn with `request`'s symbology and
// settings, its text lines from `textColumns`.
LabelSheet csvSheet(const DrawRequest& request, const std::vector<CsvRecord>& records,
                    const std::vector<int>& textColumns, const SheetLayout& layout, int start, int copies);

// "21 Etiketten auf 1 Bogen", ", 1 abgelehnt" added where records were.
QString sheetSummaryText(const LabelSheet& sheet);

// Paints the labels of one sheet (counted from 0). The painter's units are
// millimetres from the page's top-left corner.
void paintSheetPage(QPainter& painter, const LabelSheet& sheet, int page);

// The first sheet at `pixelsPerMillimetre`: a white page, the cells
// outlined in grey, the labels in black.
QImage sheetPreview(const LabelSheet& sheet, double pixelsPerMillimetre);

// Every sheet on the printer at its real size: the printer's paper is set
// to the layout's page, without margins. Throws ConvertError when the
// printer cannot be painted on.
void printLabelSheet(QPrinter& printer, const LabelSheet& sheet);

// The sheet PDF at `path` (absolute), replacing any file there only once it
// is complete. Throws ConvertError naming the file and the cause.
void saveLabelSheetPdf(const QString& path, const LabelSheet& sheet);

}  // namespace tarvel
