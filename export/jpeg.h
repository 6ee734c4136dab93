#pragma once
// The JPEG copy of the picture, compressed by libjpeg as a colour image:
// three RGB input components, jpeg_set_defaults (JFIF, YCbCr with the
// chrominance sampled 2 x 2, standard Huffman tables, sequential), then
// quality 90 with forced baseline tables, rows top to bottom.

#include <QByteArray>
#include <QImage>

namespace tarvel {

inline constexpr int kJpegQuality = 90;

// Compresses the 1-bit form of the picture (createmono), each pixel sent to
// libjpeg as red, green and blue. Throws ConvertError when libjpeg refuses.
QByteArray jpegBytes(const QImage& picture);

}  // namespace tarvel
