// The sheets of labels of a batch; see sheet_output.h.

#include "cli/batch/sheet_output.h"

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include "cli/batch/batch_run.h"
#include "cli/batch/output_directory.h"
#include "cli/batch/standard_streams.h"
#include "cli/utf8_text.h"

namespace tarvel::cli {

namespace {

// A filled text as the label's lines: one per line of the text, a CR
// before its LF dropped.
void addLines(const std::string& text, std::vector<Text>& lines) {
    // "a\r\nb" gives "a" and "b". An empty text still gives one empty line, and so does whatever
    // follows a final LF, because the end is tested only after the push.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(decodedUtf8(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

}  // namespace

FittedLabel fitBatchLabel(const DrawRequest& request, const SheetRun& sheet, const std::string& data,
                          const std::vector<std::string>& fields) {
    DrawRequest drawn = request;
    drawn.data = decodedUtf8(data);
    LabelRequest label;
    label.widthMicrometres = sheet.layout.labelWidth;
    label.heightMicrometres = sheet.layout.labelHeight;
    label.moduleMicrometres = sheet.moduleMicrometres;
    label.dpi = sheet.dpi;
    label.textAbove = sheet.textAbove;
    // The fields are filled in first and the result split afterwards, so that line breaks coming
    // from a field count too.
    for (const std::string& text : sheet.labelText) addLines(filledLabelText(text, fields), label.textLines);
    return fitLabel(drawn, label);
}

int runSheetBatch(const Invocation& run, const BatchInput& input) {
    const std::optional<SheetFilePlace> place = sheetFilePlace(run.outDirectory);
    if (!place) return finishOutput(kExitUsage);  // refused with the options already
    const std::string& folder = place->folder;
    if (!makeOutDirectory(folder)) return finishOutput(kExitRefused);
    try {
        // A folder at the name would only be found at the very end, at the
        // rename, after every label is drawn.
        struct stat status {};
        const std::string& path = run.outDirectory;
        // Thrown rather than reported here, so that it takes the same way out as a failure to open
        // the folder or to create the file.
        if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            throw FileSystemError("Datei " + place->name + " kann nicht erstellt werden", EISDIR);
        // Declared before the sheet and so destroyed after it, since the sheet's file is created
        // in this folder.
        const OutputDirectory out(folder);
        SheetOutput sheet(*run.sheet, out, place->name);
        // Run inside the try, so a FileSystemError that leaves the batch also ends as a message
        // and kExitRefused.
        return BatchRun(run, input, out, &sheet).run();
    } catch (const FileSystemError& e) {
        say(withCause(e));
        return finishOutput(kExitRefused);
    }
}

std::string sheetSummary(long long labels, int sheets, const std::string& name, bool written) {
    if (!written) return "Datei " + name + " nicht geschrieben";
    return std::to_string(labels) + (labels == 1 ? " Etikett auf " : " Etiketten auf ") + std::to_string(sheets) +
           (sheets == 1 ? " Bogen in " : " Bögen in ") + name;
}

// file_ is declared before writer_ in the class, so it exists before the writer can call back into
// it and outlives the writer. The callback captures `this`, which ties the writer to this object's
// address.
SheetOutput::SheetOutput(const SheetRun& sheet, const OutputDirectory& folder, const std::string& name)
    : sheet_(sheet),
      file_(folder, name),
      writer_(
          sheet.layout, [this](const char* bytes, std::size_t size) { file_.append(bytes, size); }, sheet.start) {}

// labels_ counts labels, not cells: with three copies a drawn line adds 3 to it, while a line
// without a label takes three empty cells and adds nothing.
void SheetOutput::place(const FittedLabel* label) {
    if (closed_) return;
    try {
        for (int copy = 0; copy < sheet_.copies; ++copy) {
            if (label) {
                writer_.add(*label);
                ++labels_;
            } else {
                writer_.addEmpty();
            }
        }
    } catch (...) {
        // Whatever was thrown, the document may now end in the middle of a label; closing it makes
        // commit() throw instead of giving such a file its name.
        closed_ = true;
        throw;
    }
}

void SheetOutput::commit() {
    if (closed_) throw std::logic_error("the sheet's file is closed: it failed or was committed before");
    // Set before the work starts, so that a failure in either step below also rules out a second
    // attempt.
    closed_ = true;
    // The writer's last bytes reach file_ through the callback, so this has to come before the
    // file's own commit.
    writer_.finish();
    file_.commit();
}

}  // namespace tarvel::cli
