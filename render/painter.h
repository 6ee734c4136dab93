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

// Whether paintSymbol paints any text of the symbol at this resolution.
bool paintsText(const Symbol& symbol, int dpi);

// The bars of a symbol as a 1-bit picture (colour 0 black, 1 white), pixel
// for pixel what paintSymbol paints for them, without the 32-bit picture and
// its conversion in between. The symbol's text is left out: for a symbol
// without text (paintsText false) this is the whole picture.
QImage paintBarsMonochrome(const Symbol& symbol);

}  // namespace tarvel
