#pragma once
// Turns a symbol into the picture the window shows: a fresh white image of the
// symbol's size, black bars, black text on opaque white cells. Only pure black
// and white are ever painted, so the 1-bit export loses nothing.

#include <QFont>
#include <QImage>

#include "render/fonts.h"

#include "core/symbol.h"

namespace tarvel {

// Font pixel height of a point size at the display's resolution, rounded to
// the nearest pixel (11 for 8 points at 96 dpi).
int pointsToPixels(int pointSize, int dpi);

QImage paintSymbol(const Symbol& symbol, int dpi);

// The symbol as a 1-bit picture (colour 0 black, 1 white), pixel for pixel
// what paintSymbol paints, without the 32-bit picture and its conversion in
// between. Null when a text needs Qt's own layout (characters beyond
// Latin-1), which paints only into paintSymbol's picture.
QImage paintSymbolMonochrome(const Symbol& symbol, int dpi);

}  // namespace tarvel
