#pragma once
// The quarter turns of export/quarter_turn.h of a Qt picture, in its 1-bit
// form (toMonochrome); the result is a QImage::Format_Mono picture, colour
// 0 black and 1 white.

#include <QImage>

#include "export/quarter_turn.h"

namespace tarvel {

QImage turnCounterClockwise(const QImage& picture);
QImage turnClockwise(const QImage& picture);

}  // namespace tarvel
