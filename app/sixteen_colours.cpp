#include "app/sixteen_colours.h"

#include <limits>

namespace tarvel {

const QList<QRgb>& sixteenColourPalette() {
    static const QList<QRgb> palette = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
        qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80),
        qRgb(0x00, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0), qRgb(0x80, 0x80, 0x80),
        qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00), qRgb(0xFF, 0xFF, 0x00),
        qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF),
        qRgb(0xFF, 0xFF, 0xFF), qRgba(0, 0, 0, 0)};
    return palette;
}

QImage inSixteenColours(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const QList<QRgb>& palette = sixteenColourPalette();
    QImage out(argb.size(), QImage::Format_Indexed8);
    out.setColorTable(palette);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* indices = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(in[x]) < 128) {
                indices[x] = kClearIndex;
                continue;
            }
            int best = 0, bestDistance = std::numeric_limits<int>::max();
            for (int i = 0; i < kClearIndex; ++i) {
                const int dr = qRed(in[x]) - qRed(palette[i]), dg = qGreen(in[x]) - qGreen(palette[i]),
                          db = qBlue(in[x]) - qBlue(palette[i]);
                const int distance = dr * dr + dg * dg + db * db;
                if (distance < bestDistance) {
                    best = i;
                    bestDistance = distance;
                }
            }
            indices[x] = static_cast<uchar>(best);
        }
    }
    return out;
}

}  // namespace tarvel
