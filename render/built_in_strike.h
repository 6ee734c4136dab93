#pragma once
// The built-in face's glyphs at the pixel sizes barcode texts usually have,
// as FreeType renders them for the painter (render/free_type_glyphs.h),
// rendered at build time by tools/built_in_strike_generator.cpp: the black
// runs and advance of each printable Latin-1 character and each size's
// ascent and descent. A start of tarvel-cli that draws one symbol would
// otherwise spend a good part of its time and memory on FreeType: starting
// it, opening the face with its hinting programs and hinting each digit
// through the bytecode interpreter, with the face's tables and FreeType's
// code paged in. With the strike the painter draws such a text without
// FreeType (render/text_raster.cpp).
//
// The sizes (text size in points at 96 dpi, core/drawing.h and
// render/paint_picture.cpp's pointsToPixels, and the dots per module of a
// picture at a module width, export/sized_files.cpp):
//   8, 9, 11, 12, 13, 15, 16  6 to 12 pt; EAN's 8 pt (factor 1) and 12 pt
//                              (factor 2), and the smaller digits of UPC
//                              and ISBN, 3/4 of those
//   23                         17 pt, EAN at factor 3
//   44                         the default 8 pt at the default module width
//                              of 0,33 mm and the window's default 300 dpi
//                              for files (4 dots per module)
// Each size costs 7 to 25 KB: so the strike, about 95 KB, leaves out the
// other print resolutions (22 and 33 pixels at 150 and 203 dpi), which are
// drawn through FreeType.

#include <cstdint>
#include <optional>
#include <span>

namespace tarvel {

// A run of black pixels in a glyph's row: dy rows below the baseline
// (negative above it), from dx pixels right of the pen, `length` pixels.
struct StrikeRun {
    std::int8_t dy, dx;
    std::uint8_t length;
};

struct StrikeGlyph {
    unsigned glyph = 0;  // the face's glyph for the character
    int advance = 0;     // whole pixels
    std::span<const StrikeRun> runs;
};

// One pixel size of the strike.
struct StrikeSize {
    int pixelSize = 0;
    int ascent = 0, descent = 0;  // whole pixels
    unsigned index = 0;           // among the strike's sizes
};

// nullopt for a size the strike does not hold.
std::optional<StrikeSize> builtInStrikeAt(int pixelSize);

// nullopt for a character the strike does not hold (one beyond printable
// Latin-1, the soft hyphen, or one the face lacks).
std::optional<StrikeGlyph> builtInStrikeGlyph(const StrikeSize& size, char32_t c);

// The pixel sizes the strike holds, in ascending order.
std::span<const std::uint8_t> builtInStrikePixelSizes();

}  // namespace tarvel
