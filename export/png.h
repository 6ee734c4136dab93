#pragma once
// "Bar.png": the 1-bit picture as a PNG file, by libpng: one bit per pixel,
// a palette of black and white (PNG colour type 3, bit depth 1), the
// resolution in a pHYs chunk, no interlacing; the chunks and compression
// Qt's PNG writer gave the window's files.

#include <string>

#include "render/picture.h"

namespace tarvel {

// `dotsPerInch`, when not 0, is stated in the pHYs chunk; 0 states 96 dpi,
// the screen's resolution, as the window's files always did. Throws
// std::bad_alloc when memory runs out, ConvertError when libpng refuses
// otherwise.
std::string pngBytes(const MonoPicture& picture, int dotsPerInch = 0);

// The same stating the given pixels per metre.
std::string pngBytesStating(const MonoPicture& picture, int pixelsPerMetreX, int pixelsPerMetreY);

// 96 dpi in pixels per metre, what a PNG states without a resolution of its
// own: the screen's resolution, as Qt's pictures state it.
inline constexpr int kScreenPixelsPerMetre = 3780;

}  // namespace tarvel

// The same of Qt's pictures, for callers that hold them.
#ifdef QT_GUI_LIB
#include "export/png_qt.h"
#endif
