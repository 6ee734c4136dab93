// The two ways tarvel-cli runs: one symbol from --data, drawn and written
// here, or a batch, opened here and run by BatchRun (cli/batch/).

#include "cli/run.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "cli/batch/batch_run.h"
#include "cli/batch/line_drawing.h"
#include "cli/batch/output_directory.h"
#include "cli/batch/sheet_output.h"
#include "cli/batch/standard_streams.h"
#include "cli/output_files.h"
#include "core/text.h"
#include "export/atomic_files.h"
#include "export/emf.h"
#include "export/file_formats.h"

namespace tarvel::cli {

// Everything is made in memory first: the drawing, then the stem, then the bytes of each format. A
// refusal in these steps returns before the output directory is made or a file is written.
int runSingle(const Invocation& run) {
    LineDrawing drawing = drawLine(run, run.request.data);
    if (!drawing.outcome.symbol || !drawing.refusal.empty()) {
        say(drawing.refusal);
        return finishOutput(kExitRefused);
    }
    for (const std::string& note : drawing.notes) say(note);
    for (const Shortfall& shortfall : drawing.shortfalls) say("Warnung: " + shortfall.message);
    const std::string data = drawing.completed;
    FileRequest request{run.formats, kExportStemName, kOffscreenReference, run.module};
    if (run.name) {
        request.stem = run.name->stem(1, toUtf8(run.request.data), data);
        if (request.stem.empty()) {
            say("Aus --name und den Daten entsteht kein sicherer Dateiname");
            return finishOutput(kExitRefused);
        }
    }
    try {
        // The picture is moved out, so drawing.picture must not be used below. If it is empty,
        // makeFiles paints one when a format needs it.
        const std::vector<OutputFile> files = makeFiles(*drawing.outcome.symbol, request, std::move(drawing.picture));
        if (stopRequested()) return stoppedExitCode();
        if (run.toStdout) {
            writeOut(stdout, files.front().bytes);
            return finishOutput(kExitOk);
        }
        if (!makeOutDirectory(run.outDirectory)) return finishOutput(kExitRefused);
        const OutputDirectory out(run.outDirectory);
        out.write(files, Flush::ByCaller);
        // Must follow write(): the message says that all files are completely written, which holds
        // only once write() has returned.
        enterFinalFlush(
            "Abgebrochen beim letzten Schreiben auf den Datenträger: alle Dateien sind "
            "vollständig geschrieben, stehen aber vielleicht noch nicht auf dem Datenträger");
        out.flush();
    } catch (const std::bad_alloc&) {
        say("Zu wenig Speicher für diese Zeichnung");
        return finishOutput(kExitRefused);
    } catch (const FileSystemError& e) {
        say(withCause(e));
        return finishOutput(kExitRefused);
    } catch (const std::runtime_error& e) {
        say(e.what());
        return finishOutput(kExitRefused);
    }
    // Not reached with toStdout, where standard output carries the file's bytes alone.
    writeOut(stdout, shownSafely(data) + '\n');
    return finishOutput(stopRequested() ? stoppedExitCode() : kExitOk);
}

int runBatch(const Invocation& run) {
    const std::optional<BatchInput> input = openBatchInput(*run.batchFile);
    if (!input) return finishOutput(kExitRefused);
    // Branches off before makeOutDirectory because with a sheet --out names the PDF file, not a
    // directory.
    if (run.sheet) return runSheetBatch(run, *input);
    if (!makeOutDirectory(run.outDirectory)) return finishOutput(kExitRefused);
    const OutputDirectory out(run.outDirectory);
    return BatchRun(run, *input, out).run();
}

}  // namespace tarvel::cli
