#pragma once
// The two ways tarvel-cli runs: one drawing from --data, or a batch of
// lines drawn on every core. Both return the process's exit code.

#include "cli/batch/stop_signals.h"  // installStopHandlers(), before either run
#include "cli/command_line.h"

namespace tarvel::cli {

int runSingle(const Invocation& run);
int runBatch(const Invocation& run);

}  // namespace tarvel::cli
