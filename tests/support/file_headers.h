#pragma once
// What a raster file's header says of its resolution, read straight from
// the bytes (not through the library that wrote them).

#include <QByteArray>
#include <QtEndian>

namespace testsupport {

struct Resolution {
    long long x = -1, y = -1;
    int unit = -1;  // PNG: 1 metre; JFIF: 0 none, 1 inch, 2 cm; BMP: always metres (1)

    bool operator==(const Resolution&) const = default;
};

// The pHYs chunk of a PNG, found by walking the chunks; unit -1 without one.
inline Resolution pngResolution(const QByteArray& png) {
    qsizetype at = 8;  // after the signature
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "pHYs" && length == 9 && at + 8 + 9 <= png.size())
            return {qFromBigEndian<quint32>(png.constData() + at + 8), qFromBigEndian<quint32>(png.constData() + at + 12),
                    static_cast<uchar>(png.at(at + 16))};
        if (type == "IDAT") break;  // pHYs must come before the image data
        at += 12 + static_cast<qsizetype>(length);
    }
    return {};
}

// biXPelsPerMeter and biYPelsPerMeter of a BMP's information header.
inline Resolution bmpResolution(const QByteArray& bmp) {
    if (bmp.size() < 54) return {};
    return {qFromLittleEndian<qint32>(bmp.constData() + 38), qFromLittleEndian<qint32>(bmp.constData() + 42), 1};
}

// The density of a JPEG's JFIF APP0 segment, which must follow SOI.
inline Resolution jfifDensity(const QByteArray& jpeg) {
    if (jpeg.size() < 18 || !jpeg.startsWith("\xFF\xD8\xFF\xE0") || jpeg.mid(6, 5) != QByteArray("JFIF\0", 5))
        return {};
    return {qFromBigEndian<quint16>(jpeg.constData() + 14), qFromBigEndian<quint16>(jpeg.constData() + 16),
            static_cast<uchar>(jpeg.at(13))};
}

// The right and bottom edges of an EMF header's frame, in hundredths of a
// millimetre.
inline Resolution emfFrameEdges(const QByteArray& emf) {
    if (emf.size() < 40) return {};
    return {qFromLittleEndian<qint32>(emf.constData() + 32), qFromLittleEndian<qint32>(emf.constData() + 36), 0};
}

}  // namespace testsupport
