#pragma once
// A file or a printout is drawn anew from the drawing on show, never from
// the fields, so that the picture on show and the export stay as they are:
// at one pixel per module for a size on paper, and with the quiet zone the
// symbology's standard asks for where the user chose it.

#include <optional>

#include <QImage>
#include <QString>

#include "app/module_width_dialog.h"
#include "core/drawing.h"

namespace tarvel {

struct OutputDrawing {
    DrawRequest request;
    DrawOutcome outcome;
};

// `request` with the standard's quiet zone when `standardQuietZone`, or at
// the standard's nominal size (one pixel per module, its bar height and
// quiet zones) when `nominalSize`, drawn.
OutputDrawing drawForOutput(DrawRequest request, bool standardQuietZone, bool nominalSize = false);

// Printing and saving at a module width draw one pixel per module, so that
// every module becomes the same whole number of dots whatever factor the
// screen shows.
DrawRequest atOnePixelPerModule(DrawRequest request);

// Both symbols a size on paper may be shown for, at one pixel per module.
ModuleSymbols moduleSymbols(const DrawRequest& shown);

// What the self-check says of the picture written: "Lesbar: EAN-13 …" or
// what falls short, at the module's printed width where it is known.
QString outputVerdict(const QImage& picture, const OutputDrawing& written, std::optional<int> moduleMicrometres);

}  // namespace tarvel
