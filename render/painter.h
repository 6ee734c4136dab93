#pragma once
// Turns a symbol into the picture the window shows: a fresh white image of the
// symbol's size, black bars, black text on opaque white cells. Only pure black
// and white are ever painted, so the 1-bit export loses nothing.

#include <QFont>
#include <QImage>

#include "core/symbol.h"

namespace tarvel {

// Font pixel height of a point size at the display's resolution, rounded to
// the nearest pixel (11 for 8 points at 96 dpi).
int pointsToPixels(int pointSize, int dpi);

// The font of the text line at one pixel size: "Arial", no smoothing, full
// hinting. The SVG writer measures its text cells with it.
QFont textFont(int pixelSize);

QImage paintSymbol(const Symbol& symbol, int dpi);

}  // namespace tarvel
