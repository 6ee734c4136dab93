#include "export/emf.h"

#include <QScreen>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "export/bmp1.h"
#include "export/bytes.h"

namespace tarvel {

namespace {

constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr quint32 kEmfVersion = 0x00010000;
// Header with both extensions (pixel format and micrometre size), as
// current systems write it.
constexpr int kHeaderSize = 108;
constexpr int kBitBltFixedSize = 100;
constexpr int kEofSize = 20;

constexpr long long kMicrometresPerInch = 25400;

void putInt(QByteArray& out, long long v) { put32(out, static_cast<quint32>(static_cast<qint32>(v))); }

void putFloat(QByteArray& out, float f) {
    quint32 v;
    std::memcpy(&v, &f, sizeof v);
    put32(out, v);
}

void putRect(QByteArray& out, long long left, long long top, long long right, long long bottom) {
    putInt(out, left);
    putInt(out, top);
    putInt(out, right);
    putInt(out, bottom);
}

// a * b / c rounded half up. A screen may report any size, none included:
// the product is formed in 128 bits, a c of zero or less gives 0 instead of
// a division by it, and the result is held to 64 bits.
long long mulDivRound(long long a, long long b, long long c) {
    if (c <= 0) return 0;
    const __int128 n = static_cast<__int128>(a) * b;
    const __int128 twiceC = 2 * static_cast<__int128>(c);
    const __int128 q = n >= 0 ? (2 * n + c) / twiceC : -((-2 * n + c) / twiceC);
    constexpr long long kMax = std::numeric_limits<long long>::max();
    return q > kMax ? kMax : q < -kMax ? -kMax : static_cast<long long>(q);
}

}  // namespace

MetafileReference metafileReferenceAt96Dpi(int widthPixels, int heightPixels) {
    MetafileReference r;
    r.widthPixels = widthPixels;
    r.heightPixels = heightPixels;
    r.widthMicrometres = mulDivRound(widthPixels, kMicrometresPerInch, 96);
    r.heightMicrometres = mulDivRound(heightPixels, kMicrometresPerInch, 96);
    return r;
}

MetafileReference metafileReference(const QScreen* screen) {
    if (!screen) return metafileReferenceAt96Dpi(1920, 1080);
    const QSize pixels = screen->size();
    const QSizeF millimetres = screen->physicalSize();
    if (pixels.width() <= 0 || pixels.height() <= 0) return metafileReferenceAt96Dpi(1920, 1080);
    if (!(millimetres.width() > 0) || !(millimetres.height() > 0))
        return metafileReferenceAt96Dpi(pixels.width(), pixels.height());
    MetafileReference r;
    r.widthPixels = pixels.width();
    r.heightPixels = pixels.height();
    r.widthMicrometres = std::llround(millimetres.width() * 1000.0);
    r.heightMicrometres = std::llround(millimetres.height() * 1000.0);
    return r;
}

long long frameHundredthsX(int width, const MetafileReference& reference) {
    return mulDivRound(width, reference.widthMicrometres, 10LL * reference.widthPixels);
}

long long frameHundredthsY(int height, const MetafileReference& reference) {
    return mulDivRound(height, reference.heightMicrometres, 10LL * reference.heightPixels);
}

QByteArray emfBytes(const QImage& picture, const MetafileReference& reference) {
    const MonoDib dib = monoDib(picture);
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype bitBltSize = kBitBltFixedSize + dib.info.size() + dib.bits.size();
    const qsizetype totalSize = kHeaderSize + bitBltSize + kEofSize;
    QByteArray out;
    out.reserve(totalSize);

    // EMR_HEADER. Bounds are inclusive device pixels: the area the one
    // bitmap copy paints.
    put32(out, kEmrHeader);
    put32(out, kHeaderSize);
    putRect(out, 0, 0, width - 1, height - 1);
    putRect(out, 0, 0, frameHundredthsX(width, reference), frameHundredthsY(height, reference));
    put32(out, kEmfSignature);
    put32(out, kEmfVersion);
    put32(out, static_cast<quint32>(totalSize));
    put32(out, 3);                               // records
    put32(out, 1);                               // handles (16 bits): the reserved index 0; reserved (16 bits)
    put32(out, 0);                               // no description
    put32(out, 0);
    put32(out, 0);                               // palette entries
    putInt(out, reference.widthPixels);
    putInt(out, reference.heightPixels);
    putInt(out, mulDivRound(reference.widthMicrometres, 1, 1000));
    putInt(out, mulDivRound(reference.heightMicrometres, 1, 1000));
    put32(out, 0);                               // no pixel format
    put32(out, 0);
    put32(out, 0);                               // no OpenGL records
    putInt(out, reference.widthMicrometres);
    putInt(out, reference.heightMicrometres);

    // EMR_BITBLT: the whole bitmap, unscaled, to the origin.
    put32(out, kEmrBitBlt);
    put32(out, static_cast<quint32>(bitBltSize));
    putRect(out, 0, 0, width - 1, height - 1);
    putInt(out, 0);                              // destination x, y, cx, cy
    putInt(out, 0);
    putInt(out, width);
    putInt(out, height);
    put32(out, kSrcCopy);
    putInt(out, 0);                              // source x, y
    putInt(out, 0);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) putFloat(out, f);  // identity transform
    put32(out, 0x00FFFFFF);                      // source background: white
    put32(out, 0);                               // DIB_RGB_COLORS
    put32(out, kBitBltFixedSize);
    put32(out, static_cast<quint32>(dib.info.size()));
    put32(out, static_cast<quint32>(kBitBltFixedSize + dib.info.size()));
    put32(out, static_cast<quint32>(dib.bits.size()));
    out.append(dib.info);
    out.append(dib.bits);

    // EMR_EOF without palette entries.
    put32(out, kEmrEof);
    put32(out, kEofSize);
    put32(out, 0);
    put32(out, 16);
    put32(out, kEofSize);

    if (out.size() != totalSize) throw std::bad_alloc();
    return out;
}

}  // namespace tarvel
