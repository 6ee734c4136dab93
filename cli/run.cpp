#include "cli/run.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QThread>

#include <unistd.h>

#include "cli/batch_input.h"
#include "core/text.h"
#include "core/errors.h"
#include "export/atomic_files.h"

namespace tarvel::cli {

namespace {

std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onInterrupt(int) { interruptRequested.store(true, std::memory_order_relaxed); }

void writeOut(std::FILE* stream, const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream); }

void say(const QString& message) { writeOut(stderr, message.toUtf8() + '\n'); }

// The metafile's frame is measured on the screen of the offscreen platform
// the command line runs on, as the window on that platform measures it.
MetafileReference reference() { return metafileReference(QGuiApplication::primaryScreen()); }

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

bool makeOutDirectory(const QString& directory) {
    if (QDir().mkpath(directory)) return true;
    say(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden").arg(directory));
    return false;
}

}  // namespace

void installInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

int runSingle(const Invocation& run) {
    const DrawOutcome outcome = draw(run.request);
    if (!outcome.symbol) {
        say(fromUtf8(outcome.refusal ? outcome.refusal->message : std::string("Keine Zeichnung")));
        return kExitRefused;
    }
    const QString data = QString::fromStdU32String(outcome.data);
    FileRequest request{run.formats, kExportStem, reference()};
    if (run.name) {
        request.stem = run.name->stem(1, data);
        if (request.stem.isEmpty()) {
            say(QStringLiteral("Aus --name und den Daten entsteht kein sicherer Dateiname"));
            return kExitRefused;
        }
    }
    try {
        const std::vector<ExportFile> files = makeFiles(*outcome.symbol, request);
        if (interruptRequested) return kExitInterrupted;
        if (run.toStdout) {
            writeOut(stdout, files.front().bytes);
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                say(QStringLiteral("Die Standardausgabe kann nicht geschrieben werden"));
                return kExitRefused;
            }
            return kExitOk;
        }
        if (!makeOutDirectory(run.outDirectory)) return kExitRefused;
        const AtomicDirectory out(run.outDirectory);
        out.write(files, Flush::ByCaller);
        out.flush();
    } catch (const std::bad_alloc&) {
        say(QStringLiteral("Zu wenig Speicher für diese Zeichnung"));
        return kExitRefused;
    } catch (const std::runtime_error& e) {
        say(QString::fromUtf8(e.what()));
        return kExitRefused;
    }
    writeOut(stdout, data.toUtf8() + '\n');
    std::fflush(stdout);
    return interruptRequested ? kExitInterrupted : kExitOk;
}

namespace {

enum class LineStatus : unsigned char { Pending, Written, Refused, Failed };

struct LineResult {
    std::atomic<LineStatus> status{LineStatus::Pending};
    QByteArray completed;  // UTF-8
    QString message;
};

QString lineDirectoryName(long long number) { return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')); }

class Progress {
public:
    Progress(long long total) : total_(total), start_(std::chrono::steady_clock::now()), shown_(isatty(STDERR_FILENO)) {}

    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    void show(long long done) {
        if (!shown_) return;
        const double s = seconds();
        const double rate = s > 0 ? done / s : 0;
        constexpr int kWidth = 30;
        const int filled = total_ ? static_cast<int>(kWidth * done / total_) : kWidth;
        QString bar = QString(filled, u'#') + QString(kWidth - filled, u'.');
        QString left = QStringLiteral("--:--");
        if (rate > 0) {
            const long long secondsLeft = static_cast<long long>((total_ - done) / rate + 0.5);
            left = QStringLiteral("%1:%2").arg(secondsLeft / 60).arg(secondsLeft % 60, 2, 10, QLatin1Char('0'));
        }
        const QString line = QStringLiteral("\r[%1] %2 %  %3/%4  %5/s  noch %6\x1b[K")
                                 .arg(bar)
                                 .arg(total_ ? 100 * done / total_ : 100, 3)
                                 .arg(done)
                                 .arg(total_)
                                 .arg(static_cast<long long>(rate))
                                 .arg(left);
        writeOut(stderr, line.toUtf8());
        visible_ = true;
    }

    // Takes the bar off the line before a message is printed.
    void clear() {
        if (!visible_) return;
        writeOut(stderr, "\r\x1b[K");
        visible_ = false;
    }

private:
    long long total_;
    std::chrono::steady_clock::time_point start_;
    bool shown_;
    bool visible_ = false;
};

QString decimal(double value, int decimals) { return QString::number(value, 'f', decimals).replace(u'.', u','); }

}  // namespace

int runBatch(const Invocation& run) {
    QByteArray input;
    {
        QFile in;
        const bool fromStdin = *run.batchFile == QLatin1String("-");
        const bool opened = fromStdin ? in.open(stdin, QIODevice::ReadOnly) : (in.setFileName(*run.batchFile), in.open(QIODevice::ReadOnly));
        if (!opened) {
            say(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(*run.batchFile));
            return kExitRefused;
        }
        input = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            say(QStringLiteral("Datei %1 kann nicht gelesen werden").arg(fromStdin ? QStringLiteral("(Standardeingabe)") : *run.batchFile));
            return kExitRefused;
        }
    }
    if (interruptRequested) {
        say(QStringLiteral("Abgebrochen, bevor eine Zeile gezeichnet wurde"));
        return kExitInterrupted;
    }
    std::vector<BatchLine> lines = batchLines(input, run.column, run.separator);
    input.clear();
    const std::size_t total = lines.size();
    auto results = std::make_unique<LineResult[]>(total);

    // Names are settled before any drawing, in the order of the lines, so
    // that two lines claiming the same name are told apart the same way on
    // every run: the first one keeps it.
    std::vector<QString> stems(total);
    if (run.name) {
        std::unordered_map<QString, long long> claimed;
        for (std::size_t i = 0; i < total; ++i) {
            if (!lines[i].problem.isEmpty()) continue;
            stems[i] = run.name->stem(lines[i].number, lines[i].data);
            if (stems[i].isEmpty()) {
                lines[i].problem = QStringLiteral("aus --name und den Daten entsteht kein sicherer Dateiname");
                continue;
            }
            const auto [it, fresh] = claimed.emplace(stems[i], lines[i].number);
            if (!fresh)
                lines[i].problem = QStringLiteral("der Dateiname %1 gehört schon zu Zeile %2").arg(stems[i]).arg(it->second);
        }
    }
    if (!makeOutDirectory(run.outDirectory)) return kExitRefused;
    // Held open for the whole batch: every file lands below it, whatever
    // happens to its path meanwhile.
    const AtomicDirectory out(run.outDirectory);

    const MetafileReference metafile = reference();
    std::atomic<std::size_t> next{0};
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    int finishedWorkers = 0;

    const auto work = [&]() {
        while (!interruptRequested.load(std::memory_order_relaxed)) {
            const std::size_t i = next.fetch_add(1);
            if (i >= total) break;
            const BatchLine& line = lines[i];
            LineResult& result = results[i];
            LineStatus status = LineStatus::Refused;
            if (!line.problem.isEmpty()) {
                result.message = line.problem;
            } else {
                try {
                    DrawRequest request = run.request;
                    request.data = line.data.toStdU32String();
                    const DrawOutcome outcome = draw(request);
                    if (!outcome.symbol) {
                        result.message = fromUtf8(outcome.refusal ? outcome.refusal->message : std::string("Keine Zeichnung"));
                    } else {
                        result.completed = QByteArray::fromStdString(toUtf8(outcome.data));
                        status = LineStatus::Failed;
                        const std::vector<ExportFile> files =
                            makeFiles(*outcome.symbol, {run.formats, run.name ? stems[i] : kExportStem, metafile});
                        if (run.name) {
                            out.write(files, Flush::ByCaller);
                            status = LineStatus::Written;
                        } else if (const AtomicDirectory lineDirectory = out.subdirectory(lineDirectoryName(line.number));
                                   lineDirectory.isOpen()) {
                            lineDirectory.write(files, Flush::ByCaller);
                            status = LineStatus::Written;
                        } else {
                            // Something other than a directory (a link, a
                            // file) stands at the line's name: nothing is
                            // led outside --out.
                            result.message = QStringLiteral("Verzeichnis %1 kann nicht angelegt werden (es steht dort schon etwas anderes)")
                                                 .arg(lineDirectory.path());
                        }
                    }
                } catch (const std::bad_alloc&) {
                    result.message = QStringLiteral("Zu wenig Speicher für diese Zeichnung");
                } catch (const std::runtime_error& e) {
                    result.message = QString::fromUtf8(e.what());
                }
            }
            result.status.store(status, std::memory_order_release);
        }
        // The printer looks for results a few times a second anyway; waking
        // it per line would cost more than the line's file.
        {
            std::lock_guard lock(doneMutex);
            ++finishedWorkers;
        }
        doneSignal.notify_one();
    };

    Progress progress(static_cast<long long>(total));
    const int threadCount = static_cast<int>(std::min<std::size_t>(std::max(1, QThread::idealThreadCount()), std::max<std::size_t>(total, 1)));
    std::vector<std::thread> workers;
    for (int t = 0; t < threadCount; ++t) workers.emplace_back(work);

    // Results are printed in the order of the lines, whatever order the
    // workers finish them in.
    std::size_t printed = 0;
    long long written = 0, refused = 0, failed = 0;
    const auto printReady = [&]() {
        QByteArray out;
        bool anyMessage = false;
        for (; printed < total; ++printed) {
            LineResult& r = results[printed];
            const LineStatus status = r.status.load(std::memory_order_acquire);
            if (status == LineStatus::Pending) break;
            const long long number = lines[printed].number;
            if (status == LineStatus::Written) {
                ++written;
                out += QByteArray::number(number) + '\t' + r.completed + '\n';
            } else {
                if (!anyMessage) progress.clear();
                anyMessage = true;
                ++(status == LineStatus::Refused ? refused : failed);
                say(QStringLiteral("Zeile %1: %2").arg(number).arg(r.message));
            }
            r.completed = QByteArray();
        }
        writeOut(stdout, out);
    };
    bool stopped = false;
    while (printed < total) {
        {
            std::unique_lock lock(doneMutex);
            doneSignal.wait_for(lock, std::chrono::milliseconds(100),
                                [&] { return finishedWorkers == static_cast<int>(workers.size()); });
        }
        printReady();
        if (interruptRequested.load(std::memory_order_relaxed)) {
            stopped = true;
            break;
        }
        progress.show(static_cast<long long>(printed));
        // The disk takes what is written so far while the workers go on,
        // so that the one flush at the end has little left to wait for.
        if (printed < total) out.flushAhead();
    }
    for (std::thread& w : workers) w.join();
    printReady();
    std::fflush(stdout);
    progress.clear();

    bool flushed = true;
    try {
        out.flush();
    } catch (const std::runtime_error& e) {
        say(QString::fromUtf8(e.what()));
        flushed = false;
    }
    const double seconds = progress.seconds();
    if (stopped || printed < total) {
        const long long lastLine = printed ? lines[printed - 1].number : 0;
        say(QStringLiteral("Abgebrochen nach Zeile %1: %2 von %3 Zeilen bearbeitet; alle geschriebenen Dateien sind vollständig")
                .arg(lastLine)
                .arg(printed)
                .arg(total));
    }
    QString summary = QStringLiteral("%1 geschrieben, %2 abgelehnt").arg(written).arg(refused);
    if (failed) summary += QStringLiteral(", %1 nicht geschrieben").arg(failed);
    summary += QStringLiteral(", %1 s, %2 Symbole/s")
                   .arg(decimal(seconds, 2))
                   .arg(seconds > 0 ? static_cast<long long>(written / seconds) : written);
    say(summary);
    if (stopped || printed < total) return kExitInterrupted;
    return refused || failed || !flushed ? kExitRefused : kExitOk;
}

}  // namespace tarvel::cli
