#pragma once
// The PNG writer of export/png.h of the 1-bit form of a Qt picture
// (toMonochrome); without `dotsPerInch` it states that form's own
// resolution, as Qt's writer did.

#include <QByteArray>
#include <QImage>

#include "export/png.h"

namespace tarvel {

QByteArray pngBytes(const QImage& picture, int dotsPerInch = 0);

}  // namespace tarvel
