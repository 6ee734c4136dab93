#pragma once
// "Bar.png": the 1-bit picture as a PNG file, by Qt's PNG writer.

#include <QByteArray>
#include <QImage>

namespace tarvel {

// The PNG of the 1-bit form of the picture (toMonochrome): one bit per
// pixel, palette black and white. `dotsPerInch`, when not 0, is stated in
// its pHYs chunk instead of the picture's own resolution. Throws
// ConvertError when Qt cannot write it.
QByteArray pngBytes(const QImage& picture, int dotsPerInch = 0);

}  // namespace tarvel
