#pragma once
// Exact quarter turns of a 1-bit picture, as seen on screen (x to the right,
// y downwards). A W x H picture becomes H x W.

#include <QImage>

namespace tarvel {

// Counter-clockwise: the top edge becomes the left edge; the result holds at
// (x, y) the picture's pixel (W - 1 - y, x).
QImage turnCounterClockwise(const QImage& picture);

// Clockwise: the top edge becomes the right edge; the result holds at (x, y)
// the picture's pixel (y, H - 1 - x).
QImage turnClockwise(const QImage& picture);

}  // namespace tarvel
