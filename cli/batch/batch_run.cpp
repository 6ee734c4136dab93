// The batch of tarvel-cli: reading, drawing, writing and printing its
// lines; see batch_run.h.

#include "cli/batch/batch_run.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <new>
#include <stdexcept>
#include <string>

#include <QFile>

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
#include "export/file_formats.h"

namespace tarvel::cli {

namespace {

// A worker writes the files of its lines in groups of about this many
// bytes, so that a run of big pictures does not pile up in memory.
constexpr qsizetype kHeldBytes = 4 << 20;

// One worker per processor this process may run on.
int workerCount() {
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0) return std::max(1, CPU_COUNT(&processors));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// A line's own folder, where --name does not name its files: 000017.
QString lineDirectoryName(long long number) { return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')); }

// The value with `decimals` digits after a decimal comma: "1,25".
QString decimal(double value, int decimals) {
    char digits[64];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    std::string text(digits, end.ec == std::errc() ? end.ptr : digits);
    std::replace(text.begin(), text.end(), '.', ',');
    return QString::fromStdString(text);
}

}  // namespace

std::optional<BatchInput> openBatchInput(const QString& batchFile) {
    BatchInput input;
    const bool fromStdin = batchFile == QLatin1String("-");
    input.name = fromStdin ? QStringLiteral("(Standardeingabe)") : batchFile;
    if (fromStdin) {
        input.fd = STDIN_FILENO;
    } else {
        input.fd = ::open(QFile::encodeName(batchFile).constData(), O_RDONLY | O_CLOEXEC);
        if (input.fd < 0) {
            say(QStringLiteral("Datei %1 kann nicht geöffnet werden (%2)").arg(batchFile, errorCause(errno)));
            return std::nullopt;
        }
        input.owned = true;
    }
    struct stat status {};
    if (::fstat(input.fd, &status) == 0 && S_ISREG(status.st_mode)) input.size = status.st_size;
    return input;
}

BatchRun::BatchRun(const Invocation& run, const BatchInput& input, const AtomicDirectory& out, SheetOutput* sheet)
    : run_(run),
      input_(input),
      out_(out),
      sheet_(sheet),
      metafile_(screenReference()),
      claimsNames_(run.name && !run.name->setsLinesApart()),
      threadCount_(workerCount()),
      queue_(threadCount_, ending_),
      progress_(input.size) {}

int BatchRun::run() {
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
                if (claimsNames_ && !claims[i - start].clash.isEmpty()) {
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
    qsizetype held = 0;
    std::size_t end = start;
    while (end < jobs.size() && (end == start || held < kHeldBytes)) {
        // Once the batch has ended, the lines in hand after its last line
        // are only passed on.
        made.push_back(ending_.afterTheEnd(jobs[end]->line.number) ? MadeFiles{LineStatus::Dropped, {}}
                                                                   : drawAndMake(*jobs[end]));
        for (const ExportFile& file : made.back().files) held += file.bytes.size();
        ++end;
    }
    return end;
}

BatchRun::MadeFiles BatchRun::drawAndMake(LineJob& job) {
    const BatchLine& line = job.line;
    MadeFiles made;
    QString stem = kExportStem;
    try {
        if (!line.problem.isEmpty()) {
            job.message = line.problem;
        } else if (LineDrawing drawing = drawLine(run_, line.data, ~warnedKinds_.load(std::memory_order_acquire));
                   !drawing.refusal.isEmpty()) {
            job.message = drawing.refusal;
        } else {
            const QString completed = drawing.completed;
            // Printed as one field of a tab-separated line: no character
            // without a visible form goes out raw.
            job.completed = shownSafely(completed).toStdString();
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
            if (stem.isEmpty()) {
                job.message = QStringLiteral("aus --name und den Daten entsteht kein sicherer Dateiname");
            } else {
                made.status = LineStatus::Failed;
                made.files = makeFiles(*drawing.outcome.symbol, {run_.formats, stem, metafile_, run_.module},
                                       drawing.picture.isNull() ? nullptr : &drawing.picture);
            }
        }
    } catch (const std::bad_alloc&) {
        job.message = QStringLiteral("Zu wenig Speicher für diese Zeichnung");
        made.files.clear();
    } catch (const std::runtime_error& e) {
        job.message = QString::fromUtf8(e.what());
        made.files.clear();
    }
    return made;
}

// A failure every later line would meet ends the batch: the line says why,
// the lines after it are not tried.
LineStatus BatchRun::failedFor(LineJob& job, const QString& message, int cause) {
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
    try {
        if (run_.name) {
            out_.write(made.files, Flush::ByCaller);
            return LineStatus::Written;
        }
        const AtomicDirectory lineDirectory = out_.subdirectory(lineDirectoryName(job.line.number));
        if (!lineDirectory.isOpen()) {
            // Something other than a directory (a link, a file) standing at
            // the line's name is not entered: nothing is led outside --out.
            return failedFor(job,
                             QStringLiteral("Verzeichnis %1 kann nicht angelegt werden (%2)")
                                 .arg(lineDirectory.path(), errorCause(lineDirectory.openError())),
                             lineDirectory.openError());
        }
        lineDirectory.write(made.files, Flush::ByCaller);
        return LineStatus::Written;
    } catch (const std::bad_alloc&) {
        job.message = QStringLiteral("Zu wenig Speicher für diese Zeichnung");
    } catch (const FileSystemError& e) {
        return failedFor(job, withCause(e), e.cause());
    } catch (const std::runtime_error& e) {
        job.message = QString::fromUtf8(e.what());
    }
    return LineStatus::Failed;
}

void BatchRun::printInOrder() {
    auto lastFlushAhead = std::chrono::steady_clock::now();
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
        // The disk takes what is written so far while the workers go on, so
        // that the one flush at the end has little left to wait for.
        if (const auto now = std::chrono::steady_clock::now(); now - lastFlushAhead > std::chrono::milliseconds(100)) {
            out_.flushAhead();
            lastFlushAhead = now;
        }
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
    if (!job.notes.isEmpty() || !warnings.empty() || status != LineStatus::Written || !job.line.notice.isEmpty())
        progress_.clear();
    if (!job.line.notice.isEmpty()) say(job.line.notice);
    for (const Shortfall* s : warnings)
        say(QStringLiteral("Zeile %1: Warnung: %2").arg(job.line.number).arg(QString::fromStdString(s->message)));
    for (const QString& note : job.notes) say(QStringLiteral("Zeile %1: %2").arg(job.line.number).arg(note));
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
        if (job.endedTheBatch || refusalsShown_.show(job.message))
            say(QStringLiteral("Zeile %1: %2").arg(job.line.number).arg(job.message));
    }
}

int BatchRun::finish() {
    queue_.wakeAll();
    reader_.join();
    for (std::thread& w : workers_) w.join();
    if (input_.owned) ::close(input_.fd);
    flushStandardOutput();
    progress_.clear();

    const bool flushFailed = !flushFiles();
    // Only what the disk took is sure to stay.
    QString filesAre = flushFailed ? QStringLiteral(
                                         "die geschriebenen Dateien stehen vielleicht nicht "
                                         "vollständig auf dem Datenträger")
                                   : QStringLiteral("alle geschriebenen Dateien sind vollständig");
    if (sheet_)
        filesAre = QStringLiteral("die Datei %1 ist nicht geschrieben").arg(QString::fromStdString(sheet_->name()));
    const double seconds = progress_.seconds();
    for (const QString& heldBack : refusalsShown_.heldBack()) say(heldBack);
    if (readFailed_) say(QStringLiteral("Datei %1 kann nicht gelesen werden").arg(input_.name));
    const bool stopped = stopRequested();
    sayWhyItEnded(stopped, filesAre);
    QString summary = QStringLiteral("%1 geschrieben, %2 abgelehnt").arg(written_).arg(refused_);
    const long long made = sheet_ ? sheet_->labels() : written_;
    if (sheet_)
        summary =
            QString::fromStdString(sheetSummary(sheet_->labels(), sheet_->sheets(), sheet_->name(), sheetWritten_)) +
            QStringLiteral(", %1 abgelehnt").arg(refused_);
    if (failed_) summary += QStringLiteral(", %1 nicht geschrieben").arg(failed_);
    summary += QStringLiteral(", %1 s, %2 %3/s")
                   .arg(decimal(seconds, 2))
                   .arg(seconds > 0 ? static_cast<long long>(static_cast<double>(made) / seconds) : made)
                   .arg(sheet_ ? QStringLiteral("Etiketten") : QStringLiteral("Symbole"));
    say(summary);
    if (stopped) return finishOutput(stoppedExitCode());
    return finishOutput(refused_ || failed_ || flushFailed || readFailed_ || ending_.ended() ? kExitRefused : kExitOk);
}

LineStatus BatchRun::placeOnSheet(LineJob& job, LineStatus status) {
    try {
        if (status == LineStatus::Written) {
            const FittedLabel label =
                fitBatchLabel(run_.request, *run_.sheet, job.line.data.toStdString(), job.line.fields);
            if (label.fitted()) {
                sheet_->place(&label);
                return status;
            }
            job.message = QString::fromStdString(label.refusal);
            status = LineStatus::Refused;
        }
        sheet_->place(nullptr);
        return status;
    } catch (const FileSystemError& e) {
        job.message = withCause(e);
        ending_.end(e.cause() != 0 ? e.cause() : EIO, job.line.number);
    } catch (const std::bad_alloc&) {
        job.message = QStringLiteral("Zu wenig Speicher für diese Zeichnung");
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

void BatchRun::sayWhyItEnded(bool stopped, const QString& filesAre) {
    if (const int cause = ending_.cause(); cause != 0) {
        const QString where = endingLine_ != 0 ? QStringLiteral("Zeile %1").arg(endingLine_)
                                               : QStringLiteral("Standardausgabe");
        say(QStringLiteral("Abgebrochen: %1 (%2); %3 Zeilen geschrieben, %4")
                .arg(errorCause(cause), where)
                .arg(written_)
                .arg(filesAre));
    } else if (stopped) {
        const long long handled = queue_.printed();
        if (handled == 0) say(QStringLiteral("Abgebrochen, bevor eine Zeile gezeichnet wurde"));
        else
            say(QStringLiteral("Abgebrochen nach Zeile %1: %2 Zeilen bearbeitet; %3")
                    .arg(lastLine_)
                    .arg(handled)
                    .arg(filesAre));
    }
}

}  // namespace tarvel::cli
