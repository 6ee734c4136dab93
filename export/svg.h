#pragma once
// The drawing as a scalable vector graphic (SVG), made from the symbol
// rather than from the picture: one rectangle per bar and one text element
// per text, in pixels of the picture, so that it prints sharp at any size.
// The text keeps the picture's font (render/text_raster.h) and its point
// size at the given resolution, and stands on an opaque white cell measured
// as the picture's painter measures it, so the cell is the one the picture
// shows.

#include <optional>
#include <string>

#include "core/print_module.h"
#include "core/symbol.h"

namespace tarvel {

// `onPaper`, when given, sizes the graphic on paper: each pixel of the
// symbol (which must then be drawn with one pixel per module) is
// `onPaper->dots` dots at `onPaper->dpi`, and the width and height are given
// in millimetres, the size of the raster picture at that resolution. Without
// it they are in pixels, the size on the screen.
std::string svgBytes(const Symbol& symbol, int dpi, const std::optional<PrintModule>& onPaper = std::nullopt);

}  // namespace tarvel
