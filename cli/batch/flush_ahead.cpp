// A batch's flushes on the way; see flush_ahead.h.

#include "cli/batch/flush_ahead.h"

namespace tarvel::cli {

FlushAhead::FlushAhead(const OutputDirectory& directory) : directory_(directory), thread_([this] { flushWhenDue(); }) {}

FlushAhead::~FlushAhead() { stop(); }

void FlushAhead::written(std::size_t files, std::size_t bytes) {
    const long long filesBefore = files_.fetch_add(static_cast<long long>(files), std::memory_order_relaxed);
    const long long bytesBefore = bytes_.fetch_add(static_cast<long long>(bytes), std::memory_order_relaxed);
    const auto crossed = [](long long before, std::size_t added, long long step) {
        return before / step != (before + static_cast<long long>(added)) / step;
    };
    // The thread is woken only when a step is crossed, not for every file.
    if (crossed(filesBefore, files, kFiles) || crossed(bytesBefore, bytes, kBytes)) {
        // Under the lock, so that a thread about to wait cannot miss it.
        const std::lock_guard lock(mutex_);
        due_.notify_one();
    }
}

bool FlushAhead::due() const {
    return files_.load(std::memory_order_relaxed) - flushedFiles_ >= kFiles ||
           bytes_.load(std::memory_order_relaxed) - flushedBytes_ >= kBytes;
}

void FlushAhead::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    due_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void FlushAhead::flushWhenDue() {
    std::unique_lock lock(mutex_);
    for (;;) {
        due_.wait(lock, [this] { return stopping_ || due(); });
        if (stopping_) return;
        flushedFiles_ = files_.load(std::memory_order_relaxed);
        flushedBytes_ = bytes_.load(std::memory_order_relaxed);
        lock.unlock();
        directory_.flushAhead();
        lock.lock();
    }
}

}  // namespace tarvel::cli
