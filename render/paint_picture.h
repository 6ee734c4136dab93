#pragma once
// Turns a symbol into its picture, without Qt: a fresh white picture of the
// symbol's size, black bars, black text (render/text_raster.h) on opaque
// white cells. Only pure black and white are ever painted, so the picture
// holds one bit per pixel (render/picture.h) and every raster file is
// written from it as it is.

#include "core/symbol.h"
#include "render/picture.h"

namespace tarvel {

// Font pixel height of a point size at the display's resolution, rounded to
// the nearest pixel (11 for 8 points at 96 dpi).
int pointsToPixels(int pointSize, int dpi);

// Throws std::bad_alloc when the picture's memory cannot be had, and
// ConvertError when a text is to be drawn and no font can be read. A symbol
// without text never looks for a font.
MonoPicture paintPicture(const Symbol& symbol, int dpi);

}  // namespace tarvel
