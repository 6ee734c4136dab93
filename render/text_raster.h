#pragma once
// The text line of a picture, drawn without Qt: the face built into the
// program (Liberation Sans Regular, the metric-compatible stand-in for
// Arial, from data/fonts/), shaped as HarfBuzz shapes it (kerning,
// ligatures) and rasterised by FreeType in black and white with full
// hinting at whole-pixel advances: the pixels Qt paints for the same face
// with QFont::NoAntialias and QFont::PreferFullHinting (render/fonts.*,
// where the window registers the same bytes with Qt). A character the face
// lacks comes from the first font fontconfig ranks after it that has one,
// as in the window.
//
// A text of printable Latin-1 at one of the usual pixel sizes is drawn from
// the built-in face's strike, its glyphs as FreeType renders them, made at
// build time (render/built_in_strike.h), without FreeType; FreeType is
// started, and the built-in face opened from memory, when a text first
// needs more. A text of printable Latin-1 is placed from the table of
// HarfBuzz's shaping of its characters and pairs made at build time
// (render/built_in_shaping.h), without HarfBuzz; HarfBuzz is loaded
// (render/harfbuzz_functions.h) when a text is not (another character, a
// pair HarfBuzz does more with, a font other than the built-in face).
// fontconfig is loaded and asked only when a text holds a character the
// face lacks, once per process for its ranking and once per such
// character. A library that cannot be loaded is a
// ConvertError. Each thread that draws keeps its own FreeType faces, glyphs
// and laid-out texts.

#include <span>

#include "core/text.h"
#include "render/picture.h"

namespace tarvel {

// The family name inside the built-in face, as fontconfig and Qt read it.
inline constexpr char kBuiltInFaceFamily[] = "Liberation Sans";

// The bytes of the built-in face: data/fonts/LiberationSans-Regular.ttf as
// the build embedded it (data/fonts/embed_font.cmake).
std::span<const unsigned char> builtInFace();

// A text's white cell: its advance and the font's ascent and descent, all
// in whole pixels.
struct TextBox {
    int width = 0, ascent = 0, descent = 0;
};

// Throws ConvertError when a face cannot be opened at the size or a library
// the text needs cannot be loaded; std::bad_alloc when memory runs out.
TextBox measureText(int pixelSize, TextView text);

// Paints the text's white cell and its glyphs black with the cell's
// top-left corner at (x, y), clipped to the picture. A pixel size of 0 or
// less, or an empty text, paints nothing. Throws as measureText.
void paintText(MonoPicture& picture, int pixelSize, int x, int y, TextView text);

// How many times this thread has had HarfBuzz shape a text: each new text
// the built-in shaping table cannot place once, a text drawn again never,
// a text the table places never.
unsigned long long textShapings();

// Whether this process has taken up the built-in face yet, from its strike
// or through FreeType (it does so only when a text is drawn or measured).
bool textFaceOpened();

// How many FreeType faces this process's painters have opened: none for a
// text the strike holds.
unsigned long long textFreeTypeFaces();

// For the tests: whether this thread's painter draws the sizes of the
// strike from it (the default) or through FreeType, as any other size.
void useBuiltInStrike(bool used);

// Whether this process's painter has asked fontconfig anything yet: only a
// character the built-in face lacks makes it.
bool fontconfigAsked();

}  // namespace tarvel
