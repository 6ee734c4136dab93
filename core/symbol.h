#pragma once
// The symbol model: what an encoder draws, in whole pixels. Every rule of the
// drawing is pixel-exact (quiet zones in pixels, fixed offsets of the EAN
// digits), so geometry is integers throughout and is computed only here and
// in the encoders; the painter just fills what it is given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/library_export.h"
#include "core/text.h"

namespace tarvel {

// A black rectangle over the columns x1..x2-1 and the rows top..bottom-1.
// Most bars start at the picture's top edge; an add-on's bars start below
// its digits, and a bearer bar runs below the bars.
struct Bar {
    int x1, x2, bottom;
    int top = 0;
    bool operator==(const Bar&) const = default;
};

// A text written black on an opaque white cell; (x, y) is the top-left corner
// of the first character cell, pointSize the font size in points.
struct TextItem {
    int x, y, pointSize;
    Text text;
    bool operator==(const TextItem&) const = default;
};

struct Symbol {
    int width = 0, height = 0;
    std::vector<Bar> bars;
    std::vector<TextItem> texts;
};

// Everything an encoder reads besides the data.
struct DrawSettings {
    // The white right of the bars: the quiet zone and the room the drawing
    // keeps there for digits, or all of it as quietZoneRight says.
    long long whiteRight(long long room = 0) const { return quietZoneRight ? *quietZoneRight : quietZone + room; }

    int factor = 1;       // module width in pixels
    int quietZone = 1;    // white margin left (and right) in pixels
    // All the white right of the bars (any room for digits there included)
    // when it is set apart from the left margin: the standard's quiet zones
    // of EAN and UPC differ by side.
    std::optional<int> quietZoneRight;
    int textSize = 8;     // point size of the text line, 0 for none
    int barHeight = 50;   // in pixels
    bool ratio12 = false; // wide elements 2 modules instead of 3
};

// Pictures are limited to what a raster image can safely hold, and to an
// area that still allows every drawing a label printer could use while
// keeping the picture and its five export files far from the memory a
// desktop has.
inline constexpr int kMaxPictureSide = 32767;
inline constexpr long long kMaxPictureArea = 1LL << 26;

// A picture's size, with the parts of it that come from the settings, so
// that a refusal can name the input that makes the picture too large.
struct PictureSize {
    long long width = 0, height = 0;
    long long quietZones = 0;  // of the width: both quiet zones
    long long textLine = 0;    // of the height: the text line under the bars
    // A matrix symbol's side in modules, 0 for a linear one: its height
    // follows from the module size, not from a bar height.
    long long matrixModules = 0;
};

// The picture of the width-pattern symbologies: `modules` modules between
// the quiet zones, the bars, and when there is a text line, TextSize + 7
// pixels for it.
TARVEL_CORE_API PictureSize textLinePicture(long long modules, const DrawSettings& s);

// The picture of a matrix symbol of columns × rows modules, the quiet zone
// on all four sides.
TARVEL_CORE_API PictureSize matrixPicture(long long columns, long long rows, const DrawSettings& s);

// Throws InputRejected unless both sides lie within 1..kMaxPictureSide and
// the area within kMaxPictureArea; the message names what makes the picture
// too large: the data's length when it is too wide, the quiet zone when
// only the quiet zones make it so, the bar height or the text size when it
// is too tall for its width. Callers compute the size in 64 bits before
// anything else, so that no setting can overflow the geometry.
TARVEL_CORE_API void requirePictureSize(const PictureSize& size);

// The text line under the bars, or nothing when TextSize is 0.
TARVEL_CORE_API std::vector<TextItem> textLine(const DrawSettings& s, TextView text);

// Every "3" becomes "2": the wide elements of the ratio 1 : 2.
TARVEL_CORE_API std::string narrowed(std::string_view pattern);

// The drawing cursor with the two ways of painting at it.
class SymbolBuilder {
public:
    // Room for the bars of most symbols at once: a batch draws many.
    SymbolBuilder(int factor, int startX) : factor_(factor), x_(startX) { bars_.reserve(64); }

    // Digits give element widths in modules, bar first; painted as
    // (bar, space) pairs, the last space advancing the cursor too.
    TARVEL_CORE_API void widthPattern(std::string_view pattern, int bottom);

    // One character per module, "1" dark; adjacent dark modules form one bar.
    TARVEL_CORE_API void modulePattern(std::string_view modules, int bottom);

    // Bars over the rows top..bottom-1 instead of from the top edge.
    TARVEL_CORE_API void modulePattern(std::string_view modules, int top, int bottom);

    // A rectangle anywhere (a bearer bar); the cursor does not move.
    TARVEL_CORE_API void rectangle(int x1, int x2, int top, int bottom);

    void advance(int pixels) { x_ += pixels; }
    int x() const { return x_; }

    // The finished symbol; its size was checked by requirePictureSize
    // before painting began.
    TARVEL_CORE_API Symbol build(const PictureSize& size, std::vector<TextItem> texts);

private:
    void bar(int x1, int x2, int bottom, int top = 0);

    int factor_;
    int x_;
    std::vector<Bar> bars_;
};

}  // namespace tarvel
