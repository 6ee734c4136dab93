#pragma once
// One data text drawn under the rules of a tarvel-cli run, the same for a
// single symbol and for each line of a batch. By default a drawing that
// would change the data beyond completing it (a wrong check digit, digits
// cut off, a 0 padded) is refused; with --complete the window's rules
// apply and every such change is noted.

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/drawing.h"
#include "core/symbologies.h"
#include "core/text.h"
#include "render/picture.h"

namespace tarvel::cli {

// Texts in UTF-8.
struct LineDrawing {
    DrawOutcome outcome;
    // The text printed for the line: the completed data, or what the symbol
    // carries where that is what the user wants to see (a GS1 Digital
    // Link's address).
    std::string completed;
    MonoPicture picture;                // painted for --verify; the files are made from it
    std::string refusal;                // set when refused
    std::vector<std::string> notes;     // the changes --complete made
    std::vector<Shortfall> shortfalls;  // what the symbol lacks against its standard
};

// `described`: the kinds of shortfall to word (see shortfalls()).
LineDrawing drawLine(const Invocation& run, const Text& data, unsigned described = kEveryShortfallKind);

}  // namespace tarvel::cli
