#pragma once
// Exact quarter turns of a 1-bit picture, as seen on screen (x to the right,
// y downwards). A W x H picture becomes H x W.

#include "render/picture.h"

namespace tarvel {

// Counter-clockwise: the top edge becomes the left edge; the result holds at
// (x, y) the picture's pixel (W - 1 - y, x).
MonoPicture turnCounterClockwise(const MonoPicture& picture);

// Clockwise: the top edge becomes the right edge; the result holds at (x, y)
// the picture's pixel (y, H - 1 - x).
MonoPicture turnClockwise(const MonoPicture& picture);

}  // namespace tarvel

// The same of Qt's pictures, for callers that hold them.
#ifdef QT_GUI_LIB
#include "export/quarter_turn_qt.h"
#endif
