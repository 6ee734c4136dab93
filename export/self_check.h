#pragma once
// Reads a drawn picture back with an independent decoder (zxing-cpp),
// exactly as it is drawn: no white margin is added, so a quiet zone that is
// too narrow or bars that are too short show up as what they are, a symbol
// a scanner may not read.

#include <string>

#include <QImage>

#include "core/drawing.h"

namespace tarvel {

struct ReadBack {
    bool readable = false;
    std::string text;  // UTF-8, what the decoder read
};

ReadBack readBack(const QImage& picture, Symbology symbology);

}  // namespace tarvel
