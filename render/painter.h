#pragma once
// The painter's pictures as Qt images, for the window and the other users
// of Qt: the painting itself is render/paint_picture.h, which needs no Qt;
// these only hand its 1-bit picture over.

#include <QFont>
#include <QImage>

#include "render/fonts.h"
#include "render/paint_picture.h"
#include "render/picture.h"

#include "core/symbol.h"

namespace tarvel {

// The picture in 32 bits (QImage::Format_RGB32), pure black and white,
// pixel for pixel rgbImage(paintPicture(symbol, dpi)). A symbol without
// text is painted straight into it, without the 1-bit picture.
QImage paintSymbol(const Symbol& symbol, int dpi);

// The symbol as a 1-bit picture (QImage::Format_Mono, colour 0 black,
// 1 white), pixel for pixel what paintSymbol paints: the painter's own
// picture, handed over without a copy.
QImage paintSymbolMonochrome(const Symbol& symbol, int dpi);

// A 1-bit picture as a QImage of either kind, made from its bytes.
QImage monochromeImage(MonoPicture picture);
QImage rgbImage(const MonoPicture& picture);

}  // namespace tarvel
