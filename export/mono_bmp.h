#pragma once
// The 1-bit form of the picture and the Windows bitmap (BMP) file written
// from it: 14-byte file header, 40-byte information header with two colours
// used, colour table black then white, rows bottom-up, each padded to a
// multiple of 4 bytes. Qt's own BMP writer lays the header out differently,
// so the bytes are put together here.

#include <QByteArray>
#include <QImage>

#include "render/picture.h"

namespace tarvel {

// The picture, in any format, with 1 bit per pixel (QImage::Format_Mono),
// colour table entry 0 black and entry 1 white; each pixel becomes whichever
// of the two is nearer to its colour. Throws InputRejected for a null
// picture and std::bad_alloc when the copy cannot be made.
QImage toMonochrome(const QImage& picture);

// The 1-bit form of the picture (toMonochrome) as the painter's picture
// type: the same bits, the bits past the right edge cleared.
MonoPicture monoPictureOf(const QImage& picture);

// A device-independent bitmap of 1 bit per pixel, as a BMP file and an
// enhanced metafile both carry it.
struct MonochromeDib {
    QByteArray info;  // BITMAPINFOHEADER and the two colour table entries
    QByteArray bits;  // rows bottom-up, padded to 4 bytes, unused bits 0
};

// `pixelsPerMetre` is the resolution the header states; 0 states none, as
// the window's export does.
MonochromeDib monochromeDib(const MonoPicture& picture, int pixelsPerMetre = 0);

// The complete BMP file.
QByteArray bmpBytes(const MonoPicture& picture, int pixelsPerMetre = 0);

// The same of a Qt picture, turned into its 1-bit form first (toMonochrome).
MonochromeDib monochromeDib(const QImage& picture, int pixelsPerMetre = 0);
QByteArray bmpBytes(const QImage& picture, int pixelsPerMetre = 0);

// A resolution in dots per inch as pixels per metre, to the nearest
// (11811 for 300 dpi), as BMP and PNG headers state it.
int pixelsPerMetre(int dotsPerInch);

}  // namespace tarvel
