#include "export/atomic_files.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"

namespace tarvel {

namespace {

std::atomic<DiskFlushHook> diskFlushHook{nullptr};

int diskFlush(DiskFlush what, int fd) {
    if (const DiskFlushHook hook = diskFlushHook.load(std::memory_order_relaxed); hook && hook(what, fd) != 0)
        return -1;
    switch (what) {
    case DiskFlush::FileData: return ::fdatasync(fd);
    case DiskFlush::Directory: return ::fsync(fd);
    case DiskFlush::FileSystem: return ::syncfs(fd);
    }
    return -1;
}

// `cause` is the errno value of the step that failed; by default the one
// just set, taken before anything else can change it.
[[noreturn]] void cannotCreate(const std::string& name, int cause = errno) {
    throw FileSystemError("Datei " + name + " kann nicht erstellt werden", cause);
}

[[noreturn]] void cannotFlush(const std::string& directory, int cause = errno) {
    throw FileSystemError("Verzeichnis " + directory + " kann nicht auf den Datenträger geschrieben werden", cause);
}

// A name that stays inside the directory: no separator, not "." or "..".
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and says whether the close succeeded: a file system may
    // report a failed write only here.
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, next, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // No progress and no error: give up rather than spin.
            errno = EIO;
            return false;
        }
        next += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// ".tarvel-<a random number in base 36>.tmp": each thread draws from a
// generator of its own, seeded by the system.
std::string temporaryName() {
    thread_local std::mt19937_64 random{[] {
        std::random_device seed;
        return (static_cast<std::uint64_t>(seed()) << 32) ^ seed();
    }()};
    std::uint64_t value = random();
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value != 0);
    return ".tarvel-" + digits + ".tmp";
}

// Files without a name (O_TMPFILE) are tried once per process; a file
// system or kernel without them is remembered and not asked again.
std::atomic<bool> unnamedFilesWork{true};

// A new file without a name in the directory, open for writing; -1 with
// errno set when none can be made. 0666 less the umask, as any new file of
// the user's.
int openUnnamed(int directory) { return ::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

// The files of one call on their way in, each either an open file without
// a name yet or a named temporary file. Whatever is not given its final
// name is removed again at the end.
class StagedFiles {
public:
    // Room for every file up front, so that a created file is always
    // remembered for removal.
    StagedFiles(int directory, std::size_t count) : directory_(directory) { staged_.reserve(count); }
    ~StagedFiles() {
        for (const Staged& file : staged_)
            if (!file.temporaryName.empty()) ::unlinkat(directory_, file.temporaryName.c_str(), 0);
    }
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // A new named temporary file with the bytes, written and closed; false
    // when any step fails (the partial file is removed at the end).
    bool addNamed(const std::string& bytes) {
        staged_.emplace_back();
        return writeNamed(staged_.back(), bytes, false);
    }

    // As addNamed, but the file is kept open for flushData().
    bool addNamedKeptOpen(const std::string& bytes) {
        staged_.emplace_back();
        return writeNamed(staged_.back(), bytes, true);
    }

    // Brings the data of every file kept open to the disk and nothing else
    // of the file system, so that no other program's writes are waited for.
    bool flushData() {
        // Write-back of all of them starts first: their blocks are then
        // allocated together, and the journal commit that the first file's
        // flush waits for carries the others' too.
        for (const Staged& file : staged_)
            if (file.kept.get() >= 0) ::sync_file_range(file.kept.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        for (const Staged& file : staged_)
            if (file.kept.get() >= 0 && diskFlush(DiskFlush::FileData, file.kept.get()) != 0) return false;
        return true;
    }

    // Closes the i-th file if it was kept open; false when the close fails.
    bool closeKept(std::size_t i) { return staged_[i].kept.get() < 0 || staged_[i].kept.close(); }

    // The bytes in an open file without a name: a batch, which flushes at
    // its very end, makes one directory entry per file this way instead of
    // a temporary one and its rename. Falls back to a named temporary file
    // wherever such files are not to be had. `opened` is an unnamed file
    // of the stock, or -1 to open one here.
    bool addUnnamed(const std::string& bytes, int opened) {
        if (opened >= 0) {
            staged_.push_back({Descriptor(opened), {}, Descriptor()});
            return writeAll(opened, bytes);
        }
        if (unnamedFilesWork.load(std::memory_order_relaxed)) {
            const int fd = openUnnamed(directory_);
            if (fd >= 0) {
                staged_.push_back({Descriptor(fd), {}, Descriptor()});
                return writeAll(fd, bytes);
            }
            if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) unnamedFilesWork = false;
        }
        return addNamed(bytes);
    }

    // Gives the i-th file its final name. A link or a file standing at the
    // name is replaced as an entry, never followed.
    bool commit(std::size_t i, const std::string& name, const std::string& bytes) {
        Staged& file = staged_[i];
        if (file.unnamed.get() >= 0) {
            // Most names of a batch are new: linking the file makes its one
            // entry. A name that is taken gets the file through a temporary
            // name and a rename, like a named file.
            if (linkUnnamed(file, name.c_str())) {
                if (file.unnamed.close()) return true;
                const int cause = errno;
                ::unlinkat(directory_, name.c_str(), 0);
                errno = cause;
                return false;
            }
            const bool taken = errno == EEXIST;
            if (taken && linkUnderTemporaryName(file)) {
                if (!file.unnamed.close()) return false;
            } else {
                // No way to name it (no /proc, say): the bytes once more,
                // the usual way.
                file.unnamed.close();
                if (!writeNamed(file, bytes, false)) return false;
            }
        }
        if (::renameat(directory_, file.temporaryName.c_str(), directory_, name.c_str()) != 0) return false;
        file.temporaryName.clear();
        return true;
    }

private:
    struct Staged {
        Descriptor unnamed;
        std::string temporaryName;
        Descriptor kept;  // the named temporary file, while it waits for its flush
    };

    bool writeNamed(Staged& file, const std::string& bytes, bool keepOpen) {
        int created = -1;
        for (int attempt = 0; attempt < 100 && created < 0; ++attempt) {
            file.temporaryName = temporaryName();
            // Exclusive: never an existing file or a link planted at the
            // name. 0666 less the umask, as any new file of the user's.
            created = ::openat(directory_, file.temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (created < 0 && errno != EEXIST) {
                file.temporaryName.clear();
                return false;
            }
        }
        if (created < 0) {
            file.temporaryName.clear();
            return false;
        }
        Descriptor fd(created);
        if (!writeAll(fd.get(), bytes)) return false;
        if (!keepOpen) return fd.close();
        file.kept = std::move(fd);
        return true;
    }

    // Gives the unnamed file a name; errno tells why not. The descriptor
    // itself serves where the kernel allows it (it asks for a capability
    // that only some users have); otherwise its link in /proc does.
    bool linkUnnamed(const Staged& file, const char* name) const {
        static std::atomic<bool> descriptorWorks{true};
        const int fd = file.unnamed.get();
        if (descriptorWorks.load(std::memory_order_relaxed)) {
            if (::linkat(fd, "", directory_, name, AT_EMPTY_PATH) == 0) return true;
            if (errno != ENOENT && errno != EPERM) return false;
            descriptorWorks = false;
        }
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        return ::linkat(AT_FDCWD, self.c_str(), directory_, name, AT_SYMLINK_FOLLOW) == 0;
    }

    // Links the unnamed file under a fresh temporary name.
    bool linkUnderTemporaryName(Staged& file) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = temporaryName();
            if (linkUnnamed(file, name.c_str())) {
                file.temporaryName = name;
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }

    int directory_;
    std::vector<Staged> staged_;
};

// fsync of a directory is refused by some file systems that need none.
bool flushDirectory(int directory) {
    return diskFlush(DiskFlush::Directory, directory) == 0 || errno == EINVAL || errno == EROFS;
}

int openDirectory(const std::string& path) {
    return ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

OutputDirectory::OutputDirectory(const std::string& path) : OutputDirectory(path, openDirectory(path)) {}

OutputDirectory::OutputDirectory(std::string path, int fd)
    : path_(std::move(path)), fd_(fd), openError_(fd < 0 ? errno : 0) {}

OutputDirectory::~OutputDirectory() {
    if (fd_ >= 0) ::close(fd_);
}

OutputDirectory::OutputDirectory(OutputDirectory&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(std::exchange(other.fd_, -1)),
      openError_(other.openError_),
      flushError_(other.flushError_.load()) {}

OutputDirectory& OutputDirectory::operator=(OutputDirectory&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        openError_ = other.openError_;
        flushError_ = other.flushError_.load();
    }
    return *this;
}

OutputDirectory OutputDirectory::subdirectory(const std::string& name) const {
    std::string path = path_ + '/' + name;
    if (fd_ < 0 || !isPlainName(name)) {
        errno = fd_ < 0 ? openError_ : EINVAL;
        return OutputDirectory(std::move(path), -1);
    }
    if (::mkdirat(fd_, name.c_str(), 0777) != 0 && errno != EEXIST) return OutputDirectory(std::move(path), -1);
    // O_NOFOLLOW: a link standing at the name is refused, not entered.
    return OutputDirectory(std::move(path),
                           ::openat(fd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

void OutputDirectory::write(const std::vector<OutputFile>& files, Flush flush, UnnamedFileStock* stock) const {
    if (files.empty()) return;
    for (const OutputFile& file : files)
        if (!isPlainName(file.name)) cannotCreate(file.name, EINVAL);
    if (fd_ < 0) cannotCreate(files.front().name, openError_);

    StagedFiles staged(fd_, files.size());
    for (const OutputFile& file : files) {
        // A single export flushes each file's data before any name points
        // at it, which needs named temporary files; a batch flushes at its end.
        const bool ok = flush == Flush::PerCall ? staged.addNamedKeptOpen(file.bytes)
                                                : staged.addUnnamed(file.bytes, takeUnnamed(stock));
        if (!ok) cannotCreate(file.name);
    }
    if (flush == Flush::PerCall) {
        if (!staged.flushData()) cannotFlush(path_);
        for (std::size_t i = 0; i < files.size(); ++i)
            if (!staged.closeKept(i)) cannotCreate(files[i].name);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!staged.commit(i, files[i].name, files[i].bytes)) cannotCreate(files[i].name);
    if (flush == Flush::PerCall && !flushDirectory(fd_)) cannotFlush(path_);
}

// A batch's thousands of files are flushed with one syncfs, not each with
// its own fdatasync: on a journalling file system every fdatasync of a new
// file waits for a journal commit and a cache flush of the disk, so the
// batch would run at the disk's pace per file, while syncfs commits them
// all at once (and flushAhead has most of the data on its way already).
// It waits for other programs' data on the same file system too, which a
// batch at its end can afford. syncfs tells of a lost write anywhere on the
// file system since this directory was opened, but only once per open
// directory: whichever call hears of it, flushAhead on the way or flush at
// the end, the failure is kept and flush() reports it. A lost write of
// another program's file fails the batch too; better that than a batch
// that claims files it may have lost.
void OutputDirectory::flush() const {
    const bool flushed = fd_ >= 0 && diskFlush(DiskFlush::FileSystem, fd_) == 0 && flushDirectory(fd_);
    if (!flushed) keepFlushError(fd_ >= 0 ? errno : openError_);
    if (const int cause = flushError_.load(); cause != 0) cannotFlush(path_, cause);
}

void OutputDirectory::flushAhead() const {
    if (fd_ >= 0 && diskFlush(DiskFlush::FileSystem, fd_) != 0) keepFlushError(errno);
}

void OutputDirectory::keepFlushError(int cause) const {
    int none = 0;
    // Whatever the cause, a failure must be kept: 0 would read as none.
    flushError_.compare_exchange_strong(none, cause != 0 ? cause : EIO);
}

AtomicFileStream::AtomicFileStream(const OutputDirectory& directory, std::string name)
    : directory_(directory.fd_), directoryPath_(directory.path_), name_(std::move(name)) {
    if (!isPlainName(name_)) cannotCreate(name_, EINVAL);
    if (directory_ < 0) cannotCreate(name_, directory.openError_);
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporaryName_ = temporaryName();
        // Exclusive: never an existing file or a link planted at the name.
        fd_ = ::openat(directory_, temporaryName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        temporaryName_.clear();
        cannotCreate(name_);
    }
}

AtomicFileStream::AtomicFileStream(AtomicFileStream&& other) noexcept
    : directory_(other.directory_),
      directoryPath_(std::move(other.directoryPath_)),
      name_(std::move(other.name_)),
      temporaryName_(std::exchange(other.temporaryName_, {})),
      fd_(std::exchange(other.fd_, -1)) {}

AtomicFileStream::~AtomicFileStream() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporaryName_.empty()) ::unlinkat(directory_, temporaryName_.c_str(), 0);
}

void AtomicFileStream::append(const char* data, std::size_t size) {
    if (fd_ < 0) cannotCreate(name_, EBADF);
    if (!writeAll(fd_, std::string_view(data, size))) cannotCreate(name_);
}

void AtomicFileStream::commit() {
    if (fd_ < 0) cannotCreate(name_, EBADF);
    if (diskFlush(DiskFlush::FileData, fd_) != 0) cannotFlush(directoryPath_);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) cannotCreate(name_);
    if (::renameat(directory_, temporaryName_.c_str(), directory_, name_.c_str()) != 0) cannotCreate(name_);
    temporaryName_.clear();
    if (!flushDirectory(directory_)) cannotFlush(directoryPath_);
}

UnnamedFileStock::UnnamedFileStock(const OutputDirectory& directory) : directory_(directory.fd_) {
    files_.reserve(kFiles);
    if (directory_ >= 0) thread_ = std::thread([this] { keepStocked(); });
}

UnnamedFileStock::~UnnamedFileStock() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    low_.notify_one();
    if (thread_.joinable()) thread_.join();
    // Never named: closing them is all it takes to remove them.
    for (const int fd : files_) ::close(fd);
}

int OutputDirectory::takeUnnamed(UnnamedFileStock* stock) const { return stock ? stock->take(fd_) : -1; }

int UnnamedFileStock::take(int directory) {
    if (directory != directory_) return -1;
    std::unique_lock lock(mutex_);
    if (files_.empty()) return -1;
    const int fd = files_.back();
    files_.pop_back();
    const bool low = files_.size() == kRefillBelow - 1;
    lock.unlock();
    if (low) low_.notify_one();
    return fd;
}

void UnnamedFileStock::keepStocked() {
    std::unique_lock lock(mutex_);
    for (;;) {
        low_.wait(lock, [this] { return stopping_ || files_.size() < kRefillBelow; });
        while (!stopping_ && files_.size() < kFiles) {
            lock.unlock();
            const int fd = unnamedFilesWork.load(std::memory_order_relaxed) ? openUnnamed(directory_) : -1;
            lock.lock();
            // No file to be had here: the writes open their own, and say why
            // they cannot.
            if (fd < 0) return;
            files_.push_back(fd);
        }
        if (stopping_) return;
    }
}

void writeFilesAtomically(const std::string& directory, const std::vector<OutputFile>& files, Flush flush) {
    // Names are checked before the directory is opened, so that a bad name
    // is reported as such even where the directory is missing.
    for (const OutputFile& file : files)
        if (!isPlainName(file.name)) cannotCreate(file.name, EINVAL);
    OutputDirectory(directory).write(files, flush);
}

void flushFileSystem(const std::string& directory) { OutputDirectory(directory).flush(); }

void setDiskFlushHookForTests(DiskFlushHook hook) { diskFlushHook = hook; }

}  // namespace tarvel
