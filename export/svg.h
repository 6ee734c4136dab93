#pragma once
// The drawing as a scalable vector graphic (SVG), made from the symbol
// rather than from the picture: one rectangle per bar and one text element
// per text, in pixels of the picture, so that it prints sharp at any size.
// The text keeps the picture's font ("Arial") and its point size at the
// given resolution, and stands on an opaque white cell as in the picture.

#include <QByteArray>

#include "core/symbol.h"

namespace tarvel {

// `moduleMicrometres`, when not 0, sizes the graphic on paper: each pixel
// of the symbol (which must then be drawn with one pixel per module)
// measures that many micrometres, and the width and height are given in
// millimetres. 0 gives them in pixels, the size on the screen.
QByteArray svgBytes(const Symbol& symbol, int dpi, int moduleMicrometres = 0);

}  // namespace tarvel
