#pragma once
// "Bar.png": the 1-bit picture as a PNG file, by libpng: one bit per pixel,
// a palette of black and white (PNG colour type 3, bit depth 1), the
// resolution in a pHYs chunk, no interlacing; the chunks and compression
// Qt's PNG writer gave the window's files.

#include <QByteArray>
#include <QImage>

#include "render/picture.h"

namespace tarvel {

// `dotsPerInch`, when not 0, is stated in the pHYs chunk; 0 states 96 dpi,
// the screen's resolution, as the window's files always did. Throws
// std::bad_alloc when memory runs out, ConvertError when libpng refuses
// otherwise.
QByteArray pngBytes(const MonoPicture& picture, int dotsPerInch = 0);

// The same stating the given pixels per metre.
QByteArray pngBytesStating(const MonoPicture& picture, int pixelsPerMetreX, int pixelsPerMetreY);

// The PNG of the 1-bit form of a Qt picture (toMonochrome); without
// `dotsPerInch` it states the picture's own resolution.
QByteArray pngBytes(const QImage& picture, int dotsPerInch = 0);

}  // namespace tarvel
