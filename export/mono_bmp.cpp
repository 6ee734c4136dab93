#include "export/mono_bmp.h"

#include <cstdint>
#include <cstring>
#include <new>

#include <QtEndian>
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

namespace {

void putLittleEndian32(uchar*& at, quint32 v) {
    qToLittleEndian(v, at);
    at += 4;
}

void putLittleEndian16(uchar*& at, quint16 v) {
    qToLittleEndian(v, at);
    at += 2;
}

// BITMAPINFOHEADER and the two colour table entries of a 1-bit picture.
void putDibInfo(uchar* at, const MonoPicture& mono, qsizetype imageSize, int pixelsPerMetre) {
    putLittleEndian32(at, kInfoHeaderSize);
    putLittleEndian32(at, static_cast<quint32>(mono.width()));
    putLittleEndian32(at, static_cast<quint32>(mono.height()));  // positive: rows bottom-up
    putLittleEndian16(at, 1);                                    // planes
    putLittleEndian16(at, 1);                                    // bits per pixel
    putLittleEndian32(at, 0);                                    // BI_RGB, uncompressed
    putLittleEndian32(at, static_cast<quint32>(imageSize));
    putLittleEndian32(at, static_cast<quint32>(pixelsPerMetre));  // 0: resolution not stated
    putLittleEndian32(at, static_cast<quint32>(pixelsPerMetre));
    putLittleEndian32(at, 2);           // colours used
    putLittleEndian32(at, 0);           // all colours important
    putLittleEndian32(at, 0x00000000);  // entry 0: black (B, G, R, 0)
    putLittleEndian32(at, 0x00FFFFFF);  // entry 1: white
}

// The rows of a 1-bit picture bottom-up. The picture's rows are a DIB's:
// the leftmost pixel in the highest bit, padded to 4 bytes; the bits past
// the right edge are cleared once more, so that the same picture always
// gives the same bytes.
void putDibBits(uchar* at, const MonoPicture& mono) {
    const int width = mono.width();
    const int height = mono.height();
    const std::size_t stride = mono.stride();
    const int restBits = width % 8;
    const auto restMask = static_cast<uchar>(0xFF00 >> restBits);
    for (int y = 0; y < height; ++y) {
        uchar* dst = at + static_cast<std::size_t>(height - 1 - y) * stride;
        std::memcpy(dst, mono.row(y), stride);
        if (restBits) dst[width / 8] &= restMask;
    }
}

}  // namespace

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

MonochromeDib monochromeDib(const MonoPicture& mono, int pixelsPerMetre) {
    if (mono.empty()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
    const auto imageSize = static_cast<qsizetype>(mono.sizeInBytes());
    MonochromeDib dib;
    dib.info = QByteArray(kInfoHeaderSize + kColourTableSize, Qt::Uninitialized);
    dib.bits = QByteArray(imageSize, Qt::Uninitialized);
    if (dib.info.size() != kInfoHeaderSize + kColourTableSize || dib.bits.size() != imageSize) throw std::bad_alloc();
    putDibInfo(reinterpret_cast<uchar*>(dib.info.data()), mono, imageSize, pixelsPerMetre);
    putDibBits(reinterpret_cast<uchar*>(dib.bits.data()), mono);
    return dib;
}

QByteArray bmpBytes(const MonoPicture& mono, int pixelsPerMetre) {
    if (mono.empty()) throw InputRejected("Es ist kein Bild da; es wurde nichts gespeichert.");
    // One buffer, written in place: a batch writes many small files, and
    // every extra copy and allocation shows in its rate.
    const auto imageSize = static_cast<qsizetype>(mono.sizeInBytes());
    const qsizetype offBits = kFileHeaderSize + kInfoHeaderSize + kColourTableSize;
    const qsizetype fileSize = offBits + imageSize;
    QByteArray out(fileSize, Qt::Uninitialized);
    if (out.size() != fileSize) throw std::bad_alloc();
    auto* at = reinterpret_cast<uchar*>(out.data());
    *at++ = 'B';
    *at++ = 'M';
    putLittleEndian32(at, static_cast<quint32>(fileSize));
    putLittleEndian16(at, 0);
    putLittleEndian16(at, 0);
    putLittleEndian32(at, static_cast<quint32>(offBits));
    putDibInfo(at, mono, imageSize, pixelsPerMetre);
    putDibBits(at + kInfoHeaderSize + kColourTableSize, mono);
    return out;
}

MonochromeDib monochromeDib(const QImage& picture, int pixelsPerMetre) {
    return monochromeDib(monoPictureOf(picture), pixelsPerMetre);
}

QByteArray bmpBytes(const QImage& picture, int pixelsPerMetre) {
    return bmpBytes(monoPictureOf(picture), pixelsPerMetre);
}

}  // namespace tarvel
