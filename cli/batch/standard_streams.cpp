// Writing to standard output and error, and noting their failures; see
// standard_streams.h.

#include "cli/batch/standard_streams.h"

#include <atomic>
#include <cerrno>

#include "cli/command_line.h"
#include "cli/output_files.h"
#include "cli/system_errors.h"

namespace tarvel::cli {

namespace {

// Whether any write to standard output or error failed.
std::atomic<bool> outputFailed{false};
// The cause of standard output's first failure, 0 while it takes every write.
std::atomic<int> standardOutputCause{0};
// Whether standard output's failure has been said already.
std::atomic<bool> standardOutputFailureSaid{false};

void noteOutputFailure(std::FILE* stream) {
    outputFailed = true;
    int none = 0;
    if (stream == stdout) standardOutputCause.compare_exchange_strong(none, errno != 0 ? errno : EIO);
}

std::string standardOutputFailure() {
    const int cause = standardOutputCause.load();
    const std::string failure = "Die Standardausgabe kann nicht geschrieben werden";
    return cause != 0 ? failure + ": " + errorCause(cause) : failure;
}

}  // namespace

void writeOut(std::FILE* stream, std::string_view bytes) {
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) noteOutputFailure(stream);
}

void say(const std::string& message) {
    writeOut(stderr, oneLine(message) + '\n');
    if (std::fflush(stderr) != 0) outputFailed = true;
}

bool flushStandardOutput() {
    if (std::fflush(stdout) == 0) return true;
    noteOutputFailure(stdout);
    return false;
}

int standardOutputError() { return standardOutputCause.load(); }

void sayStandardOutputFailure() {
    if (!standardOutputFailureSaid.exchange(true)) say(standardOutputFailure());
}

int finishOutput(int exitCode) {
    if (!flushStandardOutput() || std::ferror(stdout)) outputFailed = true;
    if (outputFailed) {
        sayStandardOutputFailure();
        if (exitCode == kExitOk) return kExitRefused;
    }
    return exitCode;
}

}  // namespace tarvel::cli
