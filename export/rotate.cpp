#include "export/rotate.h"

#include <cstring>
#include <new>

#include "export/bmp1.h"

namespace tarvel {

namespace {

bool bitAt(const uchar* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// Fills every pixel (x, y) of an H x W result from the picture's pixel
// source(x, y); the picture is taken in its 1-bit form, which keeps the
// turned copies exactly as black and white as the picture.
template <typename Source>
QImage turned(const QImage& picture, Source source) {
    const QImage mono = createmono(picture);
    QImage out(mono.height(), mono.width(), QImage::Format_Mono);
    if (out.isNull() && !mono.isNull()) throw std::bad_alloc();
    out.setColorTable(mono.colorTable());
    for (int y = 0; y < out.height(); ++y) {
        uchar* dst = out.scanLine(y);
        std::memset(dst, 0, static_cast<size_t>(out.bytesPerLine()));
        for (int x = 0; x < out.width(); ++x) {
            const QPoint p = source(x, y);
            if (bitAt(mono.constScanLine(p.y()), p.x()))
                dst[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return out;
}

}  // namespace

QImage turnCounterClockwise(const QImage& picture) {
    const int w = picture.width();
    return turned(picture, [w](int x, int y) { return QPoint(w - 1 - y, x); });
}

QImage turnClockwise(const QImage& picture) {
    const int h = picture.height();
    return turned(picture, [h](int x, int y) { return QPoint(y, h - 1 - x); });
}

}  // namespace tarvel
