// The batch's progress line on a terminal; see progress_line.h.

#include "cli/batch/progress_line.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "cli/batch/standard_streams.h"

namespace tarvel::cli {

namespace {

// The number right-aligned in `width` characters.
std::string padded(long long number, std::size_t width) {
    std::string text = std::to_string(number);
    // A number already wider than the field stays whole, and the unsigned subtraction cannot wrap.
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

ProgressLine::ProgressLine(long long totalBytes)
    : totalBytes_(totalBytes), start_(std::chrono::steady_clock::now()), shown_(isatty(STDERR_FILENO)) {}

double ProgressLine::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressLine::show(long long done, long long bytesRead) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The limit holds only while the line is visible: after clear() the next call draws at once,
    // even within the 100 ms.
    if (visible_ && now - lastShown_ < std::chrono::milliseconds(100)) return;
    lastShown_ = now;
    const double s = seconds();
    const long long rate = s > 0 ? static_cast<long long>(done / s) : 0;
    std::string line = "\r";
    if (totalBytes_ > 0) {
        constexpr int kWidth = 30;
        // Capped at the total, since with more bytes read `filled` would pass kWidth and the
        // unsigned `kWidth - filled` would wrap. With 50 of 200 bytes read, 30 * 50 / 200 gives 7
        // marks and 25 %.
        const long long read = std::min(bytesRead, totalBytes_);
        const auto filled = static_cast<std::size_t>(kWidth * read / totalBytes_);
        line += '[' + std::string(filled, '#') + std::string(kWidth - filled, '.') + "] " +
                padded(100 * read / totalBytes_, 3) + " %  ";
    }
    // The text starts with a carriage return and so overwrites the previous line; the closing
    // escape erases what a longer one left behind.
    line += std::to_string(done) + " Zeilen  " + std::to_string(rate) + "/s\x1b[K";
    writeOut(stderr, line);
    std::fflush(stderr);
    visible_ = true;
}

void ProgressLine::clear() {
    if (!visible_) return;
    writeOut(stderr, std::string_view("\r\x1b[K"));
    visible_ = false;
}

}  // namespace tarvel::cli
