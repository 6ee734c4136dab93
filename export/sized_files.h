#pragma once
// Files at a module width on paper, for "Speichern unter…", tarvel-cli and
// the library.
//
// The rule is the one printing follows: the symbol is drawn with one pixel
// per module (factor 1), and every pixel of that drawing becomes one
// module on paper. So the quiet zone, the bar height and the text line,
// which the settings give in pixels, count as modules too, and the file
// shows the very drawing the printer would print.
//
// Raster files are that drawing with every pixel `dots` pixels wide and
// high, at `dpi`, which their headers state. The larger factors are not
// drawn by the core (its EAN digit layout has tables for factors 1 to 3
// only): scaling the factor-1 drawing by whole pixels keeps every module
// the same whole number of pixels, which is what makes a symbol scan, and
// its text is laid out anew at the larger size instead of being blown up
// pixel by pixel, so it stays as legible as in a printout. SVG and PDF are
// drawn from the same symbol, sized in millimetres.

#include <string>

#include "core/print_module.h"
#include "core/symbol.h"
#include "export/file_formats.h"
#include "render/picture.h"

namespace tarvel {

struct SizedDrawing {
    Symbol moduleSymbol;  // drawn with one pixel per module
    int textDpi = 96;     // the resolution its text was laid out for
    PrintModule module;
};

// The raster picture: `module.dots` pixels per pixel of the symbol, its
// text at `module.dots` times the picture's pixel height, painted by the
// picture's painter (render/paint_picture.h). Throws InputRejected when it
// would be larger than a picture may be, ConvertError when its text's font
// cannot be read and std::bad_alloc when memory runs out.
MonoPicture paintSizedPicture(const SizedDrawing& drawing);

// The file's bytes. `picture` is paintSizedPicture(drawing) for the raster
// formats (made once for all of them); SVG and PDF do not use it.
std::string sizedFileBytes(FileFormat format, const SizedDrawing& drawing, const MonoPicture& picture);

}  // namespace tarvel

// The same for callers that hold Qt's pictures.
#ifdef QT_GUI_LIB
#include "export/sized_files_qt.h"
#endif
