#pragma once
// The enhanced metafile (EMF) of the picture, laid out record by record as
// the EMF format defines it: a header with the frame in hundredths of a
// millimetre measured on the reference screen, one EMR_BITBLT that copies
// the whole 1-bit bitmap to (0, 0, W, H) with SRCCOPY, and EMR_EOF.

#include <cstdint>
#include <string>

#include "render/picture.h"

namespace tarvel {

// The reference device: the screen's size in pixels and in micrometres,
// filled in by the caller (the window from its screen, export/emf_qt.h).
struct MetafileReference {
    int widthPixels = 0;
    int heightPixels = 0;
    long long widthMicrometres = 0;
    long long heightMicrometres = 0;
};

// The screen of tarvel-cli and the library: the one Qt's offscreen platform
// reports, 800 x 800 pixels and 203.2 mm a side (96 pixels per inch).
inline constexpr MetafileReference kOffscreenReference{800, 800, 203200, 203200};

// A reference of the given pixel size at 96 pixels per inch.
MetafileReference metafileReferenceAt96Dpi(int widthPixels, int heightPixels);

// A reference device of `dpi` pixels per inch, so that the frame gives a
// picture drawn at that resolution its size on paper. Ten inches a side:
// a whole number of micrometres, so the frame is rounded only once.
MetafileReference metafileReferenceAtDpi(int dpi);

// Up to a million pixels and a kilometre a side a reference is believable,
// which also keeps every product of the frame within 64 bits.
inline constexpr int kMaxReferencePixels = 1000000;
inline constexpr long long kMaxReferenceMicrometres = 1000000000;

// The reference as given when every size is positive and believable;
// otherwise 96 pixels per inch stand in, for a 1920 x 1080 screen when the
// pixel size is unusable too.
MetafileReference usableReference(const MetafileReference& reference);

// The frame's right and bottom edges for a W x H picture, in hundredths of a
// millimetre, rounded to the nearest integer. Here and in emfBytes, a
// reference with a size that is zero, negative or beyond belief (over a
// million pixels or a kilometre) is replaced by 96 pixels per inch, as for a
// screen that reports no size, rather than divided by.
long long frameHundredthsX(int width, const MetafileReference& reference);
long long frameHundredthsY(int height, const MetafileReference& reference);

// The metafile of the picture. Throws InputRejected for an empty picture.
std::string emfBytes(const MonoPicture& picture, const MetafileReference& reference);

// Record types and the raster operation used.
inline constexpr std::uint32_t kEmrHeader = 1;
inline constexpr std::uint32_t kEmrEof = 14;
inline constexpr std::uint32_t kEmrBitBlt = 76;
inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;

}  // namespace tarvel

// The same of Qt's pictures and screens, for callers that hold them.
#ifdef QT_GUI_LIB
#include "export/emf_qt.h"
#endif
