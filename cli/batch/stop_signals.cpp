// The stop signals' handler and the state it shares with the runs; see
// stop_signals.h.

#include "cli/batch/stop_signals.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tarvel::cli {

namespace {

// The first stop signal's number; its number makes the exit code.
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

// A second stop signal while the last flush waits for the disk ends the
// program at once: every file already has its name and is complete, and
// the prepared note says so.
extern "C" void onStopSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    if (!stopSignal.compare_exchange_strong(none, signal) && inFinalFlush.load()) {
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, finalFlushNote, finalFlushNoteLength);
        ::_exit(128 + signal);
    }
    wakeWaitingRead();
    errno = savedErrno;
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

bool stopRequested() { return stopSignal.load(std::memory_order_relaxed) != 0; }

int stoppedExitCode() { return 128 + stopSignal.load(); }

int wakeDescriptor() { return wakePipe[0]; }

void wakeWaitingRead() {
    if (wakePipe[1] >= 0) {
        [[maybe_unused]] const ssize_t ignored = ::write(wakePipe[1], "!", 1);
    }
}

void enterFinalFlush(const std::string& note) {
    const std::string line = note + '\n';
    finalFlushNoteLength = std::min(sizeof finalFlushNote, line.size());
    std::memcpy(finalFlushNote, line.data(), finalFlushNoteLength);
    inFinalFlush = true;
}

}  // namespace tarvel::cli
