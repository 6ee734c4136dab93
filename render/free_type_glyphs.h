#pragma once
// FreeType's rendering of a glyph and a face's line metrics, as the text
// painter (render/text_raster.*) takes them and as the built-in strike's
// generator (tools/built_in_strike_generator.cpp) wrote them at build time:
// one code for both, so that the strike is FreeType's own rendering.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

namespace tarvel {

// A glyph as FreeType rasterises it in black and white, kept as its black
// runs relative to the pen position on the baseline (y downwards), with its
// advance.
struct GlyphInk {
    struct Run {
        int dy, dx, length;
    };
    std::vector<Run> runs;
    int advance = 0;  // whole pixels
};

// Qt's glyph cache holds glyphs up to this pixel size; larger ones it draws
// as outlines.
inline constexpr int kLargestHintedPixelSize = 64;

// 26.6 fixed point to whole pixels, halves upwards.
inline int roundedPixels(std::int64_t v) { return static_cast<int>((v + 32) >> 6); }

// The glyph of a character in the face, 0 when the face has none. No-break
// space and tab fall back to the space, as Qt's FreeType engine does.
unsigned glyphIndexOf(FT_Face face, char32_t c);

// The glyph at the face's pixel size (FT_Set_Pixel_Sizes done): full
// hinting for a black-and-white target, rendered in black and white, the
// advance hinted and rounded to whole pixels. Above
// kLargestHintedPixelSize Qt draws a glyph as its outline instead,
// unhinted, at its unhinted advance rounded: so do we, through FreeType's
// black-and-white rasteriser, which differs from Qt's on a few pixels of a
// curved edge. A glyph FreeType cannot load or render is empty.
GlyphInk renderGlyph(FT_Face face, unsigned index, int pixelSize);

// The line's ascent and descent in whole pixels.
struct LineMetrics {
    int ascent = 0, descent = 0;
};

// As Qt's font engines take them: from the OS/2 table (its typographic
// values where the font asks for them, else the Windows ones), scaled to
// 1/64 pixel and rounded to whole pixels; FreeType's own at the face's
// size where the table has none.
LineMetrics lineMetrics(FT_Face face, int pixelSize);

}  // namespace tarvel
