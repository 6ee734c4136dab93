#pragma once
// The symbol as a one-page PDF, in memory: bars as filled rectangles at
// their exact size, text as text. One pixel of the symbol is one dot at
// `pageDpi`, and the text has the pixel height the picture painted at
// `pictureDpi` gives it, so the page rasterised at `pageDpi` shows that
// picture's bars, and a module of f pixels measures f / pageDpi inches.
//
// The text is set in Helvetica, one of the fonts every PDF reader has
// (ISO 32000-1, 9.6.2.2), whose widths are Arial's and so Liberation Sans's,
// the face of the picture; it stands on the white cell the picture's
// painter measures (render/text_raster.h). Helvetica's WinAnsiEncoding
// (ISO 32000-1, Annex D) holds every printable character of Latin-1, which
// is all a linear symbol's text line may show; any other character is set
// as "?".

#include <string>

#include "core/symbol.h"

namespace tarvel {

// The page is the symbol's size at `pageDpi` exactly, in fractions of a
// point (to a ten-thousandth, rounded down), the size of the raster picture
// at that resolution, which the drawing fills. `dotsPerPixel` makes each
// pixel of the symbol that many dots at `pageDpi`, as printing does: with a
// symbol drawn at one pixel per module, a module measures dotsPerPixel /
// pageDpi inches. Throws ConvertError when the text's font cannot be read
// (as the picture's painter does) and std::bad_alloc when memory runs out.
std::string pdfBytes(const Symbol& symbol, int pictureDpi, int pageDpi, int dotsPerPixel = 1);

}  // namespace tarvel
