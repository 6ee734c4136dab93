#include "export/png.h"

#include <QBuffer>
#include <QImageWriter>

#include "export/mono_bmp.h"
#include "core/errors.h"

namespace tarvel {

QByteArray pngBytes(const QImage& picture, int dotsPerInch) {
    QImage mono = toMonochrome(picture);
    // Qt's writer states the picture's own resolution in pHYs.
    if (dotsPerInch > 0) {
        mono.setDotsPerMeterX(pixelsPerMetre(dotsPerInch));
        mono.setDotsPerMeterY(pixelsPerMetre(dotsPerInch));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(mono))
        throw ConvertError("Das Bild kann nicht als PNG gespeichert werden (" +
                           writer.errorString().toStdString() + ")");
    return bytes;
}

}  // namespace tarvel
