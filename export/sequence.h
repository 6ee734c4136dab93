#pragma once
// The export of the picture on show: five files written into the current
// directory, in this order, and the picture on the clipboard.
//   "Bar.bmp"      the picture, 1 bit per pixel
//   "Bar-90.bmp"   turned a quarter turn counter-clockwise, 1 bit per pixel
//   "Bar-180.bmp"  turned a quarter turn clockwise, 1 bit per pixel
//   "Bar.jpeg"     the 1-bit picture as a colour JPEG
//   "Bar.emf"      the 1-bit picture as an enhanced metafile
// All bytes are made from the picture in memory before the first file is
// written, so nothing is ever read back from the directory.

#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "export/emf.h"

namespace tarvel {

struct ExportFile {
    QString name;      // relative: the file lands in the current directory
    QByteArray bytes;
};

// "Bar-90.bmp" and "Bar-180.bmp" of the picture.
std::vector<ExportFile> ImageRot(const QImage& picture);

// Everything after "Bar.bmp": the turned copies, "Bar.jpeg" and "Bar.emf",
// all made from the 1-bit form of the picture.
std::vector<ExportFile> convertMeta(const QImage& picture, const MetafileReference& reference);

// The five files in the order they are written. Throws InputRejected when
// there is no picture of positive size.
std::vector<ExportFile> exportFiles(const QImage& picture, const MetafileReference& reference);

// Replaces the file atomically: the bytes go to a temporary file beside it,
// which is renamed over the old one only when complete. Throws ConvertError
// "Datei <name> kann nicht erstellt werden" when that fails; the old file
// then stays as it was and no temporary file is left.
void writeExportFile(const ExportFile& file);

// The whole export: the files in order, then the picture on the clipboard.
// The first file that cannot be written ends the export; the files before
// it stay, the later ones and the clipboard are left untouched.
void exportPicture(const QImage& picture, const MetafileReference& reference);

}  // namespace tarvel
