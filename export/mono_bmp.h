#pragma once
// The Windows bitmap (BMP) file of the 1-bit picture: 14-byte file header,
// 40-byte information header with two colours used, colour table black then
// white, rows bottom-up, each padded to a multiple of 4 bytes. Qt's own BMP
// writer lays the header out differently, so the bytes are put together
// here.

#include <string>

#include "render/picture.h"

namespace tarvel {

// A device-independent bitmap of 1 bit per pixel, as a BMP file and an
// enhanced metafile both carry it.
struct MonochromeDib {
    std::string info;  // BITMAPINFOHEADER and the two colour table entries
    std::string bits;  // rows bottom-up, padded to 4 bytes, unused bits 0
};

// `pixelsPerMetre` is the resolution the header states; 0 states none, as
// the window's export does. Both throw InputRejected for an empty picture.
MonochromeDib monochromeDib(const MonoPicture& picture, int pixelsPerMetre = 0);

// The complete BMP file.
std::string bmpBytes(const MonoPicture& picture, int pixelsPerMetre = 0);

// A resolution in dots per inch as pixels per metre, to the nearest
// (11811 for 300 dpi), as BMP and PNG headers state it.
int pixelsPerMetre(int dotsPerInch);

}  // namespace tarvel

// The same of Qt's pictures, for callers that hold them.
#ifdef QT_GUI_LIB
#include "export/mono_bmp_qt.h"
#endif
