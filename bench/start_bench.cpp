// Start-up: this program is started again as a child for every
// measurement, once building the main window as the program's main() does
// and once a bare QWidget, alternately. A child measures from its main() to
// the moment its first paint has run and reports it through a pipe with its
// peak resident memory at that moment; the parent measures from the spawn
// to that report. Fresh processes make every start a cold one, as the
// user's is.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "app/main_window.h"
#include "render/font_warm_up.h"
#include "bench/benchmarks.h"
#include "bench/figures.h"

extern char** environ;

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Reports once, after the first paint pass has finished: the first Paint
// event posts a zero timer, which runs when the pass (the window and all
// its children) is done.
class FirstPaint : public QObject {
public:
    FirstPaint(Clock::time_point start, int fd) : start_(start), fd_(fd) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] { report(); });
        }
        return false;
    }

private:
    void report() {
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start_).count();
        char buf[64];
        const int n = std::snprintf(buf, sizeof buf, "%.1f %ld\n", us, peakResidentKiB());
        if (write(fd_, buf, static_cast<std::size_t>(n)) != n) _exit(2);
        // No teardown: the measurement ends here.
        _exit(0);
    }

    // VmHWM, the peak resident set of this process image. (The rusage a
    // parent reads counts the memory of the spawning process before exec
    // as well, since posix_spawn shares the parent's pages until then.)
    static long peakResidentKiB() {
        FILE* status = std::fopen("/proc/self/status", "r");
        if (!status) return 0;
        char line[256];
        long kib = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
        std::fclose(status);
        return kib;
    }

    Clock::time_point start_;
    int fd_;
    bool seen_ = false;
};

struct ChildResult {
    double inProcessUs = 0;  // main() to the first paint, measured by the child
    double spawnUs = 0;      // spawn to the report, measured here
    double peakMiB = 0;
};

ChildResult startChild(const char* self, const char* which) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) std::abort();
    // The child writes to a descriptor of its own number; only that end
    // must survive exec.
    const int childFd = 3;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
    const std::string whichArg = std::string("--start-child=") + which;
    const std::string fdArg = "--start-fd=" + std::to_string(childFd);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(whichArg.c_str()),
                    const_cast<char*>(fdArg.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point spawned = Clock::now();
    if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);

    std::string text;
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) {
        if (text.empty()) text.reserve(16);
        text.append(buf, static_cast<std::size_t>(n));
        if (text.find('\n') != std::string::npos) break;
    }
    const Clock::time_point reported = Clock::now();
    close(fds[0]);

    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::fprintf(stderr, "start child '%s' failed (status %d)\n", which, status);
        std::exit(1);
    }
    ChildResult r;
    char* rest = nullptr;
    r.inProcessUs = std::strtod(text.c_str(), &rest);
    r.peakMiB = std::strtod(rest, nullptr) / 1024.0;
    r.spawnUs = std::chrono::duration<double, std::micro>(reported - spawned).count();
    return r;
}

}  // namespace

int runStartChild(int argc, char** argv, const char* which, int fd) {
    const Clock::time_point start = Clock::now();
    // The main window starts as the program's main() does: fonts read ahead
    // while Qt starts. The other kinds are plain Qt.
    const bool mainWindow = std::strcmp(which, "window") == 0;
    std::optional<tarvel::FontWarmUp> fonts;
    if (mainWindow) fonts.emplace();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    FirstPaint firstPaint(start, fd);
    app.installEventFilter(&firstPaint);
    std::unique_ptr<QWidget> window;
    if (mainWindow) {
        fonts->wait();
        window = std::make_unique<tarvel::MainWindow>();
    } else if (std::strcmp(which, "label") == 0) {
        // The least window that shows a text: it loads the fonts, as the
        // main window's first picture must.
        window = std::make_unique<QLabel>(QStringLiteral("400638133368"));
    } else {
        window = std::make_unique<QWidget>();
    }
    window->show();
    window->activateWindow();
    return app.exec();
}

void registerStartBenchmarks(const char* self, int repetitions) {
    static std::string program;
    program = self;
    benchmark::RegisterBenchmark("start/window, bare QWidget, QLabel", [](benchmark::State& state) {
        static const char* const kinds[] = {"window", "bare", "label"};
        std::vector<double> inProcess[3], fromSpawn[3], peak[3];
        int first = 0;
        for (auto _ : state) {
            // Each kind starts first, second and third in turn.
            for (int k = 0; k < 3; ++k) {
                const int kind = (first + k) % 3;
                const ChildResult r = startChild(program.c_str(), kinds[kind]);
                inProcess[kind].push_back(r.inProcessUs * 1e-6);
                fromSpawn[kind].push_back(r.spawnUs * 1e-6);
                peak[kind].push_back(r.peakMiB);
            }
            first = (first + 1) % 3;
        }
        state.counters["window_ms"] = median(inProcess[0]) * 1e3;
        state.counters["bare_ms"] = median(inProcess[1]) * 1e3;
        state.counters["label_ms"] = median(inProcess[2]) * 1e3;
        state.counters["window_MiB"] = median(peak[0]);
        state.counters["bare_MiB"] = median(peak[1]);
        recordFigure({"Start bis zum ersten Bild, im Prozess (offscreen)", ReferenceKind::Peer, 1.15,
                      "from main() to the end of the first paint, in a fresh process each time"},
                     "main window", median(inProcess[0]), "bare QWidget", median(inProcess[1]), "s");
        recordFigure({"Start, gegen ein Fenster mit einem Text", ReferenceKind::Peer, 0,
                      "a QLabel alone: the fonts it loads are the bulk of the gap to a bare QWidget"},
                     "main window", median(inProcess[0]), "QLabel window", median(inProcess[2]), "s");
        recordFigure({"Start bis zum ersten Bild, ab dem Start des Prozesses", ReferenceKind::Peer, 0,
                      "from posix_spawn to the child's report: adds loading the libraries"},
                     "main window", median(fromSpawn[0]), "bare QWidget", median(fromSpawn[1]), "s");
        recordFigure({"Spitzenspeicher beim Start", ReferenceKind::Peer, 1.1,
                      "VmHWM of the child when its first paint has run"},
                     "main window", median(peak[0]), "bare QWidget", median(peak[1]), "MiB");
        recordFigure({"Spitzenspeicher, gegen ein Fenster mit einem Text", ReferenceKind::Peer, 0, ""},
                     "main window", median(peak[0]), "QLabel window", median(peak[2]), "MiB");
    })->Iterations(repetitions)->Unit(benchmark::kMillisecond);
}

}  // namespace bench
