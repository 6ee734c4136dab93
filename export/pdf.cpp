#include "export/pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

#include "export/device_painter.h"
#include "core/errors.h"

namespace tarvel {

QByteArray pdfBytes(const Symbol& symbol, int pictureDpi, int pageDpi, int dotsPerPixel) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Tarvel"));
        writer.setResolution(pageDpi);
        // Qt writes the page size in whole points, rounded to the nearest;
        // rounding up ourselves keeps the last column and row on the page.
        const double dots = dotsPerPixel;
        const QSizeF points(std::ceil(symbol.width * dots * 72.0 / pageDpi),
                            std::ceil(symbol.height * dots * 72.0 / pageDpi));
        const QPageLayout layout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
        if (!writer.setPageLayout(layout))
            throw ConvertError("Die PDF-Seite kann nicht angelegt werden");
        QPainter painter;
        if (!painter.begin(&writer)) throw ConvertError("Das PDF kann nicht erstellt werden");
        paintSymbolOnDevice(painter, symbol, pictureDpi, dotsPerPixel);
        if (!painter.end()) throw ConvertError("Das PDF kann nicht erstellt werden");
    }
    return bytes;
}

}  // namespace tarvel
