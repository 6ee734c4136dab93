#pragma once
// The progress line a batch shows on standard error while it runs, when
// that is a terminal: a bar of the bytes read where the input's size is
// known, the lines done and the rate. Messages take it off the line first
// (clear()), and it comes back at the next look.

#include <chrono>

namespace tarvel::cli {

class ProgressLine {
public:
    // totalBytes is the input's size where known (a file), 0 otherwise.
    explicit ProgressLine(long long totalBytes);

    // Seconds since the batch started.
    double seconds() const;

    // Shows the lines done and the bytes read so far, at most ten times a
    // second.
    void show(long long done, long long bytesRead);

    // Takes the line off the terminal before a message is printed.
    void clear();

private:
    long long totalBytes_;
    std::chrono::steady_clock::time_point start_, lastShown_;
    bool shown_;  // standard error is a terminal
    bool visible_ = false;
};

}  // namespace tarvel::cli
