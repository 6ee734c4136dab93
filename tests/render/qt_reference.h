#pragma once
// The picture as Qt painted it before the painter did without Qt: white
// fill, one fillRect per bar, and per text a white cell of the text's
// advance and drawText on the baseline, in the built-in face as Qt has it
// (registered from the same bytes, render/fonts.*) without smoothing and
// with full hinting. Kept as long as the tests link Qt: it is the evidence
// that the painter's pixels are Qt's.

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <string>

#include "core/symbol.h"
#include "render/fonts.h"
#include "render/paint_picture.h"
#include "render/text_raster.h"

namespace testsupport {

inline QImage paintWithQPainter(const tarvel::Symbol& symbol, int dpi) {
    QImage image(symbol.width, symbol.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    for (const tarvel::Bar& bar : symbol.bars) {
        if (bar.x2 > bar.x1 && bar.bottom > bar.top)
            p.fillRect(bar.x1, bar.top, bar.x2 - bar.x1, bar.bottom - bar.top, Qt::black);
    }
    for (const tarvel::TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        const int pixelSize = tarvel::pointsToPixels(item.pointSize, dpi);
        if (pixelSize <= 0) continue;
        tarvel::registerBuiltInFace();
        QFont font(QString::fromLatin1(tarvel::kBuiltInFaceFamily));
        font.setPixelSize(pixelSize);
        font.setStyleStrategy(QFont::NoAntialias);
        font.setHintingPreference(QFont::PreferFullHinting);
        const QString text = QString::fromUcs4(item.text.data(), static_cast<qsizetype>(item.text.size()));
        const QFontMetrics metrics(font, &image);
        p.setFont(font);
        p.fillRect(item.x, item.y, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent(), Qt::white);
        p.setPen(Qt::black);
        p.drawText(item.x, item.y + metrics.ascent(), text);
    }
    return image;
}

// Where two pictures of the same size differ.
struct PixelDifference {
    long long differing = 0;       // pixels black in one and white in the other
    long long offEdge = 0;         // of them, pixels whose 8 neighbours in the reference all share its colour
    long long referenceBlack = 0;  // black pixels of the reference
    std::string first;             // "(x, y)" of the first, empty when none
};

inline bool blackAt(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

inline PixelDifference compare(const QImage& picture, const QImage& reference) {
    PixelDifference d;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const bool ref = blackAt(reference, x, y);
            d.referenceBlack += ref;
            if (blackAt(picture, x, y) == ref) continue;
            if (d.differing++ == 0) d.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < reference.width() && ny < reference.height())
                        edge = blackAt(reference, nx, ny) != ref;
                }
            d.offEdge += !edge;
        }
    return d;
}

// Whether a text of this pixel size is drawn by Qt from its glyph cache
// (hinted glyphs, which the painter matches pixel for pixel) rather than as
// outlines, where the two rasterisers part on a few pixels of curved edges.
inline bool drawnFromGlyphCache(const tarvel::Symbol& symbol, int dpi) {
    for (const tarvel::TextItem& item : symbol.texts)
        if (!item.text.empty() && tarvel::pointsToPixels(item.pointSize, dpi) > 64) return false;
    return true;
}

}  // namespace testsupport
