#pragma once
// Qt's pictures in the 1-bit form every writer of export/ takes, and the
// BMP writer for callers that hold a QImage.

#include <QByteArray>
#include <QImage>

#include "export/mono_bmp.h"
#include "export/qt_bytes.h"
#include "render/picture.h"

namespace tarvel {

// The picture, in any format, with 1 bit per pixel (QImage::Format_Mono),
// colour table entry 0 black and entry 1 white; each pixel becomes whichever
// of the two is nearer to its colour. Throws InputRejected for a null
// picture and std::bad_alloc when the copy cannot be made.
QImage toMonochrome(const QImage& picture);

// The 1-bit form of the picture (toMonochrome) as the painter's picture
// type: the same bits, the bits past the right edge cleared.
MonoPicture monoPictureOf(const QImage& picture);

// The writers of export/mono_bmp.h of the 1-bit form of a Qt picture.
MonochromeDib monochromeDib(const QImage& picture, int pixelsPerMetre = 0);
QByteArray bmpBytes(const QImage& picture, int pixelsPerMetre = 0);

}  // namespace tarvel
