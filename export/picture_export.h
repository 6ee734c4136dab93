#pragma once
// The export of the picture on show: five files, in this order, and the
// picture on the clipboard.
//   "Bar.bmp"      the picture, 1 bit per pixel
//   "Bar-90.bmp"   turned a quarter turn counter-clockwise, 1 bit per pixel
//   "Bar-180.bmp"  turned a quarter turn clockwise, 1 bit per pixel
//   "Bar.jpeg"     the 1-bit picture as a colour JPEG
//   "Bar.emf"      the 1-bit picture as an enhanced metafile
// All bytes are made from the picture in memory before the first file is
// written, so nothing is ever read back from the directory.

#include <vector>

#include <QImage>

#include "export/atomic_files.h"
#include "export/emf.h"

namespace tarvel {

// The five files in the order they are written. Throws InputRejected when
// there is no picture of positive size.
std::vector<ExportFile> exportFiles(const QImage& picture, const MetafileReference& reference);

// The five files of the picture made and written into `directory`
// (writeFilesAtomically, each file flushed). Touches nothing of the GUI, so
// the window runs it on a thread of its own (app/background_export.h).
// Throws as exportFiles and writeFilesAtomically.
void writeExportFiles(const QImage& picture, const MetafileReference& reference, const QString& directory);

// The export in one go: the five files into the process's current
// directory, then the picture on the clipboard. When a file or a flush
// fails, the clipboard is left untouched. Call it on the GUI thread only.
void exportPicture(const QImage& picture, const MetafileReference& reference);

}  // namespace tarvel
