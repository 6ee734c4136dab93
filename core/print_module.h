#pragma once
// How wide a module is on paper. A printer can only place whole dots, so a
// module width asked for in millimetres becomes a whole number of dots; the
// symbol is then printed with every module exactly that many dots wide, and
// the user is told what the rounding gives. All in integers: micrometres in,
// dots and micrometres out.
//
// Plain C++20, no Qt: the command line's and the library's option reader
// (core/drawing_options.h) rounds with it as printing does.

#include <string>

namespace tarvel {

// Module widths offered for printing, in micrometres.
inline constexpr int kMinModuleMicrometres = 50;
inline constexpr int kMaxModuleMicrometres = 5000;
// The module width offered until the user chooses another: a common size
// for labels scanned by hand.
inline constexpr int kDefaultModuleMicrometres = 330;
// More dots per module than any printer needs; keeps the page size in ints.
inline constexpr int kMaxDotsPerModule = 256;

struct PrintModule {
    int requestedMicrometres = 0;
    int dpi = 0;
    int dots = 0;                // dots per module: the nearest whole number, at least 1
    int printedMicrometres = 0;  // what those dots measure, to the nearest micrometre
};

// `dpi` must be positive; `micrometres` is clamped to the offered range.
PrintModule printModule(int micrometres, int dpi);

// The nearest whole number of dots a module of `micrometres` takes at
// `dpi`, halves rounded up, before printModule keeps it within 1 and
// kMaxDotsPerModule.
long long exactDotsPerModule(int micrometres, int dpi);

inline constexpr long long kMicrometresPerInch = 25400;

// Nearest integer of a non-negative quotient, halves rounded up.
long long roundedQuotient(long long numerator, long long denominator);

// "0,33 mm", "0,339 mm", "1 mm" (UTF-8): German decimal comma, no trailing
// zeros beyond the hundredths.
std::string millimetresUtf8(int micrometres);

}  // namespace tarvel
