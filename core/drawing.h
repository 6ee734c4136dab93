#pragma once
// The drawing core: one request in (symbology, data text, settings), one
// outcome out. Every rule of a drawing lives behind this call, once: the
// order in which each symbology completes and checks its data, which step
// of the completion is kept when a later step refuses, the checks of every
// setting, and the limits of the picture. The window, the command line, the
// tests, the benchmarks and the fuzz targets all draw through it.
//
// Plain C++20, no Qt.

#include <optional>
#include <string>
#include <vector>

#include "core/library_export.h"
#include "core/symbol.h"
#include "core/text.h"

namespace tarvel {

enum class Symbology {
    Code39,
    Interleaved2of5,
    EAN13,
    EAN8,
    Code128A,
    Code128B,
    Code128C,
    Code128GS1,   // Start B followed by FNC1
    Code128Auto,  // the shortest Code 128 of any Latin-1 text
    GS1_128,      // application identifiers in parentheses, checked
    UPCA,
    UPCE,
    ISBN,  // the EAN-13 of an ISBN, the ISBN above it
    ITF14,
    QRCode,
    GS1QRCode,  // FNC1 in first position, an element string as GS1-128 takes it
    DataMatrix,
    GS1DataMatrix,  // FNC1 first and as separator, an element string as GS1-128 takes it
    DigitalLink,    // a QR Code holding the GS1 Digital Link address of an element string
    IfaPpn,         // the pharmacy code in its IFA form, a Data Matrix of the format 06 envelope
};

// The shapes a Data Matrix may take.
enum class MatrixShape {
    Square,
    Rectangle,  // the rectangles of ISO/IEC 16022
    Dmre,       // and those ISO/IEC 21471 adds
};

// Ranges of the settings. A request outside them is refused with a message
// that names the setting and its range. EAN's digit tables fix the linear
// symbols' factor to 1..3; a matrix symbol's module may be any size.
inline constexpr int kMinFactor = 1, kMaxFactor = 3;
inline constexpr int kMaxMatrixFactor = 100;
inline constexpr int kMinQuietZone = 0, kMaxQuietZone = 999;
inline constexpr int kMinTextSize = 0, kMaxTextSize = 500;
inline constexpr int kMinBarHeight = 0, kMaxBarHeight = 32767;

// A picture is refused when a side exceeds kMaxPictureSide or its area
// exceeds kMaxPictureArea pixels (core/symbol.h); the message says which
// input makes it too large (the data's length, the bar height, the text size
// or the quiet zone).

struct DrawRequest {
    Symbology symbology = Symbology::Code39;
    Text data;                 // the data field's text, as typed
    // The bar height as the bar-height field holds it; read as an integer
    // (strToInt's rules and message) at the step where the drawing needs
    // it, so that completion steps before it stay done when it is no
    // integer. Front ends that hold a number pass its decimal text.
    Text barHeight = U"50";
    int factor = 1;            // module width in pixels
    int quietZone = 1;         // white margin left and right, in pixels
    // All the white right of the bars, in pixels, any room for digits
    // there included, when it is set apart from the left margin (the
    // standard's quiet zones, which differ by side for EAN and UPC).
    std::optional<int> quietZoneRight;
    int textSize = 8;          // point size of the text line, 0 for none
    bool ratio12 = false;      // wide elements of 2 modules instead of 3
    // EAN only: the human-readable digits (and, for EAN-13, the room for the
    // leading digit left of the symbol).
    bool eanDigits = true;
    // EAN-13, UPC-A and ISBN only: the digits of a 2- or 5-digit add-on;
    // empty for none. Any other symbology refuses an add-on.
    Text addOn;
    // QR Code only: the level of error correction, 'L', 'M', 'Q' or 'H'.
    char errorCorrection = 'M';
    // QR Code only: the version (1..40); 0 for the smallest that holds the data.
    int symbolVersion = 0;
    // The symbologies that read bytes: `data` holds hexadecimal digits
    // (spaces between bytes allowed) that give the bytes to carry.
    bool dataIsHex = false;
    // Data Matrix only: the shape, and a fixed size in modules (rows ×
    // columns); 0 × 0 for the smallest of the shape that holds the data.
    MatrixShape shape = MatrixShape::Square;
    int symbolRows = 0, symbolColumns = 0;
    // GS1 Digital Link only: the scheme and host of the address (the
    // brand's own domain, or GS1's canonical one), and whether they are
    // written in capitals.
    std::string digitalLinkBase = "https://id.gs1.org";
    bool digitalLinkUppercase = false;
};

enum class RefusalKind {
    Error,    // shown in the error box (e.g. a text that is no integer)
    Warning,  // shown in the warning box "Warnung" (input a drawing cannot use)
};

struct Refusal {
    RefusalKind kind;
    std::string message;  // German, UTF-8, without an added full stop
};

// The changes the completion makes to the data text on its own. A front end
// may show them (the description) or refuse a request that would need one
// (the refusal).
enum class DataChangeKind {
    CutToLength,         // digits beyond the check digit's place dropped
    CheckDigitReplaced,  // a typed check digit that was wrong, replaced
    CheckDigitAppended,  // a check digit added to the data digits
    PaddedWithZero,      // a 0 added to an odd count of digits (Code 128 C: at the end)
};

struct DataChange {
    DataChangeKind kind;
    // German, UTF-8, for a status line, naming the digits: "auf 13 Ziffern
    // gekürzt, „45“ gestrichen", "Prüfziffer 0 ersetzt durch 9",
    // "Prüfziffer 9 angehängt", "0 angehängt (gerade Ziffernzahl)".
    std::string description;
    // German, UTF-8, why a front end that takes no silent change refuses the
    // request: "Prüfziffer 0 falsch, richtig wäre 9", "EAN-13 hat 13 Ziffern,
    // hier sind es 15". Empty for CheckDigitAppended, which completes the
    // data as the symbology demands and loses nothing typed.
    std::string refusal;
};

struct DrawOutcome {
    // The data text as the data field must show it afterwards: the
    // completed text after a drawing, and after a refusal the text as far
    // as it was completed before the refusing step.
    Text data;
    std::optional<Symbol> symbol;    // set when the drawing succeeded
    std::optional<Refusal> refusal;  // set when it was refused
    int barHeight = 0;               // the bar height read (valid with a symbol)
    // Every change the completion made to request.data, in the order made;
    // kept also when a later step refuses. A typed check digit that is right
    // is no change. EAN names the cut before the check digit: first what
    // stood beyond the check digit's place, then a wrong check digit. When
    // the check digit cannot be computed (a non-digit among the data
    // digits), the cut's entry also names the typed check digit it dropped,
    // since none comes back.
    std::vector<DataChange> changes;
    // What a scanner reads from the symbol, when it is not `data`: the
    // EAN-13 of an ISBN, the UPC-E number of a UPC-A number, GS1 element
    // strings without parentheses (U+001D for each separating FNC1), a main
    // number followed by its add-on's digits after a space.
    std::optional<Text> encoded;
    // The exact bytes a matrix symbol carries (after any ECI), as a reader
    // returns them: the text in the character set its ECI names, binary
    // data as given, a GS1 element string with U+001D separators.
    std::optional<std::string> encodedBytes;
    // What the symbol is, for a status line: "QR-Code 3-M, 29 × 29 Module";
    // empty for linear symbols, whose picture says it.
    std::string description;
};

// The settings a symbology's drawing reads besides the factor and the quiet
// zone (core/symbologies.h has them all): only Code 39 and Interleaved 2 of
// 5 have wide elements, and EAN prints its digits in sizes of its own.
TARVEL_CORE_API bool readsRatio(Symbology symbology);
TARVEL_CORE_API bool readsTextSize(Symbology symbology);

// Whether the symbol of a request may carry text: the text line, EAN's and
// UPC's digits, an ISBN's heading, an add-on's digits. Without it the
// drawing is bars alone, which need no fonts.
TARVEL_CORE_API bool mayDrawText(const DrawRequest& request);

// Never throws for bad input: every refusal comes back in the outcome.
// (std::bad_alloc may still escape.)
TARVEL_CORE_API DrawOutcome draw(const DrawRequest& request);

}  // namespace tarvel
