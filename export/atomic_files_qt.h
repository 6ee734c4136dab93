#pragma once
// The atomic file writer (export/atomic_files.h) for callers that hold Qt's
// strings: names and paths as QString, bytes as QByteArray. Each call hands
// over to the writer without Qt; the rules are all its own.

#include <vector>

#include <QByteArray>
#include <QString>

#include "export/atomic_files.h"

namespace tarvel {

struct ExportFile {
    QString name;  // a plain file name inside the directory, no path
    QByteArray bytes;
};

// OutputDirectory with QString paths and names.
class AtomicDirectory {
public:
    explicit AtomicDirectory(const QString& path);

    bool isOpen() const { return directory_.isOpen(); }
    int openError() const { return directory_.openError(); }
    QString path() const { return QString::fromStdString(directory_.path()); }

    AtomicDirectory subdirectory(const QString& name) const;
    void write(const std::vector<ExportFile>& files, Flush flush = Flush::PerCall) const;
    void flush() const { directory_.flush(); }
    void flushAhead() const { directory_.flushAhead(); }

    const OutputDirectory& directory() const { return directory_; }

private:
    explicit AtomicDirectory(OutputDirectory directory) : directory_(std::move(directory)) {}
    OutputDirectory directory_;
};

// The files with their names in UTF-8 and their bytes as they are.
std::vector<OutputFile> outputFiles(const std::vector<ExportFile>& files);

void writeFilesAtomically(const QString& directory, const std::vector<ExportFile>& files, Flush flush = Flush::PerCall);
void flushFileSystem(const QString& directory);

}  // namespace tarvel
