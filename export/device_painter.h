#pragma once
// Paints a symbol onto a device whose unit is one dot of its own resolution
// (a PDF page, a printer), scaled by a whole number of dots per pixel of the
// symbol. Bars stay filled rectangles and text stays text, so nothing is
// resampled: at any scale every edge falls on a dot boundary, and a module
// of the symbol is the same whole number of dots wherever it stands.

#include <QPoint>

#include "core/symbol.h"

class QPainter;

namespace tarvel {

// `textDpi` is the resolution the picture's text was laid out for (its
// pixel height is pointsToPixels(pointSize, textDpi)); the text is painted
// at that pixel height times `dotsPerPixel`, so it keeps its place under
// the bars. `origin` is the top-left corner of the symbol in device dots.
// Nothing is painted outside the symbol's rectangle, as in the picture.
void paintSymbolOnDevice(QPainter& painter, const Symbol& symbol, int textDpi,
                         int dotsPerPixel, QPoint origin = {});

}  // namespace tarvel
