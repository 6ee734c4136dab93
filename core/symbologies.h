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
#include "core/library_export.h"
#include "core/symbol.h"

namespace tarvel {

// The least a standard allows, in modules (the narrow element's width), so
// that the figures hold at any size. Absolute lengths apply only where the
// module's physical width is known.
struct StandardMinimums {
    // Modules; top and bottom only for matrix symbols, whose quiet zone
    // surrounds them.
    int quietZoneLeft = 0, quietZoneRight = 0, quietZoneTop = 0, quietZoneBottom = 0;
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

// A row of bars, or a grid of square modules.
enum class SymbolShape { Linear, Matrix };

// The settings a symbology's drawing reads besides the data, the factor and
// the quiet zone, as bits of SymbologyInfo::reads.
enum class Reads : unsigned {
    BarHeight = 1u << 0,
    Ratio = 1u << 1,            // wide elements of 2 or 3 modules
    TextLine = 1u << 2,         // the text line under the bars and its size
    EanDigits = 1u << 3,        // EAN's and UPC's digits, in sizes of their own
    AddOn = 1u << 4,            // an EAN-2 or EAN-5 add-on
    ErrorCorrection = 1u << 5,  // a level of error correction
    QrVersion = 1u << 6,        // a fixed QR Code version instead of the smallest
    Bytes = 1u << 7,            // binary data given as hexadecimal digits
    MatrixSize = 1u << 8,       // a fixed Data Matrix size instead of the smallest
    Shape = 1u << 9,            // square or rectangular
    DigitalLink = 1u << 10,     // the domain of a GS1 Digital Link address
};
constexpr unsigned operator|(Reads a, Reads b) { return static_cast<unsigned>(a) | static_cast<unsigned>(b); }
constexpr unsigned operator|(unsigned a, Reads b) { return a | static_cast<unsigned>(b); }

// Completes and checks the request's data in the symbology's order, noting
// every step in the outcome, and draws the symbol; refuses by throwing
// InputRejected or ConvertError (core/errors.h).
using DrawFunction = Symbol (*)(const DrawRequest& request, DrawOutcome& out);

// One row per symbology: everything that lists the symbologies or tells
// them apart (the drawing's dispatch, the settings a front end offers, the
// window's menu, the command line's names, the self-check's reader, the
// standard's minimums) reads it here.
struct SymbologyInfo {
    Symbology symbology;
    std::string_view commandLineName;  // "ean13"
    std::string_view caption;          // in the window: "EAN 13"
    std::string_view name;             // in messages: "EAN-13"
    // The reader's name of the format, as zxing-cpp's BarcodeFormatFromString
    // takes it: "EAN-13".
    std::string_view decoderFormat;
    SymbolShape shape;
    unsigned reads;  // Reads bits
    // The window's "Barcode" menu lists the rows with a group, in the
    // table's order, a separator between groups; 0 for none (the Code 128
    // subsets, chosen by their hidden radio buttons alone).
    int menuGroup;
    StandardMinimums minimums;
    DrawFunction draw;
    // White the drawing adds beside the bars of its own, in modules, which
    // counts towards the quiet zones: EAN-13's room for its leading digit
    // (only with the digits), UPC's room for its outside digits.
    int ownWhiteModules = 0;
    bool ownWhiteOnlyWithDigits = false;
    // What the symbol carries is what the user wants to see of it, not the
    // data as typed: a GS1 Digital Link's address, built from the element
    // string.
    bool showsCarriedText = false;
    // A digit stands in the room right of the bars (UPC's check digit), so
    // that room is never narrowed to the standard's right quiet zone.
    bool digitRightOfBars = false;

    bool readsSetting(Reads setting) const { return (reads & static_cast<unsigned>(setting)) != 0; }
    bool isMatrix() const { return shape == SymbolShape::Matrix; }
};

// Every symbology, in the order of the Symbology enum.
TARVEL_CORE_API std::span<const SymbologyInfo> symbologyTable();
// The row of a symbology; a value outside the enum (cast from a number) is
// refused with InputRejected.
TARVEL_CORE_API const SymbologyInfo& symbologyInfo(Symbology symbology);
// The symbology of a command-line name, compared without regard to case.
TARVEL_CORE_API std::optional<Symbology> symbologyByCommandLineName(std::string_view name);
// "code39, i25, …": every command-line name, in the table's order.
TARVEL_CORE_API std::string commandLineNames();
// "EAN-13, UPC-A und ISBN": the names of the symbologies that read `setting`.
TARVEL_CORE_API std::string namesReading(Reads setting);

// The one quiet zone setting, in pixels, for both sides alike, that gives
// the request's drawing at least the standard's quiet zone on every side.
// White the drawing adds of its own (the room for EAN-13's leading digit)
// counts towards it.
TARVEL_CORE_API int standardQuietZone(const DrawRequest& request);

// The quiet zone settings, in pixels, that give the request's drawing the
// standard's quiet zone on each side (EAN-13: 11 modules left, 7 right;
// after an add-on 5). White the drawing adds of its own (the room for
// EAN-13's leading digit) counts towards them. `right` is all the white
// right of the bars (DrawRequest::quietZoneRight); a matrix symbol has the
// one setting on all four sides.
struct QuietZoneSettings {
    int left = 0, right = 0;
};
TARVEL_CORE_API QuietZoneSettings standardQuietZones(const DrawRequest& request);

// Sets the request's quiet zones to the standard's.
TARVEL_CORE_API void useStandardQuietZones(DrawRequest& request);

// What the standard calls the nominal size of EAN and UPC (GS1 General
// Specifications, Symbol Specification Table 1: the module of 0.33 mm, the
// symbol at 100 % magnification): the module width and the bar height, in modules, at
// which the data bars are at least as long as the standard's (EAN-13:
// 69.24 modules, 22.85 mm at 0.33 mm). The drawing's bar height is the
// guards' height, which takes the digits' band too: the data bars end
// kEANDataBarShortening modules above the guards' bottom.
inline constexpr int kNominalEanModuleMicrometres = 330;
struct NominalSize {
    int moduleMicrometres = 0;
    int barHeightModules = 0;
};
// Nothing for a symbology whose standard sets no nominal size.
TARVEL_CORE_API std::optional<NominalSize> nominalSize(Symbology symbology);

// The names of the symbologies with a nominal size: "EAN-13, EAN-8, …".
TARVEL_CORE_API std::string namesWithNominalSize();

// Sets the request to the nominal size's bar height and the standard's
// quiet zones, at one pixel per module (the drawing of a size on paper,
// whose module width the caller sets to the nominal one, rounded to whole
// dots). The request's symbology must have a nominal size.
TARVEL_CORE_API void useNominalSize(DrawRequest& request);

enum class ShortfallKind { QuietZone, BarHeight, ModuleWidth, Ratio };

struct Shortfall {
    ShortfallKind kind;
    // German, UTF-8: "Ruhezone 1 Pixel: EAN-13 braucht links 11 und rechts
    // 7 Module (also mindestens 2 Pixel)"; at a module width on paper the
    // figures are modules: "kürzeste Balken 37 Module: EAN-13 braucht
    // mindestens 69,24 Module".
    std::string message;
};

// Kinds of shortfall as bits of a set.
constexpr unsigned shortfallBit(ShortfallKind kind) { return 1u << static_cast<unsigned>(kind); }
inline constexpr unsigned kEveryShortfallKind = ~0u;

// What the drawn symbol lacks against its standard's minimums. The symbol
// must have been drawn from `request`. `moduleMicrometres` is the module's
// printed width where it is known (printing, saving at a resolution); the
// absolute figures are checked only then, and a drawing at one pixel a
// module has its figures named in modules, as the user gave them. Only the kinds in `described`
// get their message, the others an empty one: a batch names each kind once
// and need not word it again for every line.
TARVEL_CORE_API std::vector<Shortfall> shortfalls(const DrawRequest& request, const Symbol& symbol,
                                                  std::optional<int> moduleMicrometres = std::nullopt,
                                                  unsigned described = kEveryShortfallKind);

}  // namespace tarvel
