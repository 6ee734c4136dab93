#pragma once
// The JPEG writer of export/jpeg.h of the 1-bit form of a Qt picture
// (toMonochrome).

#include <QByteArray>
#include <QImage>

#include "export/jpeg.h"

namespace tarvel {

QByteArray jpegBytes(const QImage& picture, JpegBufferGrowth grow = growJpegBuffer, int dotsPerInch = 0);

}  // namespace tarvel
