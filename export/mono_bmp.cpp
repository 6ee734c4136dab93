#include "export/mono_bmp.h"

#include <cstring>
#include <new>

#include "export/little_endian.h"
#include "core/errors.h"

namespace tarvel {

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr int kInfoHeaderSize = 40;
constexpr int kColourTableSize = 2 * 4;
constexpr int kFileHeaderSize = 14;

bool isMonoBlackWhite(const QImage& image) {
    return image.format() == QImage::Format_Mono && image.colorCount() == 2 &&
           (image.color(0) & 0xFFFFFF) == (kBlack & 0xFFFFFF) &&
           (image.color(1) & 0xFFFFFF) == (kWhite & 0xFFFFFF);
}

// Row length in bytes of a 1-bit bitmap row padded to 4 bytes.
qsizetype monoRowBytes(int width) {
    return (static_cast<qsizetype>(width) + 31) / 32 * 4;
}

// Nearer to white than to black in RGB space exactly when the channel sum
// exceeds half of 3 * 255; the sum is an integer, so there is no tie.
inline uint whiteBit(QRgb pixel) {
    const uint sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return 2 * sum > 3 * 255;
}

}  // namespace

QImage toMonochrome(const QImage& picture) {
    if (picture.isNull())
        throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
    if (isMonoBlackWhite(picture)) return picture;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) throw std::bad_alloc();
    QImage mono(picture.size(), QImage::Format_Mono);
    if (mono.isNull()) throw std::bad_alloc();
    mono.setColorTable({kBlack, kWhite});
    const int width = rgb.width();
    const int fullBytes = width / 8;
    const int restBits = width % 8;
    const auto rowBytes = static_cast<size_t>(mono.bytesPerLine());
    const auto rgbRowBytes = static_cast<size_t>(width) * sizeof(QRgb);
    uchar* monoBits = mono.bits();
    const uchar* previousSrc = nullptr;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = monoBits + static_cast<size_t>(y) * rowBytes;
        // The rows of a bar repeat the row above: comparing is cheaper than
        // converting again.
        if (previousSrc && std::memcmp(previousSrc, src, rgbRowBytes) == 0) {
            std::memcpy(dst, dst - rowBytes, rowBytes);
            continue;
        }
        previousSrc = reinterpret_cast<const uchar*>(src);
        // Eight pixels make one byte, leftmost in the highest bit.
        for (int i = 0; i < fullBytes; ++i, src += 8) {
            uint byte = 0;
            for (int k = 0; k < 8; ++k) byte = (byte << 1) | whiteBit(src[k]);
            dst[i] = static_cast<uchar>(byte);
        }
        size_t written = static_cast<size_t>(fullBytes);
        if (restBits) {
            uint byte = 0;
            for (int k = 0; k < restBits; ++k) byte = (byte << 1) | whiteBit(src[k]);
            dst[written++] = static_cast<uchar>(byte << (8 - restBits));
        }
        // The padding is cleared so that the same picture always gives the
        // same bytes.
        std::memset(dst + written, 0, rowBytes - written);
    }
    return mono;
}

int pixelsPerMetre(int dotsPerInch) {
    // 1 inch = 0.0254 m: dpi * 10000 / 254, halves rounded up.
    return static_cast<int>((20000LL * dotsPerInch + 254) / 508);
}

MonochromeDib monochromeDib(const QImage& picture, int pixelsPerMetre) {
    const QImage mono = toMonochrome(picture);
    const int width = mono.width();
    const int height = mono.height();
    const qsizetype stride = monoRowBytes(width);
    const qsizetype imageSize = stride * height;

    MonochromeDib dib;
    dib.info.reserve(kInfoHeaderSize + kColourTableSize);
    put32(dib.info, kInfoHeaderSize);
    put32(dib.info, static_cast<quint32>(width));
    put32(dib.info, static_cast<quint32>(height));  // positive: rows bottom-up
    put16(dib.info, 1);                              // planes
    put16(dib.info, 1);                              // bits per pixel
    put32(dib.info, 0);                              // BI_RGB, uncompressed
    put32(dib.info, static_cast<quint32>(imageSize));
    put32(dib.info, static_cast<quint32>(pixelsPerMetre));  // 0: resolution not stated
    put32(dib.info, static_cast<quint32>(pixelsPerMetre));
    put32(dib.info, 2);                              // colours used
    put32(dib.info, 0);                              // all colours important
    put32(dib.info, 0x00000000);                     // entry 0: black (B, G, R, 0)
    put32(dib.info, 0x00FFFFFF);                     // entry 1: white

    dib.bits = QByteArray(imageSize, '\0');
    if (dib.bits.size() != imageSize) throw std::bad_alloc();
    const qsizetype fullBytes = width / 8;
    const int restBits = width % 8;
    const uchar restMask = static_cast<uchar>(0xFF00 >> restBits);
    for (int y = 0; y < height; ++y) {
        const uchar* src = mono.constScanLine(y);
        auto* dst = reinterpret_cast<uchar*>(dib.bits.data()) + (height - 1 - y) * stride;
        // Format_Mono keeps the leftmost pixel in the highest bit, as a DIB
        // does; the bits past the right edge are cleared so that the same
        // picture always gives the same bytes.
        std::memcpy(dst, src, static_cast<size_t>(fullBytes));
        if (restBits) dst[fullBytes] = src[fullBytes] & restMask;
    }
    return dib;
}

QByteArray bmpBytes(const QImage& picture, int pixelsPerMetre) {
    const MonochromeDib dib = monochromeDib(picture, pixelsPerMetre);
    const qsizetype offBits = kFileHeaderSize + dib.info.size();
    const qsizetype fileSize = offBits + dib.bits.size();
    QByteArray out;
    out.reserve(fileSize);
    out.append("BM", 2);
    put32(out, static_cast<quint32>(fileSize));
    put16(out, 0);
    put16(out, 0);
    put32(out, static_cast<quint32>(offBits));
    out.append(dib.info);
    out.append(dib.bits);
    if (out.size() != fileSize) throw std::bad_alloc();
    return out;
}

}  // namespace tarvel
