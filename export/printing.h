#pragma once
// Printing at a module width on paper (core/print_module.h rounds the
// width to whole dots): what the rounding gives, in words, and the symbol
// on a printer's page.

#include <QString>

#include "core/print_module.h"
#include "core/symbol.h"

class QPaintDevice;

namespace tarvel {

// "0,33 mm → 4 Punkte = 0,339 mm bei 300 dpi"
QString describe(const PrintModule& module);

// Why the symbol, drawn with one pixel per module, does not fit on the
// device's page at this module width; empty when it fits.
QString pageMisfit(const QPaintDevice& device, const Symbol& moduleSymbol, const PrintModule& module);

// Prints the symbol at the top-left corner of the device's printable area,
// every pixel of `moduleSymbol` `module.dots` dots wide and high. The symbol
// must be drawn with one pixel per module (factor 1), so that every module
// becomes the same whole number of dots; `textDpi` is the resolution its
// text was laid out for. The device's resolution must be `module.dpi`.
// Throws InputRejected when the symbol does not fit on the page at this
// module width, and ConvertError when the device cannot be painted on.
void printSymbol(QPaintDevice& device, const Symbol& moduleSymbol, int textDpi, const PrintModule& module);

// "0,33 mm", "0,339 mm", "1 mm": German decimal comma, no trailing zeros
// beyond the hundredths.
QString millimetresText(int micrometres);

// The size on paper of a symbol drawn with one pixel per module, each pixel
// the printed module width: "37,3 × 25,9 mm bei 0,339 mm Modulbreite",
// tenths of a millimetre, rounded to the nearest.
QString physicalSizeText(const Symbol& moduleSymbol, const PrintModule& module);

}  // namespace tarvel
