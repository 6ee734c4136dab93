#pragma once
// Files replaced as a whole or not at all. Every file of a call is first
// written completely to a temporary file in the target's own directory,
// then the data reaches the disk with one flush for all of them, and only
// then is each temporary file renamed over its name. A rename replaces the
// directory entry: a symbolic link standing at the name is replaced, never
// followed. Every write, the close, the flush and each rename are checked.
//
// When a file cannot be written, no file of the call is renamed: every old
// file stays whole and no temporary file is left. When a rename fails (a
// folder stands at the name, say), the files before it are already in
// place, that file and the later ones keep their old versions.

#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

namespace tarvel {

struct ExportFile {
    QString name;  // a plain file name inside the directory, no path
    QByteArray bytes;
};

enum class Flush {
    PerCall,   // one flush of the file system before the renames, one of the directory after
    ByCaller,  // none here: a caller writing many directories calls flushFileSystem at the end
};

// A directory held open while files are written into it: every name is
// resolved against the open directory, so files never land elsewhere when
// its path is renamed or replaced by a link meanwhile, and a batch opens it
// once rather than once per file. Movable, not copyable.
class AtomicDirectory {
public:
    // Opens the directory ("." is the current directory). A directory that
    // cannot be opened is reported by the first write() or flush().
    explicit AtomicDirectory(const QString& path);
    ~AtomicDirectory();
    AtomicDirectory(AtomicDirectory&& other) noexcept;
    AtomicDirectory& operator=(AtomicDirectory&& other) noexcept;
    AtomicDirectory(const AtomicDirectory&) = delete;
    AtomicDirectory& operator=(const AtomicDirectory&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Why the directory is not open (an errno value), 0 when it is.
    int openError() const { return openError_; }
    const QString& path() const { return path_; }

    // Makes the subdirectory when it is missing and opens it. A file or a
    // link standing at the name is not followed: the result is then not
    // open.
    AtomicDirectory subdirectory(const QString& name) const;

    // Writes the files in their order. Throws ConvertError
    // "Datei <name> kann nicht erstellt werden" naming the file that failed.
    // Safe to call from several threads at once.
    void write(const std::vector<ExportFile>& files, Flush flush = Flush::PerCall) const;

    // Brings everything written on the directory's file system, and the
    // directory's own entries, to the disk. Throws ConvertError
    // "Verzeichnis <path> kann nicht auf den Datenträger geschrieben werden".
    void flush() const;

    // Starts bringing what is written so far to the disk while more is
    // written, so that the flush at the end has less to wait for. Only
    // flush() says whether the data arrived.
    void flushAhead() const;

private:
    // fd < 0 takes its cause from errno.
    AtomicDirectory(QString path, int fd);
    QString path_;
    int fd_ = -1;
    int openError_ = 0;
};

// Writes the files into the directory ("." is the current directory), in
// their order. Throws ConvertError "Datei <name> kann nicht erstellt werden"
// naming the file that failed.
void writeFilesAtomically(const QString& directory, const std::vector<ExportFile>& files,
                          Flush flush = Flush::PerCall);

// Brings everything written on the directory's file system, and the
// directory's own entries, to the disk. Throws ConvertError
// "Verzeichnis <directory> kann nicht auf den Datenträger geschrieben werden".
void flushFileSystem(const QString& directory);

}  // namespace tarvel
