#pragma once
// A batch's flushes on the way: the disk takes what is written so far while
// the workers go on, so that the one flush at the end has little left to
// wait for. A thread of its own flushes the output directory's file system
// each time another kFiles files (or kBytes bytes) stand since its last
// flush; a failure is kept by the directory for the flush at the end to
// report (OutputDirectory::flushAhead).
//
// Counted in files rather than in time: each flush commits the file
// system's journal, which holds up every file being made meanwhile, and
// what it costs grows with the files made since the last one. On ext4 a
// flush per thousand files or so keeps every commit small at any pace:
// flushes every tenth of a second left a batch on 15 threads a quarter
// slower than this, and ones every 5 ms slowed a batch on one thread.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "export/atomic_files.h"

namespace tarvel::cli {

class FlushAhead {
public:
    static constexpr long long kFiles = 1000;
    static constexpr long long kBytes = 32LL << 20;

    // The directory must stay open while this lives.
    explicit FlushAhead(const OutputDirectory& directory);
    // stop().
    ~FlushAhead();
    FlushAhead(const FlushAhead&) = delete;
    FlushAhead& operator=(const FlushAhead&) = delete;

    // `files` more files of `bytes` bytes in all stand. Safe to call from
    // several threads at once.
    void written(std::size_t files, std::size_t bytes);
    // Ends the thread after the flush under way, if one is; before the
    // flush at the end.
    void stop();

private:
    void flushWhenDue();
    bool due() const;

    const OutputDirectory& directory_;
    std::atomic<long long> files_{0}, bytes_{0};
    // The counts at the last flush; the thread's own.
    long long flushedFiles_ = 0, flushedBytes_ = 0;
    std::mutex mutex_;
    std::condition_variable due_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tarvel::cli
