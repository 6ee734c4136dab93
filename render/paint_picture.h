#pragma once
// Turns a symbol into its picture, without Qt: a fresh white picture of the
// symbol's size, black bars, black text (render/text_raster.h) on opaque
// white cells. Only pure black and white are ever painted, so the picture
// holds one bit per pixel (render/picture.h) and every raster file is
// written from it as it is.

#include <algorithm>
#include <cstddef>
#include <vector>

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

// Whether paintPicture draws any of the symbol's texts at this resolution:
// a text of no characters, or of a size under half a pixel, is not drawn.
bool paintsText(const Symbol& symbol, int dpi);

// The distinct tops and bottoms of the bars that show in a picture of this
// size, ascending: the rows where the picture's row changes.
std::vector<int> bandEdges(const std::vector<Bar>& bars, int width, int height);

// Bars are rectangles of whole pixels, nearly all from row 0 down, so every
// row of the picture is one of a few rows: one per band between distinct bar
// tops and bottoms. Each such row is built once and copied down; the white
// rows below the bars are filled once. Every byte is written exactly once.
// When the bars come by their tops (a matrix symbol's, row by row), a band
// looks only at the bars from the first that has not ended above it to the
// last that has begun.
//
// `rows` writes the pixels in the picture's own format: white(y) makes row
// y white, blacken(y, x1, x2) makes its pixels x1..x2-1 black (0 <= x1 < x2
// <= width), copyDown(first, last) copies row `first` into the rows below
// it up to last-1. The 1-bit picture and the window's 32-bit one are
// painted by the same bands, so they hold the same pixels.
template <class Rows>
void paintBarsAndBackground(Rows& rows, const std::vector<Bar>& bars, int width, int height) {
    const std::vector<int> edges = bandEdges(bars, width, height);
    const bool byTop =
        std::is_sorted(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.top < b.top; });

    int top = 0;
    std::size_t first = 0;
    for (int bottom : edges) {
        rows.white(top);
        if (byTop)
            while (first < bars.size() && bars[first].bottom <= top) ++first;
        for (std::size_t i = first; i < bars.size(); ++i) {
            const Bar& bar = bars[i];
            if (byTop && bar.top > top) break;
            if (bar.x2 <= bar.x1 || bar.bottom <= top || bar.top > top) continue;
            const int x1 = std::max(bar.x1, 0), x2 = std::min(bar.x2, width);
            if (x1 < x2) rows.blacken(top, x1, x2);
        }
        rows.copyDown(top, bottom);
        top = bottom;
    }
    if (top < height) {
        rows.white(top);
        rows.copyDown(top, height);
    }
}

}  // namespace tarvel
