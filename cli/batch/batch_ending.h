#pragma once
// When a batch takes no more lines: a stop signal came, or a failure every
// later line would meet too (a full or read-only file system, standard
// output that takes nothing more) ended it. The batch then ends at one
// line: the lines before it, already in hand, are finished; those after it
// are neither drawn nor written, whichever worker met the failure first.

#include <atomic>
#include <limits>
#include <string>

#include "cli/batch/stop_signals.h"

namespace tarvel::cli {

class BatchEnding {
public:
    // Ends the batch at the line (0 for standard output) for the cause (an
    // errno value), and wakes a read waiting for input. Only the first
    // cause is kept; true for the call that ended the batch. Several
    // workers may end it at once: the earliest line counts.
    bool end(int cause, long long line);

    // Whether a failure ended the batch.
    bool ended() const { return cause_.load(std::memory_order_relaxed) != 0; }
    // The cause that ended the batch, 0 while none did.
    int cause() const { return cause_.load(); }
    // Whether the line comes after the one the batch ended at.
    bool afterTheEnd(long long line) const { return line > firstLine_.load(std::memory_order_relaxed); }
    // The batch takes no more lines: stopped by a signal or ended by a
    // failure.
    bool halted() const { return stopRequested() || ended(); }

private:
    std::atomic<int> cause_{0};
    // The first line that met the failure.
    std::atomic<long long> firstLine_{std::numeric_limits<long long>::max()};
};

// Whether a batch writing into the directory ends at a write that failed
// for this cause: every later write would fail the same way. "Keine
// Berechtigung" counts where the output directory itself refuses writing;
// a line's own folder or a file another user owns in a shared directory
// belongs to the one line.
bool endsTheBatch(int cause, const std::string& outDirectory);

}  // namespace tarvel::cli
