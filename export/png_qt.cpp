#include "export/png_qt.h"

#include "export/mono_bmp_qt.h"

namespace tarvel {

QByteArray pngBytes(const QImage& picture, int dotsPerInch) {
    const QImage oneBit = toMonochrome(picture);
    const MonoPicture mono = monoPictureOf(oneBit);
    if (dotsPerInch > 0) return byteArray(pngBytes(mono, dotsPerInch));
    return byteArray(pngBytesStating(mono, oneBit.dotsPerMeterX(), oneBit.dotsPerMeterY()));
}

}  // namespace tarvel
