#include "cli/run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/batch_input.h"
#include "cli/message_digest.h"
#include "cli/name_claims.h"
#include "cli/system_errors.h"
#include "core/errors.h"
#include "core/symbologies.h"
#include "core/text.h"
#include "export/atomic_files.h"
#include "export/self_check.h"
#include "render/painter.h"

namespace tarvel::cli {

namespace {

// The first stop signal (Ctrl+C, SIGTERM, SIGHUP) asks the run to stop
// after the lines in hand; its number makes the exit code. A second one
// while the last flush waits for the disk ends the program at once: every
// file already has its name and is complete, and the message prepared for
// that moment (finalFlushNote) says so before the program ends.
std::atomic<int> stopSignal{0};
std::atomic<bool> inFinalFlush{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "used from a signal handler");
// Written before inFinalFlush is set, read by the signal handler after it:
// plain bytes, since a handler may only write(), not format.
char finalFlushNote[512];
std::size_t finalFlushNoteLength = 0;
// Becomes readable on a stop signal, or when a batch ends at a failure
// every later line would meet, so that a read waiting for more input
// returns at once.
int wakePipe[2] = {-1, -1};

void wakeTheReader() {
    if (wakePipe[1] >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], "!", 1);
    }
}

extern "C" void onStopSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    if (!stopSignal.compare_exchange_strong(none, signal) && inFinalFlush.load()) {
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, finalFlushNote, finalFlushNoteLength);
        ::_exit(128 + signal);
    }
    wakeTheReader();
    errno = savedErrno;
}

bool stopRequested() { return stopSignal.load(std::memory_order_relaxed) != 0; }
int stoppedExitCode() { return 128 + stopSignal.load(); }

// What a second stop signal during the last flush prints before the
// program ends; the flush begins right after.
void enterFinalFlush(const QString& note) {
    const QByteArray bytes = note.toUtf8() + '\n';
    finalFlushNoteLength = std::min(sizeof finalFlushNote, static_cast<std::size_t>(bytes.size()));
    std::memcpy(finalFlushNote, bytes.constData(), finalFlushNoteLength);
    inFinalFlush = true;
}

// The cause (an errno value) of a failure that every later line of a batch
// would meet too: a full or read-only file system, standard output that
// takes nothing more. 0 while none came. The batch takes no line more once
// it is set.
std::atomic<int> endingCause{0};
// The first line that met such a failure (0 for standard output). The
// lines after it are neither drawn nor written; those before it, already
// in hand, are finished, so that the batch ends at one line as it does
// on a stop signal, whichever worker met the failure first.
std::atomic<long long> firstEndingLine{std::numeric_limits<long long>::max()};

// Ends the batch at the line for the cause, the first cause only; true for
// the call that ended it.
bool endBatch(int cause, long long line) {
    for (long long earliest = firstEndingLine.load(); line < earliest;)
        if (firstEndingLine.compare_exchange_weak(earliest, line)) break;
    int none = 0;
    if (!endingCause.compare_exchange_strong(none, cause)) return false;
    wakeTheReader();
    return true;
}

bool batchEnded() { return endingCause.load(std::memory_order_relaxed) != 0; }
// Whether the line comes after the one the batch ended at.
bool afterTheEnd(long long line) { return line > firstEndingLine.load(std::memory_order_relaxed); }
// The batch takes no more lines: stopped by a signal or ended by a failure.
bool halted() { return stopRequested() || batchEnded(); }

// A write to standard output or error that fails (a full disk, a closed
// pipe) must not pass unnoticed: the results written there are part of the
// run's outcome.
std::atomic<bool> outputFailed{false};
// The cause of standard output's first failure, 0 while it takes every write.
std::atomic<int> standardOutputError{0};
// Whether standard output's failure has been said already.
std::atomic<bool> standardOutputFailureSaid{false};

void noteOutputFailure(std::FILE* stream) {
    outputFailed = true;
    int none = 0;
    if (stream == stdout) standardOutputError.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

void writeOut(std::FILE* stream, const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream) != static_cast<size_t>(bytes.size()))
        noteOutputFailure(stream);
}

// Hands what standard output holds on; false when it fails.
bool flushStandardOutput() {
    if (std::fflush(stdout) == 0) return true;
    noteOutputFailure(stdout);
    return false;
}

QString standardOutputFailure() {
    const int cause = standardOutputError.load();
    return cause != 0 ? QStringLiteral("Die Standardausgabe kann nicht geschrieben werden: %1").arg(errorCause(cause))
                      : QStringLiteral("Die Standardausgabe kann nicht geschrieben werden");
}

// A message is one line: whatever the data it quotes holds, no control
// character or line separator reaches standard error raw.
void say(const QString& message) {
    writeOut(stderr, oneLine(message).toUtf8() + '\n');
    if (std::fflush(stderr) != 0) outputFailed = true;
}

// The exit code once standard output has been flushed: a run whose results
// could not be written fails.
int finishOutput(int exitCode) {
    if (!flushStandardOutput() || std::ferror(stdout)) outputFailed = true;
    if (outputFailed) {
        if (!standardOutputFailureSaid.exchange(true)) say(standardOutputFailure());
        if (exitCode == kExitOk) return kExitRefused;
    }
    return exitCode;
}

// A file that cannot be written, with its cause: "Datei 17.bmp kann nicht
// erstellt werden: kein Platz auf dem Datenträger".
QString withCause(const FileSystemError& e) {
    return QString::fromUtf8(e.what()) + QStringLiteral(": ") + errorCause(e.cause());
}

// The metafile's frame is measured on the screen of the offscreen platform
// the command line runs on, as the window on that platform measures it.
MetafileReference reference() { return metafileReference(QGuiApplication::primaryScreen()); }

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Makes the output directory and the ones above it, naming the cause of a
// failure.
bool makeOutDirectory(const QString& directory) {
    const QByteArray native = QFile::encodeName(directory);
    for (qsizetype slash = native.indexOf('/', 1); ; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            say(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden (%2)").arg(QFile::decodeName(part), errorCause(errno)));
            return false;
        }
        if (slash < 0) break;
    }
    struct stat status {};
    if (::stat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        say(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden (%2)")
                .arg(directory, errorCause(errno == 0 || S_ISDIR(status.st_mode) ? ENOTDIR : errno)));
        return false;
    }
    return true;
}

// One data text drawn under the run's rules. By default a drawing that
// would change the data beyond completing it (a wrong check digit, digits
// cut off, a 0 padded) is refused; with --complete the window's rules apply
// and every such change is noted.
struct LineDrawing {
    DrawOutcome outcome;
    // The text printed for the line: the completed data, or what the symbol
    // carries where that is what the user wants to see (a GS1 Digital
    // Link's address).
    QString completed;
    QImage picture;     // painted for --verify; the files are made from it
    QString refusal;    // set when refused
    QStringList notes;  // the changes --complete made
    std::vector<Shortfall> shortfalls;  // what the symbol lacks against its standard
};

// `described`: the kinds of shortfall to word (see shortfalls()).
LineDrawing drawLine(const Invocation& run, const QString& data, unsigned described = kEveryShortfallKind) {
    LineDrawing out;
    if (data.isEmpty()) {
        out.refusal = QStringLiteral("keine Daten");
        return out;
    }
    DrawRequest request = run.request;
    request.data = data.toStdU32String();
    if (run.standardQuietZone) useStandardQuietZones(request);
    out.outcome = draw(request);
    if (!out.outcome.symbol) {
        out.refusal = fromUtf8(out.outcome.refusal ? out.outcome.refusal->message : std::string("Keine Zeichnung"));
        return out;
    }
    const bool carried = symbologyInfo(request.symbology).showsCarriedText && out.outcome.encoded;
    out.completed = QString::fromStdU32String(carried ? *out.outcome.encoded : out.outcome.data);
    for (const DataChange& change : out.outcome.changes) {
        if (change.refusal.empty()) continue;
        if (!run.complete) {
            out.refusal = fromUtf8(change.refusal);
            return out;
        }
        out.notes << fromUtf8(change.description);
    }
    // At a module width on paper the standard's absolute figures apply too.
    const std::optional<int> printedModule =
        run.module ? std::optional<int>(run.module->printedMicrometres) : std::nullopt;
    if (run.verify) {
        // The picture the raster files hold, read exactly as drawn.
        try {
            out.picture = paintForFiles(*out.outcome.symbol, {{}, {}, {}, run.module});
        } catch (const InputRejected& e) {
            out.refusal = fromUtf8(e.what());
            return out;
        }
        const ScanCheck check = checkScan(out.picture, request, out.outcome, printedModule);
        out.shortfalls = check.shortfalls;
        if (!check.readsAsExpected()) out.refusal = check.verdict() + QStringLiteral("; nichts geschrieben");
    } else {
        out.shortfalls = shortfalls(request, *out.outcome.symbol, printedModule, described);
    }
    return out;
}

}  // namespace

void installStopHandlers() {
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Restarted: a write to a slow pipe goes on after the signal instead of
    // failing with EINTR and losing result lines.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int runSingle(const Invocation& run) {
    const QString given = QString::fromStdU32String(run.request.data);
    const LineDrawing drawing = drawLine(run, given);
    if (!drawing.outcome.symbol || !drawing.refusal.isEmpty()) {
        say(drawing.refusal);
        return finishOutput(kExitRefused);
    }
    for (const QString& note : drawing.notes) say(note);
    for (const Shortfall& shortfall : drawing.shortfalls)
        say(QStringLiteral("Warnung: ") + QString::fromStdString(shortfall.message));
    const QString data = drawing.completed;
    FileRequest request{run.formats, kExportStem, reference(), run.module};
    if (run.name) {
        request.stem = run.name->stem(1, given, data);
        if (request.stem.isEmpty()) {
            say(QStringLiteral("Aus --name und den Daten entsteht kein sicherer Dateiname"));
            return finishOutput(kExitRefused);
        }
    }
    try {
        const std::vector<ExportFile> files =
            makeFiles(*drawing.outcome.symbol, request, drawing.picture.isNull() ? nullptr : &drawing.picture);
        if (stopRequested()) return stoppedExitCode();
        if (run.toStdout) {
            writeOut(stdout, files.front().bytes);
            return finishOutput(kExitOk);
        }
        if (!makeOutDirectory(run.outDirectory)) return finishOutput(kExitRefused);
        const AtomicDirectory out(run.outDirectory);
        out.write(files, Flush::ByCaller);
        enterFinalFlush(
            QStringLiteral("Abgebrochen beim letzten Schreiben auf den Datenträger: alle Dateien sind "
                           "vollständig geschrieben, stehen aber vielleicht noch nicht auf dem Datenträger"));
        out.flush();
    } catch (const std::bad_alloc&) {
        say(QStringLiteral("Zu wenig Speicher für diese Zeichnung"));
        return finishOutput(kExitRefused);
    } catch (const FileSystemError& e) {
        say(withCause(e));
        return finishOutput(kExitRefused);
    } catch (const std::runtime_error& e) {
        say(QString::fromUtf8(e.what()));
        return finishOutput(kExitRefused);
    }
    writeOut(stdout, shownSafely(data).toUtf8() + '\n');
    return finishOutput(stopRequested() ? stoppedExitCode() : kExitOk);
}

namespace {

// Dropped: taken, but neither drawn nor written, since the batch had ended
// at a failure every later line would meet.
enum class LineStatus : unsigned char { Pending, Written, Refused, Failed, Dropped };

// One line on its way: read, drawn and written by a worker, printed in the
// order of the lines.
struct Job {
    BatchLine line;
    std::atomic<LineStatus> status{LineStatus::Pending};
    QByteArray completed;  // UTF-8
    QString message;
    QStringList notes;
    std::vector<Shortfall> shortfalls;
    bool endedTheBatch = false;  // failed for a cause every later line would meet
};

// Whether a batch writing into the directory ends at a write that failed
// for this cause: every later write would fail the same way. "Keine
// Berechtigung" counts where the output directory itself refuses writing;
// a line's own folder or a file another user owns in a shared directory
// belongs to the one line.
bool endsTheBatch(int cause, const QString& outDirectory) {
    if (failsEveryLaterWrite(cause)) return true;
    if (cause != EACCES && cause != EPERM) return false;
    const QByteArray native = QFile::encodeName(outDirectory);
    return ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) != 0;
}

QString lineDirectoryName(long long number) { return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')); }

// The lines between the reader and the printer. The reader waits when
// kWindow lines are read but not yet printed, so memory stays flat however
// long the input is.
class LineQueue {
public:
    static constexpr std::size_t kWindow = 8192;
    // The most lines a worker takes at once.
    static constexpr long long kRunLength = 32;

    explicit LineQueue(int workers) : workers_(std::max(1, workers)) {}

    // The reader's side: the lines of one read, all at once, so that the
    // workers are woken once per read rather than once per line. False once
    // the run is halted.
    bool push(std::vector<BatchLine>&& lines) {
        std::unique_lock lock(mutex_);
        for (BatchLine& line : lines) {
            if (jobs_.size() >= kWindow) {
                // The lines added so far are work for the workers.
                work_.notify_all();
                readerWaiting_ = true;
                printable_.notify_one();
                room_.wait(lock, [&] { return jobs_.size() < kWindow || halted(); });
                readerWaiting_ = false;
            }
            if (halted()) break;
            jobs_.emplace_back().line = std::move(line);
            ++pushed_;
        }
        lock.unlock();
        work_.notify_all();
        return !halted();
    }
    void endInput() {
        {
            std::lock_guard lock(mutex_);
            inputEnded_ = true;
        }
        work_.notify_all();
        printable_.notify_all();
    }

    // A worker's side: the next lines to draw, in order, and the sequence
    // number of the first; false when the input is done or the run stops.
    // A worker takes several lines at once while many wait, so that the
    // workers meet at the queue (and at the names' turn) once per run of
    // lines; the waiting lines are shared out, so that a trickle of input
    // still goes out line by line to every worker.
    bool take(std::vector<Job*>& run, long long* first) {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [&] { return unclaimed() || inputEnded_ || halted(); });
        if (halted() || !unclaimed()) return false;
        const long long waiting = frontSequence_ + static_cast<long long>(jobs_.size()) - nextClaim_;
        const long long count = std::clamp(waiting / workers_, 1LL, kRunLength);
        *first = nextClaim_;
        run.clear();
        for (long long i = 0; i < count; ++i) run.push_back(&jobs_[static_cast<std::size_t>(nextClaim_ - frontSequence_ + i)]);
        nextClaim_ += count;
        return true;
    }
    void done(Job& job, LineStatus status) {
        job.status.store(status, std::memory_order_release);
        finished_.fetch_add(1, std::memory_order_acq_rel);
    }
    // After a worker's run of lines. The printer looks a few times a second
    // anyway; waking it per line would cost more than the line's file. Only
    // a reader held up by a full window needs it sooner, and the last line
    // of the input: the run ends as soon as it is printed, not at the
    // printer's next look.
    void runDone() {
        if (readerWaiting_.load(std::memory_order_relaxed)) {
            printable_.notify_one();
        } else if (inputEnded_.load(std::memory_order_acquire) &&
                   finished_.load(std::memory_order_acquire) == pushed_.load(std::memory_order_acquire)) {
            // Through the lock, so that a printer about to sleep has either
            // seen the line done or is asleep to be woken.
            { std::lock_guard lock(mutex_); }
            printable_.notify_one();
        }
    }

    // The printer's side: hands each finished line at the front, in order,
    // to print; returns when none is ready. False once nothing more can
    // come: the input ended (or the run stopped) and every line taken is
    // printed.
    template <typename Print>
    bool printReady(Print&& print) {
        std::unique_lock lock(mutex_);
        printable_.wait_for(lock, std::chrono::milliseconds(50), [&] { return frontDone() || finished(); });
        while (frontDone()) {
            Job& job = jobs_.front();
            lock.unlock();
            print(job);
            lock.lock();
            jobs_.pop_front();
            ++frontSequence_;
        }
        const bool more = !finished();
        lock.unlock();
        room_.notify_one();
        return more;
    }

    // Wakes everyone waiting, once the batch is halted.
    void wakeAll() {
        { std::lock_guard lock(mutex_); }
        room_.notify_all();
        work_.notify_all();
        printable_.notify_all();
    }

    long long printed() const { return frontSequence_; }

private:
    bool unclaimed() const { return nextClaim_ < frontSequence_ + static_cast<long long>(jobs_.size()); }
    bool frontDone() const {
        return !jobs_.empty() && jobs_.front().status.load(std::memory_order_acquire) != LineStatus::Pending;
    }
    // Nothing more will be printed: after a stop, once the lines taken are
    // printed (the rest are dropped); otherwise once the input has ended
    // and every line is printed.
    bool finished() const {
        if (halted()) return nextClaim_ == frontSequence_;
        return inputEnded_ && jobs_.empty();
    }

    std::mutex mutex_;
    std::condition_variable room_, work_, printable_;
    std::deque<Job> jobs_;  // references stay valid while others are added and removed
    const long long workers_;
    std::atomic<bool> readerWaiting_{false};
    long long frontSequence_ = 0;  // sequence number of jobs_.front()
    long long nextClaim_ = 0;
    // Written under the mutex, read without it by workers finishing a line.
    std::atomic<bool> inputEnded_{false};
    std::atomic<long long> pushed_{0};    // lines added
    std::atomic<long long> finished_{0};  // lines drawn (or refused) by the workers
};

class Progress {
public:
    // totalBytes is the input's size where known (a file), 0 otherwise.
    explicit Progress(qint64 totalBytes)
        : totalBytes_(totalBytes), start_(std::chrono::steady_clock::now()), shown_(isatty(STDERR_FILENO)) {}

    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    void show(long long done, qint64 bytesRead) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (visible_ && now - lastShown_ < std::chrono::milliseconds(100)) return;
        lastShown_ = now;
        const double s = seconds();
        const long long rate = s > 0 ? static_cast<long long>(done / s) : 0;
        QString line;
        if (totalBytes_ > 0) {
            constexpr int kWidth = 30;
            const int filled = static_cast<int>(kWidth * std::min(bytesRead, totalBytes_) / totalBytes_);
            line = QStringLiteral("\r[%1] %2 %  ")
                       .arg(QString(filled, u'#') + QString(kWidth - filled, u'.'))
                       .arg(100 * std::min(bytesRead, totalBytes_) / totalBytes_, 3);
        } else {
            line = QStringLiteral("\r");
        }
        line += QStringLiteral("%1 Zeilen  %2/s\x1b[K").arg(done).arg(rate);
        writeOut(stderr, line.toUtf8());
        std::fflush(stderr);
        visible_ = true;
    }

    // Takes the bar off the line before a message is printed.
    void clear() {
        if (!visible_) return;
        writeOut(stderr, "\r\x1b[K");
        visible_ = false;
    }

private:
    qint64 totalBytes_;
    std::chrono::steady_clock::time_point start_, lastShown_;
    bool shown_;
    bool visible_ = false;
};

QString decimal(double value, int decimals) { return QString::number(value, 'f', decimals).replace(u'.', u','); }

// The input's descriptor: the file, or standard input for "-".
struct Input {
    int fd = -1;
    bool owned = false;
    qint64 size = 0;  // 0 when unknown
    QString name;
};

}  // namespace

int runBatch(const Invocation& run) {
    Input input;
    const bool fromStdin = *run.batchFile == QLatin1String("-");
    input.name = fromStdin ? QStringLiteral("(Standardeingabe)") : *run.batchFile;
    if (fromStdin) {
        input.fd = STDIN_FILENO;
    } else {
        input.fd = ::open(QFile::encodeName(*run.batchFile).constData(), O_RDONLY | O_CLOEXEC);
        if (input.fd < 0) {
            say(QStringLiteral("Datei %1 kann nicht geöffnet werden (%2)").arg(*run.batchFile, errorCause(errno)));
            return finishOutput(kExitRefused);
        }
        input.owned = true;
    }
    struct stat status {};
    if (::fstat(input.fd, &status) == 0 && S_ISREG(status.st_mode)) input.size = status.st_size;

    if (!makeOutDirectory(run.outDirectory)) return finishOutput(kExitRefused);
    // Held open for the whole batch: every file lands below it, whatever
    // happens to its path meanwhile.
    const AtomicDirectory out(run.outDirectory);
    const MetafileReference metafile = reference();

    const int threadCount = std::max(1, QThread::idealThreadCount());
    LineQueue queue(threadCount);
    // Only names that may clash are claimed (see NameTemplate::setsLinesApart).
    const bool claimsNames = run.name && !run.name->setsLinesApart();
    NameClaims names;
    // Each kind of shortfall is named once, at the first line that has it:
    // a batch usually shares its settings, and a warning per line would
    // bury the lines that went wrong. The printer marks a kind when it names
    // it; lines drawn after that come after that line and need no wording.
    std::atomic<unsigned> warnedKinds{0};
    std::atomic<qint64> bytesRead{0};
    std::atomic<bool> readFailed{false};

    std::thread reader([&] {
        const ReadEnd end = readBatch(
            input.fd, wakePipe[0], batchFormat(run),
            [&](std::vector<BatchLine>&& lines) { queue.push(std::move(lines)); }, halted, &bytesRead);
        if (end == ReadEnd::Failed) readFailed = true;
        queue.endInput();
    });

    // A line's files, made but not yet written; status is the line's
    // outcome should they not be written.
    struct Made {
        LineStatus status = LineStatus::Refused;
        std::vector<ExportFile> files;
    };
    const auto drawAndMake = [&](Job& job) -> Made {
        const BatchLine& line = job.line;
        Made made;
        QString stem = kExportStem;
        try {
            if (!line.problem.isEmpty()) {
                job.message = line.problem;
            } else if (LineDrawing drawing =
                           drawLine(run, line.data, ~warnedKinds.load(std::memory_order_acquire));
                       !drawing.refusal.isEmpty()) {
                job.message = drawing.refusal;
            } else {
                const QString completed = drawing.completed;
                // Printed as one field of a tab-separated line: no
                // character without a visible form goes out raw.
                job.completed = shownSafely(completed).toUtf8();
                job.notes = std::move(drawing.notes);
                job.shortfalls = std::move(drawing.shortfalls);
                if (run.name) stem = run.name->stem(line.number, line.data, completed);
                if (stem.isEmpty()) {
                    job.message = QStringLiteral("aus --name und den Daten entsteht kein sicherer Dateiname");
                } else {
                    made.status = LineStatus::Failed;
                    made.files = makeFiles(*drawing.outcome.symbol, {run.formats, stem, metafile, run.module},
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
    };

    // A failure every later line would meet ends the batch: the line
    // says why, the lines after it are not tried.
    const auto failedFor = [&](Job& job, const QString& message, int cause) {
        job.message = message;
        if (endsTheBatch(cause, run.outDirectory)) {
            job.endedTheBatch = true;
            endBatch(cause, job.line.number);
        }
        return LineStatus::Failed;
    };
    const auto write = [&](Job& job, const Made& made) -> LineStatus {
        if (made.files.empty()) return made.status;
        if (afterTheEnd(job.line.number)) return LineStatus::Dropped;
        try {
            if (run.name) {
                out.write(made.files, Flush::ByCaller);
                return LineStatus::Written;
            }
            const AtomicDirectory lineDirectory = out.subdirectory(lineDirectoryName(job.line.number));
            if (!lineDirectory.isOpen()) {
                // Something other than a directory (a link, a file) standing
                // at the line's name is not entered: nothing is led outside
                // --out.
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
    };

    // The files of a run of lines are made first, then their names claimed
    // in one turn, then written. Large files are written in smaller groups,
    // so that a run of big pictures does not pile up in memory.
    constexpr qsizetype kHeldBytes = 4 << 20;
    const auto work = [&] {
        std::vector<Job*> jobs;
        std::vector<Made> made;
        std::vector<NameClaims::Claim> claims;
        long long first = 0;
        while (queue.take(jobs, &first)) {
            for (std::size_t start = 0; start < jobs.size();) {
                made.clear();
                qsizetype held = 0;
                std::size_t end = start;
                while (end < jobs.size() && (end == start || held < kHeldBytes)) {
                    // Once the batch has ended, the lines in hand after its
                    // last line are only passed on.
                    made.push_back(afterTheEnd(jobs[end]->line.number) ? Made{LineStatus::Dropped, {}}
                                                                       : drawAndMake(*jobs[end]));
                    for (const ExportFile& file : made.back().files) held += file.bytes.size();
                    ++end;
                }
                // Every line takes its turn, drawn or not, so that the
                // lines after it are not kept waiting.
                if (claimsNames) {
                    claims.clear();
                    for (std::size_t i = start; i < end; ++i)
                        claims.push_back({jobs[i]->line.number, &made[i - start].files, {}});
                    names.claim(first + static_cast<long long>(start), claims);
                }
                for (std::size_t i = start; i < end; ++i) {
                    Job& job = *jobs[i];
                    const Made& m = made[i - start];
                    if (claimsNames && !claims[i - start].clash.isEmpty()) {
                        job.message = claims[i - start].clash;
                        queue.done(job, LineStatus::Refused);
                    } else {
                        queue.done(job, write(job, m));
                    }
                }
                start = end;
            }
            queue.runDone();
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threadCount));
    for (int t = 0; t < threadCount; ++t) workers.emplace_back(work);

    // Results are printed in the order of the lines, whatever order the
    // workers finish them in.
    Progress progress(input.size);
    long long written = 0, refused = 0, failed = 0, lastLine = 0;
    // The line that ended the batch, said once; 0 while none did.
    long long endingLine = 0;
    bool flushFailed = false;
    MessageDigest refusalsShown;
    const auto print = [&](Job& job) {
        const LineStatus status = job.status.load(std::memory_order_acquire);
        if (status == LineStatus::Dropped) return;
        lastLine = job.line.number;
        std::vector<const Shortfall*> newWarnings;
        for (const Shortfall& s : job.shortfalls) {
            if (warnedKinds.load(std::memory_order_relaxed) & shortfallBit(s.kind)) continue;
            warnedKinds.fetch_or(shortfallBit(s.kind), std::memory_order_release);
            newWarnings.push_back(&s);
        }
        if (!job.notes.isEmpty() || !newWarnings.empty() || status != LineStatus::Written || !job.line.notice.isEmpty())
            progress.clear();
        if (!job.line.notice.isEmpty()) say(job.line.notice);
        for (const Shortfall* s : newWarnings)
            say(QStringLiteral("Zeile %1: Warnung: %2").arg(job.line.number).arg(QString::fromStdString(s->message)));
        for (const QString& note : job.notes) say(QStringLiteral("Zeile %1: %2").arg(job.line.number).arg(note));
        if (status == LineStatus::Written) {
            ++written;
            writeOut(stdout, QByteArray::number(job.line.number) + '\t' + job.completed + '\n');
        } else if (job.endedTheBatch && endingLine != 0) {
            // Met the same end as the line already named, at the same time.
            ++failed;
        } else {
            ++(status == LineStatus::Refused ? refused : failed);
            if (job.endedTheBatch) endingLine = job.line.number;
            // The line that ends the batch is always named.
            if (job.endedTheBatch || refusalsShown.show(job.message))
                say(QStringLiteral("Zeile %1: %2").arg(job.line.number).arg(job.message));
        }
    };
    auto lastFlushAhead = std::chrono::steady_clock::now();
    bool wokenForStop = false;
    long long flushedUpTo = 0;
    while (queue.printReady(print)) {
        // A reader at the other end of a pipe sees each result as its
        // files stand, not when a buffer happens to fill.
        if (queue.printed() != flushedUpTo) {
            flushedUpTo = queue.printed();
            // Results that cannot be handed on end the batch at once.
            if (!flushStandardOutput() && endBatch(standardOutputError.load(), 0)) {
                progress.clear();
                standardOutputFailureSaid = true;
                say(standardOutputFailure());
            }
        }
        if (halted() && !wokenForStop) {
            wokenForStop = true;
            queue.wakeAll();
        }
        progress.show(queue.printed(), bytesRead.load(std::memory_order_relaxed));
        // The disk takes what is written so far while the workers go on,
        // so that the one flush at the end has little left to wait for.
        if (const auto now = std::chrono::steady_clock::now(); now - lastFlushAhead > std::chrono::milliseconds(100)) {
            out.flushAhead();
            lastFlushAhead = now;
        }
    }
    queue.wakeAll();
    reader.join();
    for (std::thread& w : workers) w.join();
    if (input.owned) ::close(input.fd);
    flushStandardOutput();
    progress.clear();

    enterFinalFlush(
        QStringLiteral("Abgebrochen beim letzten Schreiben auf den Datenträger: %1 Zeilen geschrieben; alle "
                       "geschriebenen Dateien sind vollständig, stehen aber vielleicht noch nicht auf dem "
                       "Datenträger")
            .arg(written));
    try {
        out.flush();
    } catch (const FileSystemError& e) {
        say(withCause(e));
        flushFailed = true;
    }
    // Only what the disk took is sure to stay.
    const QString filesAre = flushFailed ? QStringLiteral(
                                               "die geschriebenen Dateien stehen vielleicht nicht "
                                               "vollständig auf dem Datenträger")
                                         : QStringLiteral("alle geschriebenen Dateien sind vollständig");
    const double seconds = progress.seconds();
    for (const QString& heldBack : refusalsShown.heldBack()) say(heldBack);
    if (readFailed) say(QStringLiteral("Datei %1 kann nicht gelesen werden").arg(input.name));
    const bool stopped = stopRequested();
    if (const int cause = endingCause.load(); cause != 0) {
        const QString where = endingLine != 0 ? QStringLiteral("Zeile %1").arg(endingLine)
                                              : QStringLiteral("Standardausgabe");
        say(QStringLiteral("Abgebrochen: %1 (%2); %3 Zeilen geschrieben, %4")
                .arg(errorCause(cause), where)
                .arg(written)
                .arg(filesAre));
    } else if (stopped) {
        const long long handled = queue.printed();
        if (handled == 0) say(QStringLiteral("Abgebrochen, bevor eine Zeile gezeichnet wurde"));
        else
            say(QStringLiteral("Abgebrochen nach Zeile %1: %2 Zeilen bearbeitet; %3")
                    .arg(lastLine)
                    .arg(handled)
                    .arg(filesAre));
    }
    QString summary = QStringLiteral("%1 geschrieben, %2 abgelehnt").arg(written).arg(refused);
    if (failed) summary += QStringLiteral(", %1 nicht geschrieben").arg(failed);
    summary += QStringLiteral(", %1 s, %2 Symbole/s")
                   .arg(decimal(seconds, 2))
                   .arg(seconds > 0 ? static_cast<long long>(written / seconds) : written);
    say(summary);
    if (stopped) return finishOutput(stoppedExitCode());
    return finishOutput(refused || failed || flushFailed || readFailed || batchEnded() ? kExitRefused : kExitOk);
}

}  // namespace tarvel::cli
