// Start-up: this program is started again as a child for every
// measurement, once building the main window as the program's main() does
// and once a bare QWidget, alternately. A child measures from its main() to
// the moment its first paint has run and reports it through a pipe; the
// parent measures from the spawn to that report, and reads the child's
// peak resident memory when it has exited. Fresh processes make every
// start a cold one, as the user's is.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/Unit1.h"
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
        const int n = std::snprintf(buf, sizeof buf, "%.1f\n", us);
        if (write(fd_, buf, static_cast<std::size_t>(n)) != n) _exit(2);
        // No teardown: the measurement ends here and the parent reads the
        // peak memory of exactly this much.
        _exit(0);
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
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::fprintf(stderr, "start child '%s' failed (status %d)\n", which, status);
        std::exit(1);
    }
    ChildResult r;
    r.inProcessUs = std::strtod(text.c_str(), nullptr);
    r.spawnUs = std::chrono::duration<double, std::micro>(reported - spawned).count();
    r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    return r;
}

}  // namespace

int runStartChild(int argc, char** argv, const char* which, int fd) {
    const Clock::time_point start = Clock::now();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));
    FirstPaint firstPaint(start, fd);
    app.installEventFilter(&firstPaint);
    std::unique_ptr<QWidget> window;
    if (std::strcmp(which, "window") == 0) {
        window = std::make_unique<TForm1>();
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
    benchmark::RegisterBenchmark("start/window vs bare QWidget", [](benchmark::State& state) {
        std::vector<double> windowIn, bareIn, windowSpawn, bareSpawn, windowMem, bareMem;
        bool windowFirst = true;
        for (auto _ : state) {
            for (int k = 0; k < 2; ++k) {
                const bool window = (k == 0) == windowFirst;
                const ChildResult r = startChild(program.c_str(), window ? "window" : "bare");
                (window ? windowIn : bareIn).push_back(r.inProcessUs * 1e-6);
                (window ? windowSpawn : bareSpawn).push_back(r.spawnUs * 1e-6);
                (window ? windowMem : bareMem).push_back(r.peakMiB);
            }
            windowFirst = !windowFirst;
        }
        state.counters["window_ms"] = median(windowIn) * 1e3;
        state.counters["bare_ms"] = median(bareIn) * 1e3;
        state.counters["window_MiB"] = median(windowMem);
        state.counters["bare_MiB"] = median(bareMem);
        recordFigure({"Start bis zum ersten Bild, im Prozess (offscreen)", ReferenceKind::Peer, 1.15,
                      "from main() to the end of the first paint, in a fresh process each time"},
                     "main window", median(windowIn), "bare QWidget", median(bareIn), "s");
        recordFigure({"Start bis zum ersten Bild, ab dem Start des Prozesses", ReferenceKind::Peer, 0,
                      "from posix_spawn to the child's report: adds loading the libraries"},
                     "main window", median(windowSpawn), "bare QWidget", median(bareSpawn), "s");
        recordFigure({"Spitzenspeicher beim Start", ReferenceKind::Peer, 1.1,
                      "ru_maxrss of the child when it has painted and exited"},
                     "main window", median(windowMem), "bare QWidget", median(bareMem), "MiB");
    })->Iterations(repetitions)->Unit(benchmark::kMillisecond);
}

}  // namespace bench
