#pragma once
// The drawing as a scalable vector graphic (SVG), made from the symbol
// rather than from the picture: one rectangle per bar and one text element
// per text, in pixels of the picture, so that it prints sharp at any size.
// The text keeps the picture's font ("Arial") and its point size at the
// given resolution, and stands on an opaque white cell as in the picture.

#include <QByteArray>

#include "core/symbol.h"

namespace tarvel {

QByteArray svgBytes(const Symbol& symbol, int dpi);

}  // namespace tarvel
