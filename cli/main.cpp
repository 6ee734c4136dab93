// tarvel-cli: the window's drawings from the command line. It draws through
// the same core, painter and writers as the window, none of which needs Qt:
// no platform is loaded and no display is needed, whatever the environment
// says.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/run.h"

int main(int argc, char** argv) {
    // The arguments as they are, bytes and all.
    const std::vector<std::string> arguments(argv, argv + argc);
    using namespace tarvel::cli;
    // Read first, to know whether any text will be drawn: without a text
    // line no font is ever asked for, and the font configuration (the
    // largest part of a start) is not read at all.
    const Parsed parsed = parseCommandLine(arguments);
    if (!parsed.invocation) {
        const std::string text = parsed.message + (parsed.message.ends_with('\n') ? "" : "\n");
        std::FILE* stream = parsed.exitCode == kExitOk ? stdout : stderr;
        const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
        return written || parsed.exitCode != kExitOk ? parsed.exitCode : kExitRefused;
    }
    // The painter draws its text in the built-in face: no font
    // configuration is read unless a character lacks in it. The locale
    // stays "C": every message is the program's own German, numbers are
    // read and written the same whatever the user's locale, and reading
    // the locale's files would cost the start a tenth of a millisecond.
    installStopHandlers();
    const int exitCode = parsed.invocation->batchFile ? runBatch(*parsed.invocation) : runSingle(*parsed.invocation);
    // The run leaves at once: its files are complete and closed, its output
    // flushed (a failed flush is in the exit code). The painter's fonts are
    // kept for the whole process and never released, so there is nothing
    // left worth tearing down.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
