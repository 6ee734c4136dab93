// The end of a batch at a stop signal or at a failure every later line
// would meet; see batch_ending.h.

#include "cli/batch/batch_ending.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "cli/batch/stop_signals.h"
#include "cli/system_errors.h"

namespace tarvel::cli {

bool BatchEnding::end(int cause, long long line) {
    for (long long earliest = firstLine_.load(); line < earliest;)
        if (firstLine_.compare_exchange_weak(earliest, line)) break;
    int none = 0;
    if (!cause_.compare_exchange_strong(none, cause)) return false;
    wakeWaitingRead();
    return true;
}

bool endsTheBatch(int cause, const std::string& outDirectory) {
    if (failsEveryLaterWrite(cause)) return true;
    if (cause != EACCES && cause != EPERM) return false;
    return ::faccessat(AT_FDCWD, outDirectory.c_str(), W_OK | X_OK, AT_EACCESS) != 0;
}

}  // namespace tarvel::cli
