// The batch of tarvel-cli: reading, drawing, writing and printing its
// lines; see batch_run.h.

#include "cli/batch/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <new>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/batch/line_drawing.h"
#include "cli/batch/output_directory.h"
#include "cli/batch/standard_streams.h"
#include "cli/batch/stop_signals.h"
#include "cli/output_files.h"
#include "cli/system_errors.h"
#include "cli/utf8_text.h"
#include "export/file_formats.h"

namespace tarvel::cli {

namespace {

// A worker writes the files of its lines in groups of about this many
// bytes, so that a run of big pictures does not pile up in memory.
constexpr std::size_t kHeldBytes = 4 << 20;

// The workers --threads asks for, otherwise one per processor this
// process may run on.
int workerCount(int asked) {
    if (asked > 0) return asked;
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0) return std::max(1, CPU_COUNT(&processors));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// A line's own folder, where --name does not name its files: 000017.
std::string lineDirectoryName(long long number) {
    std::string digits = std::to_string(number);
    if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
    return digits;
}

// The value with `decimals` digits after a decimal comma: "1,25".
std::string decimal(double value, int decimals) {
    char digits[64];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string text(digits, end.ec == std::errc() ? end.ptr : digits);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A result as its line prints it (shownSafely): printable ASCII, what
// nearly every line of a batch holds, shows as itself, and only other text
// is looked at character by character.
std::string shownResult(const std::string& text) {
    const bool printableAscii = std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
    return printableAscii ? text : shownSafely(text);
}

}  // namespace

std::optional<BatchInput> openBatchInput(const std::string& batchFile) {
    BatchInput input;
    const bool fromStdin = batchFile == "-";
    input.name = fromStdin ? std::string("(Standardeingabe)") : batchFile;
    if (fromStdin) {
        input.fd = STDIN_FILENO;
    } else {
        input.fd = ::open(batchFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (input.fd < 0) {
            say("Datei " + batchFile + " kann nicht geöffnet werden (" + errorCause(errno) + ")");
            return std::nullopt;
        }
        input.owned = true;
    }
    struct stat status {};
    if (::fstat(input.fd, &status) == 0 && S_ISREG(status.st_mode)) input.size = status.st_size;
    return input;
}

BatchRun::BatchRun(const Invocation& run, const BatchInput& input, const OutputDirectory& out, SheetOutput* sheet)
    : run_(run),
      input_(input),
      out_(out),
      sheet_(sheet),
      metafile_(kOffscreenReference),
      claimsNames_(run.name && !run.name->setsLinesApart()),
      threadCount_(workerCount(run.threads)),
      queue_(threadCount_, ending_),
      progress_(input.size) {}

int BatchRun::run() {
    if (!sheet_) flushAhead_.emplace(out_);
    if (!sheet_ && run_.name) unnamedFiles_.emplace(out_);
    reader_ = std::thread([this] { readLines(); });
    workers_.reserve(static_cast<std::size_t>(threadCount_));
    for (int t = 0; t < threadCount_; ++t) workers_.emplace_back([this] { workOnLines(); });
    printInOrder();
    return finish();
}

void BatchRun::readLines() {
    const ReadEnd end = readBatch(
        input_.fd, wakeDescriptor(), batchFormat(run_),
        [this](std::vector<BatchLine>&& lines) { queue_.push(std::move(lines)); }, [this] { return ending_.halted(); },
        &bytesRead_);
    if (end == ReadEnd::Failed) readFailed_ = true;
    queue_.endInput();
}

// The files of a run of lines are made first, then their names claimed in
// one turn, then written.
void BatchRun::workOnLines() {
    std::vector<LineJob*> jobs;
    std::vector<MadeFiles> made;
    std::vector<NameClaims::Claim> claims;
    long long first = 0;
    while (queue_.take(jobs, &first)) {
        for (std::size_t start = 0; start < jobs.size();) {
            const std::size_t end = makeGroup(jobs, start, made);
            // Every line takes its turn, drawn or not, so that the lines
            // after it are not kept waiting.
            if (claimsNames_) {
                claims.clear();
                for (std::size_t i = start; i < end; ++i)
                    claims.push_back({jobs[i]->line.number, &made[i - start].files, {}});
                names_.claim(first + static_cast<long long>(start), claims);
            }
            for (std::size_t i = start; i < end; ++i) {
                LineJob& job = *jobs[i];
                if (claimsNames_ && !claims[i - start].clash.empty()) {
                    job.message = claims[i - start].clash;
                    queue_.done(job, LineStatus::Refused);
                } else {
                    queue_.done(job, writeFiles(job, made[i - start]));
                }
            }
            start = end;
        }
        queue_.runDone();
    }
}

std::size_t BatchRun::makeGroup(const std::vector<LineJob*>& jobs, std::size_t start, std::vector<MadeFiles>& made) {
    made.clear();
    std::size_t held = 0;
    std::size_t end = start;
    while (end < jobs.size() && (end == start || held < kHeldBytes)) {
        // Once the batch has ended, the lines in hand after its last line
        // are only passed on.
        made.push_back(ending_.afterTheEnd(jobs[end]->line.number) ? MadeFiles{LineStatus::Dropped, {}}
                                                                   : drawAndMake(*jobs[end]));
        for (const OutputFile& file : made.back().files) held += file.bytes.size();
        ++end;
    }
    return end;
}

BatchRun::MadeFiles BatchRun::drawAndMake(LineJob& job) {
    const BatchLine& line = job.line;
    MadeFiles made;
    std::string stem = kExportStemName;
    try {
        if (!line.problem.empty()) {
            job.message = line.problem;
        } else if (LineDrawing drawing =
                       drawLine(run_, decodedUtf8(line.data), ~warnedKinds_.load(std::memory_order_acquire));
                   !drawing.refusal.empty()) {
            job.message = drawing.refusal;
        } else {
            const std::string completed = drawing.completed;
            // Printed as one field of a tab-separated line: no character
            // without a visible form goes out raw.
            job.completed = shownResult(completed);
            job.notes = std::move(drawing.notes);
            job.shortfalls = std::move(drawing.shortfalls);
            // A sheet's label is fitted and placed by the printer, in order,
            // at a module, quiet zones and bars of its standard's own.
            if (sheet_) {
                job.shortfalls.clear();
                made.status = LineStatus::Written;
                return made;
            }
            if (run_.name) stem = run_.name->stem(line.number, line.data, completed);
            if (stem.empty()) {
                job.message = "aus --name und den Daten entsteht kein sicherer Dateiname";
            } else {
                made.status = LineStatus::Failed;
                made.files = makeFiles(*drawing.outcome.symbol, {run_.formats, stem, metafile_, run_.module},
                                       std::move(drawing.picture));
            }
        }
    } catch (const std::bad_alloc&) {
        job.message = "Zu wenig Speicher für diese Zeichnung";
        made.files.clear();
    } catch (const std::runtime_error& e) {
        job.message = e.what();
        made.files.clear();
    }
    return made;
}

// A failure every later line would meet ends the batch: the line says why,
// the lines after it are not tried.
LineStatus BatchRun::failedFor(LineJob& job, const std::string& message, int cause) {
    job.message = message;
    if (endsTheBatch(cause, run_.outDirectory)) {
        job.endedTheBatch = true;
        ending_.end(cause, job.line.number);
    }
    return LineStatus::Failed;
}

LineStatus BatchRun::writeFiles(LineJob& job, const MadeFiles& made) {
    if (made.files.empty()) return made.status;
    if (ending_.afterTheEnd(job.line.number)) return LineStatus::Dropped;
    std::size_t bytes = 0;
    for (const OutputFile& file : made.files) bytes += file.bytes.size();
    try {
        if (run_.name) {
            out_.write(made.files, Flush::ByCaller, unnamedFiles_ ? &*unnamedFiles_ : nullptr);
            if (flushAhead_) flushAhead_->written(made.files.size(), bytes);
            return LineStatus::Written;
        }
        const OutputDirectory lineDirectory = out_.subdirectory(lineDirectoryName(job.line.number));
        if (!lineDirectory.isOpen()) {
            // Something other than a directory (a link, a file) standing at
            // the line's name is not entered: nothing is led outside --out.
            return failedFor(job,
                             "Verzeichnis " + lineDirectory.path() + " kann nicht angelegt werden (" +
                                 errorCause(lineDirectory.openError()) + ")",
                             lineDirectory.openError());
        }
        lineDirectory.write(made.files, Flush::ByCaller);
        if (flushAhead_) flushAhead_->written(made.files.size(), bytes);
        return LineStatus::Written;
    } catch (const std::bad_alloc&) {
        job.message = "Zu wenig Speicher für diese Zeichnung";
    } catch (const FileSystemError& e) {
        return failedFor(job, withCause(e), e.cause());
    } catch (const std::runtime_error& e) {
        job.message = e.what();
    }
    return LineStatus::Failed;
}

void BatchRun::printInOrder() {
    bool wokenForStop = false;
    long long flushedUpTo = 0;
    while (queue_.printReady([this](LineJob& job) { printLine(job); })) {
        // A reader at the other end of a pipe sees each result as its files
        // stand, not when a buffer happens to fill.
        if (queue_.printed() != flushedUpTo) {
            flushedUpTo = queue_.printed();
            // Results that cannot be handed on end the batch at once.
            if (!flushStandardOutput() && ending_.end(standardOutputError(), 0)) {
                progress_.clear();
                sayStandardOutputFailure();
            }
        }
        if (ending_.halted() && !wokenForStop) {
            wokenForStop = true;
            queue_.wakeAll();
        }
        progress_.show(queue_.printed(), bytesRead_.load(std::memory_order_relaxed));
    }
}

std::vector<const Shortfall*> BatchRun::newWarnings(const LineJob& job) {
    std::vector<const Shortfall*> found;
    for (const Shortfall& s : job.shortfalls) {
        if (warnedKinds_.load(std::memory_order_relaxed) & shortfallBit(s.kind)) continue;
        warnedKinds_.fetch_or(shortfallBit(s.kind), std::memory_order_release);
        found.push_back(&s);
    }
    return found;
}

void BatchRun::printLine(LineJob& job) {
    LineStatus status = job.status.load(std::memory_order_acquire);
    if (status == LineStatus::Dropped) return;
    if (sheet_) {
        if (ending_.afterTheEnd(job.line.number)) return;
        status = placeOnSheet(job, status);
    }
    lastLine_ = job.line.number;
    const std::vector<const Shortfall*> warnings = newWarnings(job);
    if (!job.notes.empty() || !warnings.empty() || status != LineStatus::Written || !job.line.notice.empty())
        progress_.clear();
    if (!job.line.notice.empty()) say(job.line.notice);
    const std::string line = "Zeile " + std::to_string(job.line.number) + ": ";
    for (const Shortfall* s : warnings) say(line + "Warnung: " + s->message);
    for (const std::string& note : job.notes) say(line + note);
    if (status == LineStatus::Written) {
        ++written_;
        writeOut(stdout, std::to_string(job.line.number) + '\t' + job.completed + '\n');
    } else if (job.endedTheBatch && endingLine_ != 0) {
        // Met the same end as the line already named, at the same time.
        ++failed_;
    } else {
        ++(status == LineStatus::Refused ? refused_ : failed_);
        if (job.endedTheBatch) endingLine_ = job.line.number;
        // The line that ends the batch is always named.
        if (job.endedTheBatch || refusalsShown_.show(job.message)) say(line + job.message);
    }
}

int BatchRun::finish() {
    queue_.wakeAll();
    reader_.join();
    for (std::thread& w : workers_) w.join();
    flushAhead_.reset();
    unnamedFiles_.reset();
    if (input_.owned) ::close(input_.fd);
    flushStandardOutput();
    progress_.clear();

    const bool flushFailed = !flushFiles();
    // Only what the disk took is sure to stay.
    std::string filesAre = flushFailed ? "die geschriebenen Dateien stehen vielleicht nicht "
                                         "vollständig auf dem Datenträger"
                                       : "alle geschriebenen Dateien sind vollständig";
    if (sheet_) filesAre = "die Datei " + sheet_->name() + " ist nicht geschrieben";
    const double seconds = progress_.seconds();
    for (const std::string& heldBack : refusalsShown_.heldBack()) say(heldBack);
    if (readFailed_) say("Datei " + input_.name + " kann nicht gelesen werden");
    const bool stopped = stopRequested();
    sayWhyItEnded(stopped, filesAre);
    std::string summary = std::to_string(written_) + " geschrieben, " + std::to_string(refused_) + " abgelehnt";
    const long long made = sheet_ ? sheet_->labels() : written_;
    if (sheet_)
        summary = sheetSummary(sheet_->labels(), sheet_->sheets(), sheet_->name(), sheetWritten_) + ", " +
                  std::to_string(refused_) + " abgelehnt";
    if (failed_) summary += ", " + std::to_string(failed_) + " nicht geschrieben";
    summary += ", " + decimal(seconds, 2) + " s, " +
               std::to_string(seconds > 0 ? static_cast<long long>(static_cast<double>(made) / seconds) : made) +
               (sheet_ ? " Etiketten/s" : " Symbole/s");
    say(summary);
    if (stopped) return finishOutput(stoppedExitCode());
    return finishOutput(refused_ || failed_ || flushFailed || readFailed_ || ending_.ended() ? kExitRefused : kExitOk);
}

LineStatus BatchRun::placeOnSheet(LineJob& job, LineStatus status) {
    try {
        if (status == LineStatus::Written) {
            const FittedLabel label = fitBatchLabel(run_.request, *run_.sheet, job.line.data, job.line.fields);
            if (label.fitted()) {
                sheet_->place(&label);
                return status;
            }
            job.message = label.refusal;
            status = LineStatus::Refused;
        }
        sheet_->place(nullptr);
        return status;
    } catch (const FileSystemError& e) {
        job.message = withCause(e);
        ending_.end(e.cause() != 0 ? e.cause() : EIO, job.line.number);
    } catch (const std::bad_alloc&) {
        job.message = "Zu wenig Speicher für diese Zeichnung";
        ending_.end(ENOMEM, job.line.number);
    }
    // The one file takes no more labels: every later line would fail too.
    job.endedTheBatch = true;
    return LineStatus::Failed;
}

bool BatchRun::commitSheet() {
    // Stopped, or short of lines: the file never gets its name.
    if (stopRequested() || ending_.ended() || readFailed_) return true;
    try {
        sheet_->commit();
        sheetWritten_ = true;
        return true;
    } catch (const FileSystemError& e) {
        say(withCause(e));
        return false;
    }
}

bool BatchRun::flushFiles() {
    if (sheet_) return commitSheet();
    enterFinalFlush("Abgebrochen beim letzten Schreiben auf den Datenträger: " + std::to_string(written_) +
                    " Zeilen geschrieben; alle geschriebenen Dateien sind vollständig, stehen aber vielleicht "
                    "noch nicht auf dem Datenträger");
    try {
        out_.flush();
    } catch (const FileSystemError& e) {
        say(withCause(e));
        return false;
    }
    return true;
}

void BatchRun::sayWhyItEnded(bool stopped, const std::string& filesAre) {
    if (const int cause = ending_.cause(); cause != 0) {
        const std::string where = endingLine_ != 0 ? "Zeile " + std::to_string(endingLine_) : "Standardausgabe";
        say("Abgebrochen: " + errorCause(cause) + " (" + where + "); " + std::to_string(written_) +
            " Zeilen geschrieben, " + filesAre);
    } else if (stopped) {
        const long long handled = queue_.printed();
        if (handled == 0) say("Abgebrochen, bevor eine Zeile gezeichnet wurde");
        else
            say("Abgebrochen nach Zeile " + std::to_string(lastLine_) + ": " + std::to_string(handled) +
                " Zeilen bearbeitet; " + filesAre);
    }
}

}  // namespace tarvel::cli
