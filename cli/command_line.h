#pragma once
// The command line of tarvel-cli: the window's drawing settings as options,
// the formats to write, and either one data text or a batch file. Every
// value is checked here, before anything is drawn or written; a wrong one
// is a usage error that names the option and what it accepts.

#include <optional>
#include <string>
#include <vector>

#include "cli/batch_input.h"
#include "cli/output_files.h"
#include "cli/sheet_options.h"
#include "core/drawing.h"

namespace tarvel::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;      // data refused or a file not written
inline constexpr int kExitUsage = 2;        // the command line itself is wrong

struct Invocation {
    DrawRequest request;        // symbology and settings; data in single mode
    // The quiet zone of each symbol is its standard's (request.quietZone
    // is then set per symbol).
    bool standardQuietZone = false;
    std::string outDirectory = ".";  // UTF-8, as given
    std::vector<FileFormat> formats;
    bool toStdout = false;
    std::optional<std::string> batchFile;  // "-" for standard input
    int column = 0;                    // CSV column counted from 1, 0 for the whole line
    char32_t separator = U',';
    bool separatorGiven = false;  // otherwise found from the first record
    TextEncoding encoding = TextEncoding::Detect;
    bool trim = false;  // spaces around a batch's field are dropped
    std::optional<NameTemplate> name;
    bool header = false;     // the batch's first line is a heading
    // Apply the window's completion (cut, replace a check digit, pad) and
    // note each change, instead of refusing data it would change.
    bool complete = false;
    // Read every symbol back, as drawn, before it is written.
    bool verify = false;
    // --threads: the batch's workers; 0 for one per processor.
    int threads = 0;
    // --module-width and --dpi: the files at that module width on paper;
    // the request's factor is then 1.
    std::optional<PrintModule> module;
    // --sheet: the PDF of labels at outDirectory, which then names the file.
    std::optional<SheetRun> sheet;
};

// How the batch input of a run is read.
BatchFormat batchFormat(const Invocation& run);

// What the command line asks for: a run, or a text to print and an exit
// code (help, version, usage error).
struct Parsed {
    std::optional<Invocation> invocation;
    // UTF-8; help and version go to standard output, errors to standard
    // error.
    std::string message;
    int exitCode = kExitOk;
};

// The arguments as the program got them (the first is its name, as the
// help shows it), bytes meant as UTF-8. A --data, --data-hex or --name
// whose bytes are no UTF-8 is refused; other values are read with each
// ill-formed sequence as U+FFFD.
Parsed parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace tarvel::cli
