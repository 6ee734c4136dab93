#pragma once
// The stop signals of tarvel-cli's runs. Ctrl+C, SIGTERM and SIGHUP ask a
// run to stop after the lines in hand: only complete files stand, the run
// says how far it got and exits with 128 + the signal's number. A second
// one while the last flush waits for the disk ends the program at once,
// after the message prepared for that moment (enterFinalFlush).
//
// The handler touches only lock-free atomics, a prepared buffer and a
// pipe, as a signal handler may; everything here is process-wide.

#include <string>

namespace tarvel::cli {

// Installs the handler and opens the wake pipe; once, before a run starts.
void installStopHandlers();

// Whether a stop signal came.
bool stopRequested();
// 128 + the number of the stop signal that came.
int stoppedExitCode();

// The read end of a pipe that becomes readable on a stop signal or at
// wakeWaitingRead(), so that a read waiting for more input returns at
// once; -1 when no pipe could be made.
int wakeDescriptor();
// Makes wakeDescriptor() readable.
void wakeWaitingRead();

// What a second stop signal during the last flush prints (one line, a line
// break is added) before the program ends; the flush begins right after.
// Longer notes are cut to the prepared buffer's size.
void enterFinalFlush(const std::string& note);

}  // namespace tarvel::cli
