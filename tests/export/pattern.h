#pragma once
// Black-and-white test pictures drawn from a rule on the pixel position, so
// that each test can pick a rule without symmetries that would hide the
// faults it looks for.

#include <QImage>

namespace testsupport {

// An RGB32 picture, black where rule(x, y) holds and white elsewhere.
template <typename Rule>
QImage blackWhere(int width, int height, Rule rule) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rule(x, y)) img.setPixel(x, y, qRgb(0, 0, 0));
    return img;
}

}  // namespace testsupport
