#pragma once
// Where the files of a drawing go: replaced atomically, never through a
// link, and brought to the disk once per run rather than once per file.

#include <vector>

#include <QString>

#include "export/atomic_files.h"

namespace tarvel::cli {

// Writes the files into the directory without flushing; throws ConvertError
// naming the file that failed.
inline void writeFiles(const QString& directory, const std::vector<ExportFile>& files) {
    writeFilesAtomically(directory, files, Flush::ByCaller);
}

// One flush of everything written below the directory; throws ConvertError.
inline void flushWritten(const QString& directory) { flushFileSystem(directory); }

}  // namespace tarvel::cli
