#pragma once
// How wide a module is on paper. A printer can only place whole dots, so a
// module width asked for in millimetres becomes a whole number of dots; the
// symbol is then printed with every module exactly that many dots wide, and
// the user is told what the rounding gives. All in integers: micrometres in,
// dots and micrometres out.

#include <QString>

#include "core/symbol.h"

class QPaintDevice;

namespace tarvel {

// Module widths offered for printing, in micrometres.
inline constexpr int kMinModuleMicrometres = 50;
inline constexpr int kMaxModuleMicrometres = 5000;
// The module width offered until the user chooses another: a common size
// for labels scanned by hand.
inline constexpr int kDefaultModuleMicrometres = 330;
// More dots per module than any printer needs; keeps the page size in ints.
inline constexpr int kMaxDotsPerModule = 256;

struct PrintModule {
    int requestedMicrometres = 0;
    int dpi = 0;
    int dots = 0;                 // dots per module: the nearest whole number, at least 1
    int printedMicrometres = 0;   // what those dots measure, to the nearest micrometre
};

// `dpi` must be positive; `micrometres` is clamped to the offered range.
PrintModule printModule(int micrometres, int dpi);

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
