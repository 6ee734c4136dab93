#pragma once
// The files at a module width of export/sized_files.h with the picture as a
// QImage: pure black and white, 1 bit per pixel, its resolution set to
// `module.dpi`.

#include <QByteArray>
#include <QImage>

#include "export/sized_files.h"

namespace tarvel {

// paintSizedPicture as a QImage::Format_Mono picture; throws as it.
QImage paintSized(const SizedDrawing& drawing);

QByteArray sizedFileBytes(FileFormat format, const SizedDrawing& drawing, const QImage& picture);

}  // namespace tarvel
