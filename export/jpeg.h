#pragma once
// The JPEG copy of the picture, compressed by libjpeg as a colour image:
// three RGB input components, jpeg_set_defaults (JFIF, YCbCr with the
// chrominance sampled 2 x 2, standard Huffman tables, sequential), then
// quality 90 with forced baseline tables, rows top to bottom.

#include <cstddef>
#include <string>

#include "render/picture.h"

namespace tarvel {

inline constexpr int kJpegQuality = 90;

// Makes the buffer the compressed bytes go into at least newSize bytes long,
// keeping its contents; false when the memory cannot be had.
using JpegBufferGrowth = bool (*)(std::string& buffer, std::size_t newSize) noexcept;

bool growJpegBuffer(std::string& buffer, std::size_t newSize) noexcept;

// Compresses the 1-bit picture, each pixel sent to libjpeg as red, green
// and blue (0 or 255 each). The compressed bytes go straight into a
// buffer of ours, grown by doubling through `grow` (tests put a failing one
// in). `dotsPerInch`, when not 0, becomes the JFIF density; 0 keeps
// jpeg_set_defaults' aspect ratio 1:1 without a unit, as the window's export
// writes it. Throws std::bad_alloc when memory runs out, ConvertError when
// libjpeg refuses otherwise.
std::string jpegBytes(const MonoPicture& picture, JpegBufferGrowth grow = growJpegBuffer, int dotsPerInch = 0);

}  // namespace tarvel

// The same of Qt's pictures, for callers that hold them.
#ifdef QT_GUI_LIB
#include "export/jpeg_qt.h"
#endif
