#pragma once
// One data text drawn under the rules of a tarvel-cli run, the same for a
// single symbol and for each line of a batch. By default a drawing that
// would change the data beyond completing it (a wrong check digit, digits
// cut off, a 0 padded) is refused; with --complete the window's rules
// apply and every such change is noted.

#include <vector>

#include <QImage>
#include <QString>
#include <QStringList>

#include "cli/command_line.h"
#include "core/drawing.h"
#include "core/symbologies.h"
#include "export/emf.h"

namespace tarvel::cli {

struct LineDrawing {
    DrawOutcome outcome;
    // The text printed for the line: the completed data, or what the symbol
    // carries where that is what the user wants to see (a GS1 Digital
    // Link's address).
    QString completed;
    QImage picture;                     // painted for --verify; the files are made from it
    QString refusal;                    // set when refused
    QStringList notes;                  // the changes --complete made
    std::vector<Shortfall> shortfalls;  // what the symbol lacks against its standard
};

// `described`: the kinds of shortfall to word (see shortfalls()).
LineDrawing drawLine(const Invocation& run, const QString& data, unsigned described = kEveryShortfallKind);

// The metafile's frame is measured on the screen of the offscreen platform
// the command line runs on, as the window on that platform measures it.
MetafileReference screenReference();

}  // namespace tarvel::cli
