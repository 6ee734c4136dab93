#pragma once
// A batch of tarvel-cli (--batch): one symbol per line of the input, drawn
// on every core, or by as many workers as --threads says. A reader thread
// reads the lines into the line queue, the workers draw each line and
// write its files, and the calling thread prints the results in the order
// of the lines and shows the progress; at the end it says how the batch
// went and gives the exit code. Beside them, with files to write, one
// thread flushes the files ahead (FlushAhead) and, with --name, one keeps
// unnamed files open in the output directory for the workers' writes
// (UnnamedFileStock).

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch/batch_ending.h"
#include "cli/batch/flush_ahead.h"
#include "cli/batch/line_queue.h"
#include "cli/batch/name_claims.h"
#include "cli/batch/progress_line.h"
#include "cli/batch/sheet_output.h"
#include "cli/command_line.h"
#include "cli/message_digest.h"
#include "export/atomic_files.h"
#include "export/emf.h"

namespace tarvel::cli {

// The input's descriptor: the file, or standard input for "-".
struct BatchInput {
    int fd = -1;
    bool owned = false;  // opened here, closed once read
    long long size = 0;  // 0 when unknown
    std::string name;    // as messages name it
};

// Opens the batch file, or takes standard input for "-"; says why it
// cannot be opened and returns nothing then.
std::optional<BatchInput> openBatchInput(const std::string& batchFile);

class BatchRun {
public:
    // `out` is the output directory, open for the whole batch: every file
    // lands below it, whatever happens to its path meanwhile.
    // With --sheet, `sheet` takes every line's labels instead of files.
    BatchRun(const Invocation& run, const BatchInput& input, const OutputDirectory& out, SheetOutput* sheet = nullptr);

    // Runs the batch to its end; the process's exit code.
    int run();

private:
    // A line's files, made but not yet written; status is the line's
    // outcome should they not be written.
    struct MadeFiles {
        LineStatus status = LineStatus::Refused;
        std::vector<OutputFile> files;
    };

    // The reader thread: the input, line by line, into the queue.
    void readLines();
    // A worker thread: runs of lines from the queue, drawn and written.
    void workOnLines();
    // Makes the files of the lines from `start` on, into `made`, until
    // they hold enough bytes to be written; the index after the last.
    std::size_t makeGroup(const std::vector<LineJob*>& jobs, std::size_t start, std::vector<MadeFiles>& made);
    // Draws one line and makes its files; the line's message where it is
    // refused.
    MadeFiles drawAndMake(LineJob& job);
    // Writes one line's files, below --out or in the line's own folder.
    LineStatus writeFiles(LineJob& job, const MadeFiles& made);
    // The line failed for the cause; ends the batch where every later line
    // would fail the same way.
    LineStatus failedFor(LineJob& job, const std::string& message, int cause);

    // The calling thread: each line's result, in order, until the last.
    void printInOrder();
    void printLine(LineJob& job);
    // The shortfalls of the line of a kind no earlier line had; marks them
    // as named.
    std::vector<const Shortfall*> newWarnings(const LineJob& job);

    // After the last line: the threads joined, the files flushed to the
    // disk, the batch's summary said; the exit code.
    int finish();
    // The last flush; false when the disk did not take every file.
    bool flushFiles();
    // --sheet: the line's labels fitted and placed in the next cells, or
    // its cells left empty; the line's status after it. A file that takes
    // no more ends the batch at the line.
    LineStatus placeOnSheet(LineJob& job, LineStatus status);
    // --sheet: the PDF given its name, where the batch reached the end of
    // its input; false when that fails.
    bool commitSheet();
    // Why the batch ended before its input did, if it did: a failure
    // ended it, or a stop signal (`stopped`).
    void sayWhyItEnded(bool stopped, const std::string& filesAre);

    const Invocation& run_;
    const BatchInput& input_;
    const OutputDirectory& out_;
    SheetOutput* const sheet_;
    bool sheetWritten_ = false;
    const MetafileReference metafile_;
    // Only names that may clash are claimed (see NameTemplate::setsLinesApart).
    const bool claimsNames_;
    const int threadCount_;  // workers
    BatchEnding ending_;
    LineQueue queue_;
    NameClaims names_;
    // Each kind of shortfall is named once, at the first line that has it:
    // a batch usually shares its settings, and a warning per line would
    // bury the lines that went wrong. The printer marks a kind when it
    // names it; lines drawn after that come after that line and need no
    // wording.
    std::atomic<unsigned> warnedKinds_{0};
    std::atomic<long long> bytesRead_{0};
    std::atomic<bool> readFailed_{false};
    std::thread reader_;
    std::vector<std::thread> workers_;
    // With files to write; stopped before the flush at the end.
    std::optional<FlushAhead> flushAhead_;
    // With --name, whose files all go into the output directory itself.
    std::optional<UnnamedFileStock> unnamedFiles_;

    // The printer's own.
    ProgressLine progress_;
    long long written_ = 0, refused_ = 0, failed_ = 0;
    long long lastLine_ = 0;  // the last line printed
    // The line that ended the batch, said once; 0 while none did.
    long long endingLine_ = 0;
    MessageDigest refusalsShown_;
};

}  // namespace tarvel::cli
