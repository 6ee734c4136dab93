#include "cli/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include "core/errors.h"

namespace tarvel::cli {

namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

}  // namespace

void writeFiles(const QString& directory, const std::vector<ExportFile>& files) {
    for (const ExportFile& file : files) {
        const QByteArray target = QFile::encodeName(directory + u'/' + file.name);
        QByteArray temporary = QFile::encodeName(directory + QStringLiteral("/.") + file.name) + ".XXXXXX";
        const int fd = ::mkstemp(temporary.data());
        bool ok = fd >= 0;
        if (ok) {
            ok = writeAll(fd, file.bytes);
            ok = (::close(fd) == 0) && ok;
            ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
            if (!ok) ::unlink(temporary.constData());
        }
        if (!ok) throw ConvertError("Datei " + file.name.toStdString() + " kann nicht erstellt werden");
    }
}

void flushWritten(const QString&) { ::sync(); }

}  // namespace tarvel::cli
