#pragma once
// The enhanced metafile (EMF) of the picture, laid out record by record as
// the EMF format defines it: a header with the frame in hundredths of a
// millimetre measured on the reference screen, one EMR_BITBLT that copies
// the whole 1-bit bitmap to (0, 0, W, H) with SRCCOPY, and EMR_EOF.

#include <QByteArray>
#include <QImage>

class QScreen;

namespace tarvel {

// The reference device: the screen's size in pixels and in micrometres.
struct MetafileReference {
    int widthPixels = 0;
    int heightPixels = 0;
    long long widthMicrometres = 0;
    long long heightMicrometres = 0;
};

// The screen as Qt reports it. Without a screen, or one that reports no
// physical size, 96 pixels per inch stand in (for a 1920 x 1080 screen when
// there is none at all).
MetafileReference metafileReference(const QScreen* screen);

// A reference of the given pixel size at 96 pixels per inch.
MetafileReference metafileReferenceAt96Dpi(int widthPixels, int heightPixels);

// A reference device of `dpi` pixels per inch, so that the frame gives a
// picture drawn at that resolution its size on paper. Ten inches a side:
// a whole number of micrometres, so the frame is rounded only once.
MetafileReference metafileReferenceAtDpi(int dpi);

// The frame's right and bottom edges for a W x H picture, in hundredths of a
// millimetre, rounded to the nearest integer. Here and in emfBytes, a
// reference with a size that is zero, negative or beyond belief (over a
// million pixels or a kilometre) is replaced by 96 pixels per inch, as for a
// screen that reports no size, rather than divided by.
long long frameHundredthsX(int width, const MetafileReference& reference);
long long frameHundredthsY(int height, const MetafileReference& reference);

// The metafile of the 1-bit form of the picture.
QByteArray emfBytes(const QImage& picture, const MetafileReference& reference);

// Record types and the raster operation used.
inline constexpr quint32 kEmrHeader = 1;
inline constexpr quint32 kEmrEof = 14;
inline constexpr quint32 kEmrBitBlt = 76;
inline constexpr quint32 kSrcCopy = 0x00CC0020;

}  // namespace tarvel
