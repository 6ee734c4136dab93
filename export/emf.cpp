#include "export/emf.h"

#include <cstring>
#include <new>

#include "export/little_endian.h"
#include "export/mono_bmp.h"

namespace tarvel {

namespace {

constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kEmfVersion = 0x00010000;
// Header with both extensions (pixel format and micrometre size), as
// current systems write it.
constexpr int kHeaderSize = 108;
constexpr int kBitBltFixedSize = 100;
constexpr int kEofSize = 20;

constexpr long long kMicrometresPerInch = 25400;

void putInt(std::string& out, long long v) { put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(v))); }

void putFloat(std::string& out, float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, sizeof v);
    put32(out, v);
}

void putRect(std::string& out, long long left, long long top, long long right, long long bottom) {
    putInt(out, left);
    putInt(out, top);
    putInt(out, right);
    putInt(out, bottom);
}

// a * b / c rounded half up, for positive c.
long long mulDivRound(long long a, long long b, long long c) {
    const long long n = a * b;
    return n >= 0 ? (2 * n + c) / (2 * c) : -((-2 * n + c) / (2 * c));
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

MetafileReference metafileReferenceAtDpi(int dpi) {
    constexpr int kInches = 10;
    return {kInches * dpi, kInches * dpi, kInches * kMicrometresPerInch, kInches * kMicrometresPerInch};
}

MetafileReference usableReference(const MetafileReference& r) {
    const auto pixelsFit = [](int p) { return p > 0 && p <= kMaxReferencePixels; };
    const auto lengthFits = [](long long m) { return m > 0 && m <= kMaxReferenceMicrometres; };
    if (!pixelsFit(r.widthPixels) || !pixelsFit(r.heightPixels)) return metafileReferenceAt96Dpi(1920, 1080);
    if (!lengthFits(r.widthMicrometres) || !lengthFits(r.heightMicrometres))
        return metafileReferenceAt96Dpi(r.widthPixels, r.heightPixels);
    return r;
}

long long frameHundredthsX(int width, const MetafileReference& given) {
    const MetafileReference reference = usableReference(given);
    return mulDivRound(width, reference.widthMicrometres, 10LL * reference.widthPixels);
}

long long frameHundredthsY(int height, const MetafileReference& given) {
    const MetafileReference reference = usableReference(given);
    return mulDivRound(height, reference.heightMicrometres, 10LL * reference.heightPixels);
}

std::string emfBytes(const MonoPicture& picture, const MetafileReference& given) {
    const MetafileReference reference = usableReference(given);
    const MonochromeDib dib = monochromeDib(picture);
    const int width = picture.width();
    const int height = picture.height();
    const std::size_t bitBltSize = kBitBltFixedSize + dib.info.size() + dib.bits.size();
    const std::size_t totalSize = kHeaderSize + bitBltSize + kEofSize;
    std::string out;
    out.reserve(totalSize);

    // EMR_HEADER. Bounds are inclusive device pixels: the area the one
    // bitmap copy paints.
    put32(out, kEmrHeader);
    put32(out, kHeaderSize);
    putRect(out, 0, 0, width - 1, height - 1);
    putRect(out, 0, 0, frameHundredthsX(width, reference), frameHundredthsY(height, reference));
    put32(out, kEmfSignature);
    put32(out, kEmfVersion);
    put32(out, static_cast<std::uint32_t>(totalSize));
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
    put32(out, static_cast<std::uint32_t>(bitBltSize));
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
    put32(out, static_cast<std::uint32_t>(dib.info.size()));
    put32(out, static_cast<std::uint32_t>(kBitBltFixedSize + dib.info.size()));
    put32(out, static_cast<std::uint32_t>(dib.bits.size()));
    out += dib.info;
    out += dib.bits;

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
