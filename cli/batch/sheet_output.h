#pragma once
// The sheets of labels of a batch (--sheet): one PDF at --out, each batch
// line's labels placed in the next cells in the order of the lines. The
// printer of the batch (BatchRun) fits each line's label as it comes to it
// and hands it over here; the PDF goes out page by page into a hidden
// temporary file beside --out, and only a batch that reached the end of its
// input gives it its name (export/atomic_files.h: AtomicFileStream). A full
// disk or a stop signal thus leaves no half-written PDF at --out, and the
// memory holds one page, whatever the number of labels.
//
// Plain C++20: names and texts are UTF-8.

#include <optional>
#include <string>
#include <vector>

#include "cli/sheet_options.h"
#include "core/drawing.h"
#include "core/label_fit.h"
#include "export/atomic_files.h"
#include "export/sheet_pdf.h"

namespace tarvel::cli {

// The label of one batch line: `data` (UTF-8, as the line gives it) drawn
// with the run's request, fitted to the layout's label with the sheet's
// text lines filled in from the record's fields. A line break in a filled
// text (a quoted field of several lines) starts a line of its own. Never
// throws for bad input: the reason comes back as the label's refusal.
FittedLabel fitBatchLabel(const DrawRequest& request, const SheetRun& sheet, const std::string& data,
                          const std::vector<std::string>& fields);

struct BatchInput;
struct Invocation;

// Runs the batch of a --sheet run: the folder of --out made where it is
// missing, the PDF written there; the exit code.
int runSheetBatch(const Invocation& run, const BatchInput& input);

// The batch's summary of the labels: "44 Etiketten auf 3 Bögen in
// etiketten.pdf", or that the file was not written.
std::string sheetSummary(long long labels, int sheets, const std::string& name, bool written);

class SheetOutput {
public:
    // Creates the PDF's temporary file in `folder`, which must stay open
    // while the output lives. Throws FileSystemError.
    SheetOutput(const SheetRun& sheet, const OutputDirectory& folder, const std::string& name);
    // The writer hands its bytes to this very object.
    SheetOutput(const SheetOutput&) = delete;
    SheetOutput& operator=(const SheetOutput&) = delete;

    // The next line: --copies labels of it, or as many empty cells for a
    // line that has none (nullptr). Throws FileSystemError when the file
    // takes no more; every later call then does nothing.
    void place(const FittedLabel* label);

    // The last page and the document's end written, its data flushed to
    // the disk, then its name given and the folder flushed. Throws
    // FileSystemError.
    void commit();

    long long labels() const { return labels_; }
    int sheets() const { return writer_.pagesWritten(); }
    const std::string& name() const { return file_.name(); }

private:
    const SheetRun& sheet_;
    AtomicFileStream file_;
    SheetPdfWriter writer_;
    long long labels_ = 0;
    // After a failed write or the commit: nothing more goes into the file.
    bool closed_ = false;
};

}  // namespace tarvel::cli
