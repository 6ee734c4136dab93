#include "export/jpeg_qt.h"

#include "export/mono_bmp_qt.h"

namespace tarvel {

QByteArray jpegBytes(const QImage& picture, JpegBufferGrowth grow, int dotsPerInch) {
    return byteArray(jpegBytes(monoPictureOf(picture), grow, dotsPerInch));
}

}  // namespace tarvel
