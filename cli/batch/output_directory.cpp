// Making a run's output directory; see output_directory.h.

#include "cli/batch/output_directory.h"

#include <cerrno>

#include <sys/stat.h>

#include "cli/batch/standard_streams.h"
#include "cli/system_errors.h"

namespace tarvel::cli {

namespace {

void sayNotMade(const std::string& directory, int cause) {
    say("Verzeichnis " + directory + " kann nicht angelegt werden (" + errorCause(cause) + ")");
}

}  // namespace

// Works from the outermost folder inwards: for "a/b/c" mkdir gets "a", then "a/b", then the whole
// path. The search starts at index 1, so the leading slash of an absolute path never yields an
// empty part.
bool makeOutDirectory(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part = slash == std::string::npos ? directory : directory.substr(0, slash);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            sayNotMade(part, errno);
            return false;
        }
        if (slash == std::string::npos) break;
    }
    // EEXIST passes in the loop and also comes back for a plain file, so only this stat tells
    // whether the path ends at a directory.
    struct stat status {};
    if (::stat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        sayNotMade(directory, errno == 0 || S_ISDIR(status.st_mode) ? ENOTDIR : errno);
        return false;
    }
    return true;
}

std::string withCause(const FileSystemError& e) { return std::string(e.what()) + ": " + errorCause(e.cause()); }

}  // namespace tarvel::cli
