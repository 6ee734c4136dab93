#pragma once
// Exact quarter turns of a 1-bit picture, as seen on screen (x to the right,
// y downwards). A W x H picture becomes H x W.

#include <QImage>

#include "render/picture.h"

namespace tarvel {

// Counter-clockwise: the top edge becomes the left edge; the result holds at
// (x, y) the picture's pixel (W - 1 - y, x).
MonoPicture turnCounterClockwise(const MonoPicture& picture);

// Clockwise: the top edge becomes the right edge; the result holds at (x, y)
// the picture's pixel (y, H - 1 - x).
MonoPicture turnClockwise(const MonoPicture& picture);

// The same of a Qt picture, in its 1-bit form (toMonochrome); the result is
// a QImage::Format_Mono picture, colour 0 black and 1 white.
QImage turnCounterClockwise(const QImage& picture);
QImage turnClockwise(const QImage& picture);

}  // namespace tarvel
