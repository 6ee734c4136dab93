#pragma once
// One row per symbology: its name on the command line, its name for people,
// and what its standard asks of a printed symbol. A scanner reads a symbol
// that falls short of these figures only by luck, so the front ends hold
// every drawing against them and say what falls short.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/drawing.h"
#include "core/symbol.h"

namespace tarvel {

// The least a standard allows, in modules (the narrow element's width), so
// that the figures hold at any size. Absolute lengths apply only where the
// module's physical width is known.
struct StandardMinimums {
    int quietZoneLeft = 0, quietZoneRight = 0;  // modules
    // The shortest bar, in hundredths of a module; 0 where the standard
    // sets no height in modules.
    int barHeightCentimodules = 0;
    // The shortest bar as a share of the symbol's length without its quiet
    // zones, in percent, and as an absolute height in micrometres; the
    // greater one applies. 0 where the standard sets none.
    int barHeightPercentOfLength = 0;
    int barHeightMicrometres = 0;
    // The module widths the standard allows, in micrometres; 0 where it
    // leaves the width to the application.
    int minModuleMicrometres = 0, maxModuleMicrometres = 0;
};

struct SymbologyInfo {
    Symbology symbology;
    std::string_view commandLineName;  // "ean13"
    std::string_view name;             // "EAN-13"
    StandardMinimums minimums;
};

// Every symbology, in the order of the Symbology enum.
std::span<const SymbologyInfo> symbologyTable();
const SymbologyInfo& symbologyInfo(Symbology symbology);
// The symbology of a command-line name, compared without regard to case.
std::optional<Symbology> symbologyByCommandLineName(std::string_view name);

// The quiet zone setting, in pixels, that gives the request's drawing at
// least the standard's quiet zone on both sides. White the drawing adds of
// its own (the room for EAN-13's leading digit) counts towards it.
int standardQuietZone(const DrawRequest& request);

enum class ShortfallKind { QuietZone, BarHeight, ModuleWidth, Ratio };

struct Shortfall {
    ShortfallKind kind;
    // German, UTF-8: "Ruhezone 1 Pixel: EAN-13 braucht links 11 und rechts
    // 7 Module (also mindestens 2 Pixel)".
    std::string message;
};

// Kinds of shortfall as bits of a set.
constexpr unsigned shortfallBit(ShortfallKind kind) { return 1u << static_cast<unsigned>(kind); }
inline constexpr unsigned kEveryShortfallKind = ~0u;

// What the drawn symbol lacks against its standard's minimums. The symbol
// must have been drawn from `request`. `moduleMicrometres` is the module's
// printed width where it is known (printing, saving at a resolution); the
// absolute figures are checked only then. Only the kinds in `described`
// get their message, the others an empty one: a batch names each kind once
// and need not word it again for every line.
std::vector<Shortfall> shortfalls(const DrawRequest& request, const Symbol& symbol,
                                  std::optional<int> moduleMicrometres = std::nullopt,
                                  unsigned described = kEveryShortfallKind);

}  // namespace tarvel
