#pragma once
// The two ways tarvel-cli runs: one drawing from --data, or a batch of
// lines drawn on every core. Both return the process's exit code.

#include "cli/command_line.h"

namespace tarvel::cli {

int runSingle(const Invocation& run);
int runBatch(const Invocation& run);

// Ctrl+C, SIGTERM and SIGHUP ask a run to stop after the lines in hand:
// only complete files stand, the run says how far it got and exits with
// 128 + the signal's number.
void installStopHandlers();

}  // namespace tarvel::cli
