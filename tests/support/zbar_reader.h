#pragma once
// A second reader, independent of zxing-cpp: zbar. Where both agree that a
// symbol reads, it is not one decoder's quirk.

#include <optional>
#include <string>

#include <QImage>

#include "core/drawing.h"

namespace testsupport {

// What zbar reads in the picture exactly as it is (no margin added), for
// the symbology's decoder only; nothing when it finds no symbol.
std::optional<std::string> readWithZbar(const QImage& picture, tarvel::Symbology symbology);

}  // namespace testsupport
