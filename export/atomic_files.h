#pragma once
// Files replaced as a whole or not at all. Every file of a call is first
// written completely to a temporary file in the target's own directory,
// then each file's data reaches the disk, and only then is each temporary
// file renamed over its name. A rename replaces the directory entry: a
// symbolic link standing at the name is replaced, never followed. Every
// write, the close, every flush and each rename are checked.
//
// When a file cannot be written or its data cannot be flushed, no file of
// the call is renamed: every old file stays whole and no temporary file is
// left. When a rename fails (a folder stands at the name, say), the files
// before it are already in place, that file and the later ones keep their
// old versions.
//
// A batch's writes (Flush::ByCaller) take a shorter way to the same rules,
// since they are flushed together at the batch's end rather than one by
// one: each file is made without a name (O_TMPFILE), written whole, and
// only then linked under its name (linkat), which makes its one directory
// entry in one step. Until then no name points at it: a reader finds no
// file or the whole one, never part of it, and one never linked (a failed
// write, Ctrl+C, a crash) goes with its last descriptor or, after a crash,
// at the file system's next mount, which keeps such files on a list of
// their own: no temporary file is ever left in the directory. A link never follows a symbolic
// link at the name, and one that is taken (an old file, a link) refuses:
// the file is then linked under a temporary name and renamed over it, so
// that the old file is replaced whole in one step as well. The batch's end
// brings everything to the disk with one syncfs and the directory's fsync
// (OutputDirectory::flush), flushes ahead on the way having sent most of it
// already.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace tarvel {

// A file that cannot be created or a directory that cannot be flushed: the
// message as the window shows it, and the system's cause (an errno value)
// for those who word it themselves, as tarvel-cli does.
class FileSystemError : public ConvertError {
public:
    FileSystemError(const std::string& message, int cause) : ConvertError(message), cause_(cause) {}
    int cause() const { return cause_; }

private:
    int cause_;
};

struct OutputFile {
    std::string name;  // a plain file name inside the directory, no path, UTF-8
    std::string bytes;
};

class UnnamedFileStock;

enum class Flush {
    PerCall,   // each file's data flushed before the renames, the directory after
    ByCaller,  // none here: the caller calls flush() (or flushFileSystem) at the end
};

// A directory held open while files are written into it: every name is
// resolved against the open directory, so files never land elsewhere when
// its path is renamed or replaced by a link meanwhile, and a batch opens it
// once rather than once per file. Movable, not copyable.
class OutputDirectory {
public:
    // Opens the directory (a UTF-8 path; "." or "" is the current
    // directory). A directory that cannot be opened is reported by the
    // first write() or flush().
    explicit OutputDirectory(const std::string& path);
    ~OutputDirectory();
    OutputDirectory(OutputDirectory&& other) noexcept;
    OutputDirectory& operator=(OutputDirectory&& other) noexcept;
    OutputDirectory(const OutputDirectory&) = delete;
    OutputDirectory& operator=(const OutputDirectory&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Why the directory is not open (an errno value), 0 when it is.
    int openError() const { return openError_; }
    const std::string& path() const { return path_; }

    // Makes the subdirectory when it is missing and opens it. A file or a
    // link standing at the name is not followed: the result is then not
    // open.
    OutputDirectory subdirectory(const std::string& name) const;

    // Writes the files in their order. Throws FileSystemError
    // "Datei <name> kann nicht erstellt werden" naming the file that failed,
    // or, when the flush of Flush::PerCall fails, "Verzeichnis <path> kann
    // nicht auf den Datenträger geschrieben werden". Safe to call from
    // several threads at once. With Flush::ByCaller, the files are taken
    // from `stock` while it has some at hand (a stock of another directory
    // is not used).
    void write(const std::vector<OutputFile>& files, Flush flush = Flush::PerCall,
               UnnamedFileStock* stock = nullptr) const;

    // Brings everything written on the directory's file system, and the
    // directory's own entries, to the disk. Throws FileSystemError
    // "Verzeichnis <path> kann nicht auf den Datenträger geschrieben werden"
    // when this or any earlier flush or flushAhead failed.
    void flush() const;

    // Brings what is written so far to the disk while more is written, so
    // that the flush at the end has less to wait for. A failure is kept for
    // flush() to report. Safe to call while other threads write.
    void flushAhead() const;

private:
    friend class AtomicFileStream;
    friend class UnnamedFileStock;
    // fd < 0 takes its cause from errno.
    OutputDirectory(std::string path, int fd);
    // Keeps the first failure for flush() to report.
    void keepFlushError(int cause) const;
    // A file of the stock for this directory, or -1 (see
    // UnnamedFileStock::take).
    int takeUnnamed(UnnamedFileStock* stock) const;
    std::string path_;
    int fd_ = -1;
    int openError_ = 0;
    // The cause of the first failed flush, 0 while none failed.
    mutable std::atomic<int> flushError_{0};
};

// One file written piece by piece, for a document too large to be held
// whole (the pages of a sheet of labels), under the same rules: its bytes
// go to a hidden temporary file in the directory, and only commit() flushes
// them to the disk, renames the file over its name and flushes the
// directory's entry. Destroyed without a commit (after a failed write, a
// full disk or a stopped run), it removes the temporary file and leaves the
// old file at the name as it was. The directory must stay open while the
// stream lives. Movable, not copyable.
class AtomicFileStream {
public:
    // `name` is a plain file name inside the directory, UTF-8. Throws
    // FileSystemError "Datei <name> kann nicht erstellt werden".
    AtomicFileStream(const OutputDirectory& directory, std::string name);
    ~AtomicFileStream();
    AtomicFileStream(AtomicFileStream&& other) noexcept;
    AtomicFileStream& operator=(AtomicFileStream&&) = delete;
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // Throws FileSystemError as the constructor, with the write's cause.
    void append(const char* data, std::size_t size);
    // The file's data on the disk, then its name, then the directory's
    // entry; throws FileSystemError naming the file, or the directory
    // when its flush fails.
    void commit();

    const std::string& name() const { return name_; }

private:
    int directory_;
    std::string directoryPath_, name_;
    std::string temporaryName_;  // empty once committed or never created
    int fd_ = -1;
};

// Files without a name, opened ahead in one directory for a batch's
// writes (OutputDirectory::write with Flush::ByCaller): a thread of the
// stock's own keeps a few at hand, so that the file system makes each new
// file (its inode) while the workers draw, and a worker's write begins
// with the file open. On ext4 that making is about a third of a file's
// cost, and a batch with one worker thus runs it beside the worker instead
// of in turn. A file of the stock has no name until a write links it under
// one: one never used vanishes when the stock closes it, or with the
// process however that ends, and leaves nothing in the directory. Where
// none can be opened (a read-only or full file system, one without such
// files), the stock stays empty and each write opens its own file, which
// then names the cause. The directory must stay open while the stock lives.
class UnnamedFileStock {
public:
    explicit UnnamedFileStock(const OutputDirectory& directory);
    // Stops the thread and closes the files left.
    ~UnnamedFileStock();
    UnnamedFileStock(const UnnamedFileStock&) = delete;
    UnnamedFileStock& operator=(const UnnamedFileStock&) = delete;

private:
    friend class OutputDirectory;
    // An open file without a name in `directory`, now the caller's to
    // close; -1 when none is at hand or the stock is another directory's.
    int take(int directory);
    // The stock's thread: opens files while fewer than kRefillBelow are at
    // hand, up to kFiles.
    void keepStocked();

    static constexpr std::size_t kFiles = 64, kRefillBelow = 32;
    const int directory_;
    std::mutex mutex_;
    std::condition_variable low_;
    std::vector<int> files_;
    bool stopping_ = false;
    std::thread thread_;
};

// Writes the files into the directory ("." is the current directory), in
// their order. Throws FileSystemError as OutputDirectory::write.
void writeFilesAtomically(const std::string& directory, const std::vector<OutputFile>& files,
                          Flush flush = Flush::PerCall);

// Brings everything written on the directory's file system, and the
// directory's own entries, to the disk. Throws FileSystemError
// "Verzeichnis <directory> kann nicht auf den Datenträger geschrieben werden".
void flushFileSystem(const std::string& directory);

// What one flush brings to the disk.
enum class DiskFlush {
    FileData,    // one file's data (fdatasync)
    Directory,   // a directory's entries (fsync of the directory)
    FileSystem,  // everything written on a file system (syncfs)
};

// For tests only: called before each flush with the descriptor it is made
// on. A result other than 0 (errno set) stands for that flush failing, and
// the flush is then not made. nullptr, the default, makes every flush as is.
using DiskFlushHook = int (*)(DiskFlush what, int fd);
void setDiskFlushHookForTests(DiskFlushHook hook);

}  // namespace tarvel

// The same for callers that hold Qt's strings (the window, tarvel-cli).
#ifdef QT_CORE_LIB
#include "export/atomic_files_qt.h"
#endif
