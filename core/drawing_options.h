#pragma once
// The drawing options of tarvel-cli and libtarvel, read in one place: the
// command line's option names with their values as typed, in; a checked
// request, the module width on paper and the quiet zone rule, out. Every
// default, every check and every German message of these options lives
// here, so that the command line and the library draw alike.
//
// Plain C++20, no Qt: values are UTF-8 strings.

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/drawing.h"
#include "core/print_module.h"

namespace tarvel {

// The options given, by their names without the dashes ("bar-height"), each
// with its value as typed (UTF-8). An option that is absent takes its
// default (drawingOptionDefault). A flag ("dl-uppercase", "complete") is
// on when given with "", "1" or "true", off when given with "0" or "false"
// (either in any case).
using OptionValues = std::map<std::string, std::string, std::less<>>;

// Every option the reader knows: symbology, data, data-hex, addon,
// bar-height, factor, ec, qr-version, shape, size, dl-base, dl-uppercase,
// module-width, dpi, ratio, quiet-zone, text-size, complete.
std::span<const std::string_view> drawingOptionNames();
bool isDrawingOption(std::string_view name);

// The value an absent option is read with ("code39", "50", …); empty for
// the options without one.
std::string_view drawingOptionDefault(std::string_view name);

// A value as a message quotes it (UTF-8): each character without a visible
// form named by its code ("5<U+0009>"), each ill-formed byte sequence as
// U+FFFD.
std::string shownValue(std::string_view utf8);

// The resolutions files are drawn at: from a screen's to well beyond a
// label printer's.
inline constexpr int kMinFileDpi = 72, kMaxFileDpi = 2400;

// An option whose value cannot be used, or options that do not go
// together. what(): German, UTF-8, naming the option as the command line
// does: "--bar-height: »x« ist keine ganze Zahl (erlaubt: 0 bis 32767)".
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An option's value as a whole number between min and max, as every
// number option is read: blanks around it, an optional sign, decimal
// digits. Throws OptionError naming "--name".
int integerOptionValue(std::string_view name, std::string_view text, int min, int max);

struct DrawingOptions {
    DrawRequest request;  // symbology and settings; the data once readDataOption has read it
    // Each symbol gets the quiet zone its standard asks for
    // (useStandardQuietZones) instead of request.quietZone.
    bool standardQuietZone = false;
    // --module-width and --dpi, or --size standard: the files at that
    // module width on paper; the request's factor is then 1.
    std::optional<PrintModule> module;
    // Apply the window's completion (cut, replace a check digit, pad)
    // instead of refusing data it would change.
    bool complete = false;
};

// Everything but the data ("data", "data-hex"), in the command line's
// order of checks. Throws OptionError.
DrawingOptions readDrawingOptions(const OptionValues& given);

// "data" or "data-hex" into options.request (data, dataIsHex); neither
// leaves the data empty. Throws OptionError when both are given, or
// "data-hex" for a symbology that reads no bytes.
void readDataOption(const OptionValues& given, DrawingOptions& options);

// One data text drawn under the options' rules: by default a drawing that
// would change the data beyond completing it (a wrong check digit, digits
// cut off, a 0 padded) is refused with the change's reason; with
// `complete` the window's rules apply and every change is noted.
struct DataDrawing {
    DrawOutcome outcome;
    DrawRequest request;  // as drawn: the data, the quiet zones
    // The text the symbol stands for (UTF-8): the completed data, or what
    // the symbol carries where that is what the user wants to see (a GS1
    // Digital Link's address).
    std::string completed;
    std::string refusal;             // German, UTF-8; set when refused
    std::vector<std::string> notes;  // the changes `complete` made (UTF-8)

    bool drawn() const { return outcome.symbol.has_value() && refusal.empty(); }
};
DataDrawing drawData(const DrawingOptions& options);
// The same for a request holding its data: each symbol with its
// standard's quiet zones, or the window's completion applied.
DataDrawing drawData(DrawRequest request, bool standardQuietZone, bool complete);

}  // namespace tarvel
