// Making a run's output directory; see output_directory.h.

#include "cli/batch/output_directory.h"

#include <cerrno>

#include <QFile>

#include <sys/stat.h>

#include "cli/batch/standard_streams.h"
#include "cli/system_errors.h"

namespace tarvel::cli {

bool makeOutDirectory(const QString& directory) {
    const QByteArray native = QFile::encodeName(directory);
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            say(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden (%2)")
                    .arg(QFile::decodeName(part), errorCause(errno)));
            return false;
        }
        if (slash < 0) break;
    }
    struct stat status {};
    if (::stat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        say(QStringLiteral("Verzeichnis %1 kann nicht angelegt werden (%2)")
                .arg(directory, errorCause(errno == 0 || S_ISDIR(status.st_mode) ? ENOTDIR : errno)));
        return false;
    }
    return true;
}

QString withCause(const FileSystemError& e) {
    return QString::fromUtf8(e.what()) + QStringLiteral(": ") + errorCause(e.cause());
}

}  // namespace tarvel::cli
