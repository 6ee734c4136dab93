// A sheet of labels from the window; see label_sheet.h.

#include "app/label_sheet.h"

#include <algorithm>
#include <optional>

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "core/errors.h"
#include "core/text.h"
#include "export/atomic_files.h"
#include "export/sheet_pdf.h"
#include "render/fonts.h"
#include "render/paint_picture.h"

namespace tarvel {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// Text is drawn at this pixel size and scaled to its size in millimetres,
// so that a size between whole pixels stays exact.
constexpr int kTextDrawingSize = 100;

// Layouts hold whole micrometres, while the painters here work in millimetres: 70000 becomes 70.0.
double millimetres(int micrometres) { return micrometres / 1000.0; }

// `index` counts the cells within one sheet from 0, not over all sheets; paintSheetPage does that
// split. The result is in millimetres from the page's corner, the unit both painters are scaled
// to.
QRectF cellRectangle(const SheetLayout& layout, int index) {
    const LabelCell cell = labelCell(layout, index);
    return {millimetres(cell.left), millimetres(cell.top), millimetres(layout.labelWidth),
            millimetres(layout.labelHeight)};
}

// Black text whose baseline starts at `origin`, its em `size` millimetres.
void drawText(QPainter& painter, QPointF origin, const QString& text, double size) {
    // The scale makes one drawing unit size / 100 millimetres, so the 100-pixel font comes out
    // `size` millimetres high: for 3 mm the factor is 0.03. Translating first keeps the origin in
    // millimetres, and restore() takes the scale, font and pen back for the next caller.
    painter.save();
    painter.translate(origin);
    painter.scale(size / kTextDrawingSize, size / kTextDrawingSize);
    painter.setFont(deviceTextFont(kTextDrawingSize));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

// One label in its cell, drawn as the sheet PDF draws it: the bars as
// rectangles, the symbol's own text on its white cell, the text lines.
void paintLabel(QPainter& painter, const FittedLabel& label, const QRectF& cell) {
    // The clip keeps a label from painting into its neighbours; the restore() at the end lifts it
    // again.
    painter.save();
    painter.setClipRect(cell);
    const Symbol& symbol = *label.symbol;
    const double module = label.moduleMillimetres;
    // Bars and the symbol's texts are placed in modules from this corner. With a module of 0.33
    // mm, a bar from x1 = 10 to x2 = 12 starts 3.3 mm to the right of it and is 0.66 mm wide.
    const QPointF symbolCorner = cell.topLeft() + QPointF(label.symbolLeft, label.symbolTop);
    for (const Bar& bar : symbol.bars) {
        // A bar without width or height, or with its edges swapped, draws nothing.
        if (bar.x2 <= bar.x1 || bar.bottom <= bar.top) continue;
        painter.fillRect(QRectF(symbolCorner.x() + bar.x1 * module, symbolCorner.y() + bar.top * module,
                                (bar.x2 - bar.x1) * module, (bar.bottom - bar.top) * module),
                         Qt::black);
    }
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // One text pixel at kSheetTextDpi counts as one module, so the text grows with the bars:
        // 12 pixels at a module of 0.33 mm give an em of 3.96 mm.
        const int pixels = pointsToPixels(item.pointSize, kSheetTextDpi);
        // A text that yields no bytes is left out, together with its white cell.
        const std::optional<std::string> bytes = labelTextBytes(item.text);
        if (pixels <= 0 || !bytes) continue;
        const double size = pixels * module;
        const QPointF corner = symbolCorner + QPointF(item.x * module, item.y * module);
        // The white cell goes over the bars already drawn and under the text, so this order has to
        // stay: bars, cell, text. Its width comes from the same bytes that are drawn, its height
        // from the font's ascent and descent.
        painter.fillRect(QRectF(corner,
                                QSizeF(labelTextEms(*bytes) * size, (kLabelFontAscent + kLabelFontDescent) * size)),
                         Qt::white);
        drawText(painter, corner + QPointF(0, kLabelFontAscent * size), windows1252Text(*bytes), size);
    }
    // These lines are placed from the cell's corner, not the symbol's, and their sizes are already
    // in millimetres.
    for (const PlacedLine& line : label.lines)
        drawText(painter, cell.topLeft() + QPointF(line.left, line.baseline), windows1252Text(line.bytes),
                 line.fontSize);
    painter.restore();
}

}  // namespace

// Rounds up to whole sheets: with 24 labels per sheet, 24 cells give 47 / 24 = 1 and 25 cells give
// 48 / 24 = 2. A layout without labels returns before the division.
int LabelSheet::sheets() const {
    const long long perSheet = layout.labelsPerSheet();
    if (perSheet <= 0) return 1;
    return static_cast<int>(std::max(1LL, (cells() + perSheet - 1) / perSheet));
}

// Counts copies, not records: three labels of which one is refused, at two copies each, make 4.
long long LabelSheet::placedLabels() const {
    return copies * std::count_if(labels.begin(), labels.end(), [](const FittedLabel& l) { return l.fitted(); });
}

// Each label owns `copies` neighbouring cells. With start = 2 and copies = 3, cells 2 to 4 show
// label 0 and cells 5 to 7 show label 1. The range check comes first and keeps the index inside
// `labels`; testing `copies` keeps the division from meeting zero.
const FittedLabel* LabelSheet::labelInCell(long long cell) const {
    if (cell < start || cell >= cells() || copies <= 0) return nullptr;
    const FittedLabel& label = labels[static_cast<std::size_t>((cell - start) / copies)];
    return label.fitted() ? &label : nullptr;
}

// Fits the barcode once and lets `copies` fill the rest of a single sheet: with 24 labels and
// start = 3 there are 21 copies, so cells() is 24 and sheets() is 1. The clamp needs a layout of
// at least one label, since its upper bound must not lie below 0.
LabelSheet currentBarcodeSheet(const DrawRequest& shown, const SheetLayout& layout, int start) {
    LabelSheet sheet;
    sheet.layout = layout;
    sheet.start = std::clamp(start, 0, layout.labelsPerSheet() - 1);
    sheet.copies = layout.labelsPerSheet() - sheet.start;
    sheet.labels.push_back(fitSheetLabel(shown, layout, toUtf8(shown.data), {}, {}));
    const FittedLabel& label = sheet.labels.front();
    if (!label.fitted())
        sheet.refusals << QStringLiteral("Aktueller Barcode: %1").arg(QString::fromStdString(label.refusal));
    return sheet;
}

LabelSheet csvSheet(const DrawRequest& request, const std::vector<CsvRecord>& records,
                    const std::vector<int>& textColumns, const SheetLayout& layout, int start, int copies) {
    LabelSheet sheet;
    sheet.layout = layout;
    sheet.start = std::clamp(start, 0, layout.labelsPerSheet() - 1);
    sheet.copies = std::max(1, copies);
    // A line of the file carries no add-on of the barcode on show.
    DrawRequest lineRequest = request;
    lineRequest.addOn.clear();
    sheet.labels.reserve(records.size());
    for (const CsvRecord& record : records) {
        // The notice tells how the file is read and is no refusal of its own; it stands before
        // whatever this record adds.
        if (!record.notice.isEmpty()) sheet.refusals << record.notice;
        // A refused record still gets an entry in `labels`, only without a symbol. Without it the
        // later records would move up and the empty cells would be lost.
        if (!record.problem.isEmpty()) {
            FittedLabel refused;
            refused.refusal = record.problem.toStdString();
            sheet.labels.push_back(std::move(refused));
        } else {
            sheet.labels.push_back(fitSheetLabel(lineRequest, layout, record.data, record.fields, textColumns));
        }
        // Catches both kinds of refusal: the record's own from reading, and the one fitSheetLabel
        // returns.
        if (!sheet.labels.back().fitted())
            sheet.refusals << QStringLiteral("Zeile %1: %2")
                                  .arg(record.line)
                                  .arg(QString::fromStdString(sheet.labels.back().refusal));
    }
    return sheet;
}

// The first number counts labels with their copies, the last one counts records. Five records with
// one refused, at three copies on a sheet of 24, read "12 Etiketten auf 1 Bogen, 1 abgelehnt".
QString sheetSummaryText(const LabelSheet& sheet) {
    const long long placed = sheet.placedLabels();
    const int sheets = sheet.sheets();
    QString text = QStringLiteral("%1 %2 auf %3 %4")
                       .arg(placed)
                       .arg(placed == 1 ? QStringLiteral("Etikett") : QStringLiteral("Etiketten"))
                       .arg(sheets)
                       .arg(sheets == 1 ? QStringLiteral("Bogen") : QStringLiteral("Bögen"));
    const auto refused =
        std::count_if(sheet.labels.begin(), sheet.labels.end(), [](const FittedLabel& l) { return !l.fitted(); });
    if (refused > 0) text += QStringLiteral(", %1 abgelehnt").arg(refused);
    return text;
}

void paintSheetPage(QPainter& painter, const LabelSheet& sheet, int page) {
    const int perSheet = sheet.layout.labelsPerSheet();
    // Cells are numbered on over the sheets: with 24 per sheet, index 0 of page 1 is cell 24. The
    // product is made in long long, as cells() is.
    for (int index = 0; index < perSheet; ++index)
        if (const FittedLabel* label = sheet.labelInCell(static_cast<long long>(page) * perSheet + index))
            paintLabel(painter, *label, cellRectangle(sheet.layout, index));
}

QImage sheetPreview(const LabelSheet& sheet, double pixelsPerMillimetre) {
    const QSize size(qRound(millimetres(sheet.layout.pageWidth) * pixelsPerMillimetre),
                     qRound(millimetres(sheet.layout.pageHeight) * pixelsPerMillimetre));
    QImage preview(size, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QPainter painter(&preview);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here on the painter counts in millimetres, as paintSheetPage expects.
    painter.scale(pixelsPerMillimetre, pixelsPerMillimetre);
    QPen outline(QColor(160, 160, 160));
    // A cosmetic pen ignores the scale and stays one pixel wide; otherwise the outline would be a
    // millimetre thick.
    outline.setCosmetic(true);
    painter.setPen(outline);
    // All cells are outlined, used ones too, and before the labels, which therefore lie on top of
    // the lines.
    for (int index = 0; index < sheet.layout.labelsPerSheet(); ++index)
        painter.drawRect(cellRectangle(sheet.layout, index));
    paintSheetPage(painter, sheet, 0);
    return preview;
}

namespace {

// The printer's paper and margins as they were: "Drucken…" of the window
// prints within the margins it had.
class PrinterPageKept {
public:
    explicit PrinterPageKept(QPrinter& printer)
        : printer_(printer), layout_(printer.pageLayout()), fullPage_(printer.fullPage()) {}
    // Runs on an exception as well, so a failed print also gives the page settings back.
    ~PrinterPageKept() {
        printer_.setFullPage(fullPage_);
        printer_.setPageLayout(layout_);
    }
    // A copy would put the settings back a second time.
    PrinterPageKept(const PrinterPageKept&) = delete;
    PrinterPageKept& operator=(const PrinterPageKept&) = delete;

private:
    QPrinter& printer_;
    QPageLayout layout_;
    bool fullPage_;
};

}  // namespace

void printLabelSheet(QPrinter& printer, const LabelSheet& sheet) {
    // Declared before the painter and so destroyed after it: the printer is no longer painted on
    // when its page is set back.
    const PrinterPageKept kept(printer);
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(QSizeF(millimetres(sheet.layout.pageWidth), millimetres(sheet.layout.pageHeight)),
                              QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    // The page is set up before painting begins, and begin() already opens the first page, so
    // newPage() is called only from the second one on.
    if (!painter.begin(&printer)) throw ConvertError("Der Drucker kann nicht angesprochen werden");
    // At 600 dots per inch this is about 23.6, so a label 70 mm wide covers about 1654 dots.
    const double dotsPerMillimetre = printer.resolution() / kMillimetresPerInch;
    painter.scale(dotsPerMillimetre, dotsPerMillimetre);
    for (int page = 0; page < sheet.sheets(); ++page) {
        if (page > 0 && !printer.newPage()) {
            painter.end();
            throw ConvertError("Der Drucker nimmt keine weitere Seite an");
        }
        paintSheetPage(painter, sheet, page);
    }
    // Ended by hand, because the painter's destructor could not report a failure.
    if (!painter.end()) throw ConvertError("Der Druck konnte nicht abgeschlossen werden");
}

// The writer hands its bytes to the atomic stream piece by piece. The stream is declared first
// because the writer's callback refers to it. commit() comes after finish(), so an exception on
// the way leaves before the file is put in place.
void saveLabelSheetPdf(const QString& path, const LabelSheet& sheet) {
    const QFileInfo place(path);
    const std::string name = place.fileName().toStdString();
    try {
        const OutputDirectory folder(place.absolutePath().toStdString());
        AtomicFileStream file(folder, name);
        SheetPdfWriter writer(
            sheet.layout, [&file](const char* bytes, std::size_t size) { file.append(bytes, size); }, sheet.start,
            kSheetTextDpi);
        // The writer is told `start` itself, so the loop begins behind the used cells. addEmpty()
        // holds the place of a refused record.
        for (long long cell = sheet.start; cell < sheet.cells(); ++cell) {
            if (const FittedLabel* label = sheet.labelInCell(cell)) writer.add(*label);
            else writer.addEmpty();
        }
        writer.finish();
        file.commit();
    } catch (const FileSystemError& e) {
        // Only file errors are reworded here; other exceptions pass through as they are.
        throw ConvertError(fileErrorText(e).toStdString());
    }
}

}  // namespace tarvel
