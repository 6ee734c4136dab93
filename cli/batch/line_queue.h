#pragma once
// The lines of a batch on their way: the reader thread adds them, the
// workers take them in runs to draw and write, and the printer hands them
// back in the order of the lines, whatever order the workers finish them
// in. The reader waits when LineQueue::kWindow lines are read but not yet
// printed, so memory stays flat however long the input is.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "cli/batch/batch_ending.h"
#include "cli/batch_input.h"
#include "core/symbologies.h"

namespace tarvel::cli {

// Dropped: taken, but neither drawn nor written, since the batch had ended
// at a failure every later line would meet.
enum class LineStatus : unsigned char { Pending, Written, Refused, Failed, Dropped };

// One line on its way: read, drawn and written by a worker, printed in the
// order of the lines.
struct LineJob {
    BatchLine line;
    std::atomic<LineStatus> status{LineStatus::Pending};
    // Texts in UTF-8.
    std::string completed;  // the text printed for the line
    std::string message;
    std::vector<std::string> notes;
    std::vector<Shortfall> shortfalls;
    bool endedTheBatch = false;  // failed for a cause every later line would meet
};

class LineQueue {
public:
    static constexpr std::size_t kWindow = 8192;
    // The most lines a worker takes at once.
    static constexpr long long kRunLength = 32;

    // `ending` tells when the batch is halted: the queue then takes no
    // more lines and hands out no more work.
    LineQueue(int workers, const BatchEnding& ending);

    // The reader's side: the lines of one read, all at once, so that the
    // workers are woken once per read rather than once per line. False once
    // the run is halted.
    bool push(std::vector<BatchLine>&& lines);
    // No line comes after those pushed.
    void endInput();

    // A worker's side: the next lines to draw, in order, and the sequence
    // number of the first; false when the input is done or the run stops.
    // A worker takes several lines at once while many wait, so that the
    // workers meet at the queue (and at the names' turn) once per run of
    // lines; the waiting lines are shared out, so that a trickle of input
    // still goes out line by line to every worker.
    bool take(std::vector<LineJob*>& run, long long* first);
    // A line of the run is finished with this status.
    void done(LineJob& job, LineStatus status);
    // After a worker's run of lines. The printer looks a few times a second
    // anyway; waking it per line would cost more than the line's file. Only
    // a reader held up by a full window needs it sooner, and the last line
    // of the input: the run ends as soon as it is printed, not at the
    // printer's next look.
    void runDone();

    // The printer's side: hands each finished line at the front, in order,
    // to print; returns when none is ready. False once nothing more can
    // come: the input ended (or the run stopped) and every line taken is
    // printed.
    template <typename Print>
    bool printReady(Print&& print) {
        std::unique_lock lock(mutex_);
        printable_.wait_for(lock, std::chrono::milliseconds(50), [&] { return frontDone() || finished(); });
        while (frontDone()) {
            LineJob& job = jobs_.front();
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
    void wakeAll();

    // The lines printed so far; the printer's own count.
    long long printed() const { return frontSequence_; }

private:
    bool unclaimed() const { return nextClaim_ < frontSequence_ + static_cast<long long>(jobs_.size()); }
    bool frontDone() const {
        return !jobs_.empty() && jobs_.front().status.load(std::memory_order_acquire) != LineStatus::Pending;
    }
    bool finished() const;

    const BatchEnding& ending_;
    std::mutex mutex_;
    std::condition_variable room_, work_, printable_;
    std::deque<LineJob> jobs_;  // references stay valid while others are added and removed
    const long long workers_;
    std::atomic<bool> readerWaiting_{false};
    long long frontSequence_ = 0;  // sequence number of jobs_.front()
    long long nextClaim_ = 0;
    // Written under the mutex, read without it by workers finishing a line.
    std::atomic<bool> inputEnded_{false};
    std::atomic<long long> pushed_{0};    // lines added
    std::atomic<long long> finished_{0};  // lines drawn (or refused) by the workers
};

}  // namespace tarvel::cli
