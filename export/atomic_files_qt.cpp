#include "export/atomic_files_qt.h"

#include <QFile>

namespace tarvel {

namespace {

// The file system's form of a name or path, as Qt's own file functions
// make it.
std::string native(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

AtomicDirectory::AtomicDirectory(const QString& path) : directory_(native(path)) {}

AtomicDirectory AtomicDirectory::subdirectory(const QString& name) const {
    return AtomicDirectory(directory_.subdirectory(native(name)));
}

void AtomicDirectory::write(const std::vector<ExportFile>& files, Flush flush) const {
    directory_.write(outputFiles(files), flush);
}

std::vector<OutputFile> outputFiles(const std::vector<ExportFile>& files) {
    std::vector<OutputFile> out;
    out.reserve(files.size());
    for (const ExportFile& file : files) out.push_back({native(file.name), file.bytes.toStdString()});
    return out;
}

void writeFilesAtomically(const QString& directory, const std::vector<ExportFile>& files, Flush flush) {
    writeFilesAtomically(native(directory), outputFiles(files), flush);
}

void flushFileSystem(const QString& directory) { flushFileSystem(native(directory)); }

}  // namespace tarvel
