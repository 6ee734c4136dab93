#include "export/mono_bmp_qt.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "core/errors.h"

namespace tarvel {

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);

bool isMonoBlackWhite(const QImage& image) {
    return image.format() == QImage::Format_Mono && image.colorCount() == 2 &&
           (image.color(0) & 0xFFFFFF) == (kBlack & 0xFFFFFF) && (image.color(1) & 0xFFFFFF) == (kWhite & 0xFFFFFF);
}

// Nearer to white than to black in RGB space exactly when the channel sum
// exceeds half of 3 * 255; the sum is an integer, so there is no tie.
inline uint whiteBit(QRgb pixel) {
    const uint sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
    return 2 * sum > 3 * 255;
}

}  // namespace

QImage toMonochrome(const QImage& picture) {
    if (picture.isNull()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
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

MonoPicture monoPictureOf(const QImage& picture) {
    const QImage mono = toMonochrome(picture);
    MonoPicture out(mono.width(), mono.height());
    if (out.empty()) throw std::bad_alloc();
    const int width = mono.width();
    const auto fullBytes = static_cast<std::size_t>(width / 8);
    const int restBits = width % 8;
    const auto restMask = static_cast<uchar>(0xFF00 >> restBits);
    for (int y = 0; y < mono.height(); ++y) {
        const uchar* src = mono.constScanLine(y);
        std::uint8_t* dst = out.row(y);
        std::memcpy(dst, src, fullBytes);
        std::size_t written = fullBytes;
        if (restBits) dst[written++] = src[fullBytes] & restMask;
        std::memset(dst + written, 0, out.stride() - written);
    }
    return out;
}

MonochromeDib monochromeDib(const QImage& picture, int pixelsPerMetre) {
    return monochromeDib(monoPictureOf(picture), pixelsPerMetre);
}

QByteArray bmpBytes(const QImage& picture, int pixelsPerMetre) {
    return byteArray(bmpBytes(monoPictureOf(picture), pixelsPerMetre));
}

}  // namespace tarvel
