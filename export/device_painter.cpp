#include "export/device_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "render/painter.h"

namespace tarvel {

void paintSymbolOnDevice(QPainter& painter, const Symbol& symbol, int textDpi, int dotsPerPixel,
                         QPoint origin) {
    const int scale = dotsPerPixel;
    painter.save();
    painter.translate(origin);
    painter.setClipRect(0, 0, symbol.width * scale, symbol.height * scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, symbol.width * scale, symbol.height * scale, Qt::white);
    for (const Bar& bar : symbol.bars) {
        if (bar.x2 > bar.x1 && bar.bottom > bar.top)
            painter.fillRect(bar.x1 * scale, bar.top * scale, (bar.x2 - bar.x1) * scale, (bar.bottom - bar.top) * scale,
                             Qt::black);
    }
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        // No pixel height in the picture, no text here either: a font of 0
        // pixels would be Qt's default size instead.
        const int pixelSize = pointsToPixels(item.pointSize, textDpi);
        if (pixelSize <= 0) continue;
        const QFont font = deviceTextFont(pixelSize * scale);
        const QString text = QString::fromUcs4(item.text.data(), static_cast<qsizetype>(item.text.size()));
        const QFontMetrics metrics(font, painter.device());
        painter.setFont(font);
        painter.fillRect(item.x * scale, item.y * scale, metrics.horizontalAdvance(text),
                         metrics.ascent() + metrics.descent(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(item.x * scale, item.y * scale + metrics.ascent(), text);
    }
    painter.restore();
}

}  // namespace tarvel
