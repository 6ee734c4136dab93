#include "export/quarter_turn.h"

#include <algorithm>
#include <new>
#include <vector>

#include "export/mono_bmp.h"

namespace tarvel {

namespace {

// The picture, in its 1-bit form, turned a quarter turn: a W x H picture
// becomes H x W. Output row y is source column W - 1 - y read top-down
// (counter-clockwise) or source column y read bottom-up (clockwise), so each
// output row gathers one bit from every source row.
QImage turned(const QImage& picture, bool clockwise) {
    const QImage mono = toMonochrome(picture);
    const int width = mono.width();
    const int height = mono.height();
    QImage out(height, width, QImage::Format_Mono);
    if (out.isNull()) throw std::bad_alloc();
    out.setColorTable(mono.colorTable());

    std::vector<const uchar*> rows(static_cast<size_t>(height));
    for (int x = 0; x < height; ++x) rows[static_cast<size_t>(x)] = mono.constScanLine(clockwise ? height - 1 - x : x);
    const int fullBytes = height / 8;
    const int restBits = height % 8;
    const auto rowBytes = static_cast<size_t>(out.bytesPerLine());
    for (int y = 0; y < width; ++y) {
        const int column = clockwise ? y : width - 1 - y;
        const int byteIndex = column >> 3;
        const int shift = 7 - (column & 7);
        uchar* dst = out.scanLine(y);
        const uchar* const* src = rows.data();
        for (int i = 0; i < fullBytes; ++i, src += 8) {
            uint byte = 0;
            for (int k = 0; k < 8; ++k) byte = (byte << 1) | ((src[k][byteIndex] >> shift) & 1u);
            dst[i] = static_cast<uchar>(byte);
        }
        size_t written = static_cast<size_t>(fullBytes);
        if (restBits) {
            uint byte = 0;
            for (int k = 0; k < restBits; ++k) byte = (byte << 1) | ((src[k][byteIndex] >> shift) & 1u);
            dst[written++] = static_cast<uchar>(byte << (8 - restBits));
        }
        std::fill(dst + written, dst + rowBytes, uchar(0));
    }
    return out;
}

}  // namespace

QImage turnCounterClockwise(const QImage& picture) { return turned(picture, false); }

QImage turnClockwise(const QImage& picture) { return turned(picture, true); }

}  // namespace tarvel
