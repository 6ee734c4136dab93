// The lines between the batch's reader, its workers and its printer; see
// line_queue.h.

#include "cli/batch/line_queue.h"

#include <algorithm>

namespace tarvel::cli {

LineQueue::LineQueue(int workers, const BatchEnding& ending) : ending_(ending), workers_(std::max(1, workers)) {}

bool LineQueue::push(std::vector<BatchLine>&& lines) {
    std::unique_lock lock(mutex_);
    for (BatchLine& line : lines) {
        if (jobs_.size() >= kWindow) {
            // The lines added so far are work for the workers.
            work_.notify_all();
            readerWaiting_ = true;
            printable_.notify_one();
            room_.wait(lock, [&] { return jobs_.size() < kWindow || ending_.halted(); });
            readerWaiting_ = false;
        }
        if (ending_.halted()) break;
        jobs_.emplace_back().line = std::move(line);
        ++pushed_;
    }
    lock.unlock();
    work_.notify_all();
    return !ending_.halted();
}

void LineQueue::endInput() {
    {
        std::lock_guard lock(mutex_);
        inputEnded_ = true;
    }
    work_.notify_all();
    printable_.notify_all();
}

bool LineQueue::take(std::vector<LineJob*>& run, long long* first) {
    std::unique_lock lock(mutex_);
    work_.wait(lock, [&] { return unclaimed() || inputEnded_ || ending_.halted(); });
    if (ending_.halted() || !unclaimed()) return false;
    const long long waiting = frontSequence_ + static_cast<long long>(jobs_.size()) - nextClaim_;
    const long long count = std::clamp(waiting / workers_, 1LL, kRunLength);
    *first = nextClaim_;
    run.clear();
    for (long long i = 0; i < count; ++i)
        run.push_back(&jobs_[static_cast<std::size_t>(nextClaim_ - frontSequence_ + i)]);
    nextClaim_ += count;
    return true;
}

void LineQueue::done(LineJob& job, LineStatus status) {
    job.status.store(status, std::memory_order_release);
    finished_.fetch_add(1, std::memory_order_acq_rel);
}

void LineQueue::runDone() {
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

void LineQueue::wakeAll() {
    { std::lock_guard lock(mutex_); }
    room_.notify_all();
    work_.notify_all();
    printable_.notify_all();
}

// Nothing more will be printed: after a stop, once the lines taken are
// printed (the rest are dropped); otherwise once the input has ended and
// every line is printed.
bool LineQueue::finished() const {
    if (ending_.halted()) return nextClaim_ == frontSequence_;
    return inputEnded_ && jobs_.empty();
}

}  // namespace tarvel::cli
