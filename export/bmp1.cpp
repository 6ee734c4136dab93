#include "export/bmp1.h"

#include <cstring>
#include <new>

#include "export/bytes.h"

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

}  // namespace

qsizetype monoStride(int width) {
    return (static_cast<qsizetype>(width) + 31) / 32 * 4;
}

QImage createmono(const QImage& picture) {
    if (isMonoBlackWhite(picture)) return picture;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull() && !picture.isNull()) throw std::bad_alloc();
    QImage mono(picture.size(), QImage::Format_Mono);
    if (mono.isNull() && !picture.isNull()) throw std::bad_alloc();
    mono.setColorTable({kBlack, kWhite});
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* dst = mono.scanLine(y);
        std::memset(dst, 0, static_cast<size_t>(mono.bytesPerLine()));
        for (int x = 0; x < rgb.width(); ++x) {
            // Nearer to white than to black in RGB space exactly when the
            // channel sum exceeds half of 3 * 255; the sum is an integer,
            // so there is no tie.
            const int sum = qRed(src[x]) + qGreen(src[x]) + qBlue(src[x]);
            if (2 * sum > 3 * 255) dst[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return mono;
}

MonoDib monoDib(const QImage& picture) {
    const QImage mono = createmono(picture);
    const int width = mono.width();
    const int height = mono.height();
    const qsizetype stride = monoStride(width);
    const qsizetype imageSize = stride * height;

    MonoDib dib;
    dib.info.reserve(kInfoHeaderSize + kColourTableSize);
    put32(dib.info, kInfoHeaderSize);
    put32(dib.info, static_cast<quint32>(width));
    put32(dib.info, static_cast<quint32>(height));  // positive: rows bottom-up
    put16(dib.info, 1);                              // planes
    put16(dib.info, 1);                              // bits per pixel
    put32(dib.info, 0);                              // BI_RGB, uncompressed
    put32(dib.info, static_cast<quint32>(imageSize));
    put32(dib.info, 0);                              // resolution not stated
    put32(dib.info, 0);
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

QByteArray monoBmpBytes(const QImage& picture) {
    const MonoDib dib = monoDib(picture);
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
