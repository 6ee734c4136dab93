#pragma once
// One label of a sheet: its symbol at a real size and its text lines, fitted
// into the label's rectangle. The module width is the one given, or the
// largest that fits within the range the symbology's standard allows:
//
//  - EAN, UPC and ISBN: 80 % to 200 % of the nominal 0,33 mm (0,264 to
//    0,660 mm: GS1 General Specifications 5.12.3, the symbol specification
//    table for point-of-sale scanning, table 1), the
//    bar height scaled with the module: at 80 % the data bars are 80 % of
//    their nominal 22,85 mm.
//  - The other linear symbologies: their standard's range where it sets one
//    (GS1-128 0,25 to 1,016 mm, ITF-14 0,495 to 1,016 mm), otherwise 0,25 to
//    1 mm. The bars are at least 15 % of the symbol's length and at least
//    the standard's absolute height (Code 128 5 mm, Code 39 6,35 mm, ITF-14
//    32 mm); above that as tall as the label leaves room for, up to half
//    the symbol's length.
//  - Matrix symbols: 0,25 to 1 mm, the largest whole micrometre that fits.
//
// Every symbol has its standard's quiet zones and stands centred in the
// label, 1 mm inside its edges (a printer's and a die-cutter's tolerance);
// the text lines stand centred below it (or above). A module width given in
// dots (`dpi`) is rounded down to whole dots, as a printer rounds.
//
// Plain C++20, no Qt.

#include <optional>
#include <string>
#include <vector>

#include "core/drawing.h"
#include "core/symbol.h"
#include "core/text.h"

namespace tarvel {

// The white kept inside a label's edges, in micrometres.
inline constexpr int kLabelPaddingMicrometres = 1000;

// The text of the labels is set in Helvetica (a PDF's standard font,
// metric-compatible with Liberation Sans and Arial) in the Windows-1252
// encoding (the PDF's WinAnsiEncoding). Its ascent and descent, per em,
// are Liberation Sans's, whose cell the painter fills white behind a text.
inline constexpr double kLabelFontAscent = 1854.0 / 2048.0;
inline constexpr double kLabelFontDescent = 434.0 / 2048.0;

// The text's bytes in Windows-1252, or nothing when a character has no
// place there (or no visible form: a control character).
std::optional<std::string> labelTextBytes(TextView text);

// A byte's advance in the label's font, in thousandths of an em; 0 for the
// bytes Windows-1252 leaves undefined and the control characters.
int labelGlyphWidth(unsigned char code);

// The width of Windows-1252 bytes in ems.
double labelTextEms(const std::string& bytes);

// The text lines: 8 pt, narrowed down to 6 pt where a line is wider than
// the label; the lines are 1,2 em apart.
inline constexpr double kLabelTextPoints = 8, kLabelSmallestTextPoints = 6;
inline constexpr double kLabelLineSpacingEms = 1.2;
// Between the symbol and its text lines, in millimetres.
inline constexpr double kLabelTextGapMillimetres = 0.5;

struct LabelRequest {
    int widthMicrometres = 0, heightMicrometres = 0;
    std::optional<int> moduleMicrometres;  // --module-width; the largest that fits when absent
    std::optional<int> dpi;                // modules in whole dots at this resolution
    std::vector<Text> textLines;           // below the symbol, or above it
    bool textAbove = false;
};

// A line of text placed in the label: Windows-1252 bytes, its left end and
// baseline from the label's top-left corner, all in millimetres.
struct PlacedLine {
    std::string bytes;
    double left = 0, baseline = 0, fontSize = 0, width = 0;
};

struct FittedLabel {
    std::optional<Symbol> symbol;  // drawn at one pixel per module
    DrawRequest request;           // as it was drawn: factor 1, the standard's quiet zones
    double moduleMillimetres = 0;
    // The symbol's top-left corner from the label's, in millimetres.
    double symbolLeft = 0, symbolTop = 0;
    std::vector<PlacedLine> lines;
    std::string refusal;  // German, UTF-8: why the label stays empty

    bool fitted() const { return symbol.has_value() && refusal.empty(); }
};

// Fits the symbol of `drawn` (a request whose data the drawing takes as it
// stands, as drawData() returns it) and the text lines into the label.
// Never throws for bad input: a symbol or a text that does not fit even at
// the smallest size allowed, or a character the font lacks, comes back as
// the refusal.
FittedLabel fitLabel(const DrawRequest& drawn, const LabelRequest& label);

}  // namespace tarvel
