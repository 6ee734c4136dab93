#include "render/painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <new>

namespace tarvel {

int pointsToPixels(int pointSize, int dpi) {
    return (pointSize * dpi * 2 + 72) / (72 * 2);
}

QImage paintSymbol(const Symbol& symbol, int dpi) {
    QImage image(symbol.width, symbol.height, QImage::Format_RGB32);
    if (image.isNull()) throw std::bad_alloc();
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    for (const Bar& bar : symbol.bars) {
        if (bar.x2 > bar.x1 && bar.bottom > 0)
            p.fillRect(bar.x1, 0, bar.x2 - bar.x1, bar.bottom, Qt::black);
    }
    for (const TextItem& item : symbol.texts) {
        if (item.pointSize <= 0 || item.text.empty()) continue;
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pointsToPixels(item.pointSize, dpi));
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

}  // namespace tarvel
