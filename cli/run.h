#pragma once
// The two ways tarvel-cli runs: one drawing from --data, or a batch of
// lines drawn on every core. Both return the process's exit code.

#include "cli/command_line.h"

namespace tarvel::cli {

int runSingle(const Invocation& run);
int runBatch(const Invocation& run);

// Ctrl+C asks a batch to stop after the lines in hand; set from the signal
// handler, read by the workers.
void installInterruptHandler();

}  // namespace tarvel::cli
