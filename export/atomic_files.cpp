#include "export/atomic_files.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"

namespace tarvel {

namespace {

[[noreturn]] void cannotCreate(const QString& name) {
    throw ConvertError("Datei " + name.toStdString() + " kann nicht erstellt werden");
}

// A name that stays inside the directory: no separator, not "." or "..".
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and says whether the close succeeded: a file system may
    // report a failed write only here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

Descriptor openDirectory(const QString& directory) {
    const QByteArray path = QFile::encodeName(directory.isEmpty() ? QStringLiteral(".") : directory);
    return Descriptor(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;  // no progress and no error: give up rather than spin
        next += n;
        left -= n;
    }
    return true;
}

// The temporary files of one call, removed again unless renamed.
class TemporaryFiles {
public:
    // Room for every name up front, so that a created file is always
    // remembered for removal.
    TemporaryFiles(int directory, std::size_t count) : directory_(directory) { names_.reserve(count); }
    ~TemporaryFiles() {
        for (const QByteArray& name : names_)
            if (!name.isEmpty()) ::unlinkat(directory_, name.constData(), 0);
    }
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    // Creates a new temporary file with the bytes; false when any step fails
    // (the partial file is then removed at the end like the others).
    bool add(const QByteArray& bytes) {
        int created = -1;
        QByteArray name;
        for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
            name = ".tarvel-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".tmp";
            // Exclusive: never an existing file or a link planted at the
            // name. 0666 less the umask, as any new file of the user's.
            created = ::openat(directory_, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (created < 0 && errno != EEXIST) return false;
        }
        if (created < 0) return false;
        Descriptor fd(created);
        names_.push_back(name);
        return writeAll(fd.get(), bytes) && fd.close();
    }

    // Renames the i-th temporary file over the name; a link at the name is
    // replaced as an entry, not followed.
    bool rename(std::size_t i, const QByteArray& name) {
        if (::renameat(directory_, names_[i].constData(), directory_, name.constData()) != 0) return false;
        names_[i].clear();
        return true;
    }

private:
    int directory_;
    std::vector<QByteArray> names_;
};

// fsync of a directory is refused by some file systems that need none.
bool flushDirectory(int directory) {
    return ::fsync(directory) == 0 || errno == EINVAL || errno == EROFS;
}

}  // namespace

void writeFilesAtomically(const QString& directory, const std::vector<ExportFile>& files, Flush flush) {
    if (files.empty()) return;
    for (const ExportFile& file : files)
        if (!isPlainName(file.name)) cannotCreate(file.name);
    const Descriptor dir = openDirectory(directory);
    if (dir.get() < 0) cannotCreate(files.front().name);

    TemporaryFiles temporaries(dir.get(), files.size());
    for (const ExportFile& file : files)
        if (!temporaries.add(file.bytes)) cannotCreate(file.name);
    // One flush brings all the files' data to the disk before any name
    // points at them; which file it failed for is unknown, so the first
    // one is named.
    if (flush == Flush::PerCall && ::syncfs(dir.get()) != 0) cannotCreate(files.front().name);
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!temporaries.rename(i, QFile::encodeName(files[i].name))) cannotCreate(files[i].name);
    if (flush == Flush::PerCall && !flushDirectory(dir.get())) cannotCreate(files.back().name);
}

void flushFileSystem(const QString& directory) {
    const Descriptor dir = openDirectory(directory);
    if (dir.get() < 0 || ::syncfs(dir.get()) != 0 || !flushDirectory(dir.get()))
        throw ConvertError("Verzeichnis " + directory.toStdString() +
                           " kann nicht auf den Datenträger geschrieben werden");
}

}  // namespace tarvel
