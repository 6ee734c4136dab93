#include "export/png.h"

#include <QBuffer>
#include <QImageWriter>

#include "export/mono_bmp.h"
#include "core/errors.h"

namespace tarvel {

QByteArray pngBytes(const QImage& picture) {
    const QImage mono = toMonochrome(picture);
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
