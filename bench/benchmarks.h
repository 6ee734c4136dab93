#pragma once
// The benchmark programs of `make bench`, registered by main().

#include <QImage>

#include "core/drawing.h"

namespace bench {

// One redraw as the window does it: the drawing core, then the painter.
QImage redraw(const tarvel::DrawRequest& request, int dpi);

// The floor of a redraw: plain loops filling a picture and its bars.
void plainLoopPicture(const tarvel::Symbol& symbol);

void registerRedrawBenchmarks();
void registerSelfCheckBenchmarks();
// `smoke`: a run that only proves the benchmarks still work.
void registerExportBenchmarks(bool smoke);
// `self` is this program, started again for each start-up measured.
void registerStartBenchmarks(const char* self, int repetitions);

// The child side of a start-up measurement: `which` is "window", "bare" or "label";
// the microseconds from main() to the first painted picture are written to
// `fd`. Returns the exit code.
int runStartChild(int argc, char** argv, const char* which, int fd);

}  // namespace bench
