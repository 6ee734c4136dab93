#pragma once
// Standard output and error of tarvel-cli's runs: results and messages
// written there, and every failure to write them noted. A write that fails
// (a full disk, a closed pipe) must not pass unnoticed: the results written
// there are part of the run's outcome, and finishOutput() turns such a
// failure into the exit code. Process-wide, safe from any thread.

#include <cstdio>
#include <string>
#include <string_view>

namespace tarvel::cli {

// Writes the bytes; a short write is noted as a failure of the stream.
void writeOut(std::FILE* stream, std::string_view bytes);

// A message on standard error, as one line: whatever the data it quotes
// holds, no control character or line separator reaches it raw.
void say(const std::string& message);

// Hands on what standard output holds; false when it fails.
bool flushStandardOutput();
// The cause (an errno value) of standard output's first failure, 0 while
// it takes every write.
int standardOutputError();
// Says, once in the run, that standard output takes nothing more.
void sayStandardOutputFailure();

// The exit code once standard output has been flushed: a run whose results
// could not be written fails (kExitRefused where it would have succeeded),
// and says so unless said already.
int finishOutput(int exitCode);

}  // namespace tarvel::cli
