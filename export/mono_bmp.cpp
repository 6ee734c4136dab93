#include "export/mono_bmp.h"

#include <cstdint>
#include <cstring>

#include "core/errors.h"
#include "export/little_endian.h"

namespace tarvel {

namespace {

constexpr int kInfoHeaderSize = 40;
constexpr int kColourTableSize = 2 * 4;
constexpr int kFileHeaderSize = 14;

// BITMAPINFOHEADER and the two colour table entries of a 1-bit picture.
void putDibInfo(unsigned char* at, const MonoPicture& mono, std::size_t imageSize, int pixelsPerMetre) {
    putLittleEndian32(at, kInfoHeaderSize);
    putLittleEndian32(at, static_cast<std::uint32_t>(mono.width()));
    putLittleEndian32(at, static_cast<std::uint32_t>(mono.height()));  // positive: rows bottom-up
    putLittleEndian16(at, 1);                                          // planes
    putLittleEndian16(at, 1);                                          // bits per pixel
    putLittleEndian32(at, 0);                                          // BI_RGB, uncompressed
    putLittleEndian32(at, static_cast<std::uint32_t>(imageSize));
    putLittleEndian32(at, static_cast<std::uint32_t>(pixelsPerMetre));  // 0: resolution not stated
    putLittleEndian32(at, static_cast<std::uint32_t>(pixelsPerMetre));
    putLittleEndian32(at, 2);           // colours used
    putLittleEndian32(at, 0);           // all colours important
    putLittleEndian32(at, 0x00000000);  // entry 0: black (B, G, R, 0)
    putLittleEndian32(at, 0x00FFFFFF);  // entry 1: white
}

// The rows of a 1-bit picture bottom-up. The picture's rows are a DIB's:
// the leftmost pixel in the highest bit, padded to 4 bytes; the bits past
// the right edge are cleared once more, so that the same picture always
// gives the same bytes.
void putDibBits(unsigned char* at, const MonoPicture& mono) {
    const int width = mono.width();
    const int height = mono.height();
    const std::size_t stride = mono.stride();
    const int restBits = width % 8;
    const auto restMask = static_cast<unsigned char>(0xFF00 >> restBits);
    for (int y = 0; y < height; ++y) {
        unsigned char* dst = at + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(dst, mono.row(y), stride);
        if (restBits) dst[width / 8] &= restMask;
    }
}

unsigned char* bytesOf(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

void refuseEmpty(const MonoPicture& mono) {
    if (mono.empty()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
}

}  // namespace

int pixelsPerMetre(int dotsPerInch) {
    // 1 inch = 0.0254 m: dpi * 10000 / 254, halves rounded up.
    return static_cast<int>((20000LL * dotsPerInch + 254) / 508);
}

MonochromeDib monochromeDib(const MonoPicture& mono, int pixelsPerMetre) {
    refuseEmpty(mono);
    MonochromeDib dib;
    dib.info.resize(kInfoHeaderSize + kColourTableSize);
    dib.bits.resize(mono.sizeInBytes());
    putDibInfo(bytesOf(dib.info), mono, mono.sizeInBytes(), pixelsPerMetre);
    putDibBits(bytesOf(dib.bits), mono);
    return dib;
}

std::string bmpBytes(const MonoPicture& mono, int pixelsPerMetre) {
    refuseEmpty(mono);
    // One buffer, written in place: a batch writes many small files, and
    // every extra copy and allocation shows in its rate.
    const std::size_t imageSize = mono.sizeInBytes();
    const std::size_t offBits = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    const std::size_t fileSize = offBits + imageSize;
    std::string out(fileSize, '\0');
    unsigned char* at = bytesOf(out);
    *at++ = 'B';
    *at++ = 'M';
    putLittleEndian32(at, static_cast<std::uint32_t>(fileSize));
    putLittleEndian16(at, 0);
    putLittleEndian16(at, 0);
    putLittleEndian32(at, static_cast<std::uint32_t>(offBits));
    putDibInfo(at, mono, imageSize, pixelsPerMetre);
    putDibBits(at + kInfoHeaderSize + kColourTableSize, mono);
    return out;
}

}  // namespace tarvel
