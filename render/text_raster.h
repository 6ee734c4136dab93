#pragma once
// The text line of a picture, drawn without Qt: the face "Arial" (which
// fonts-liberation2 resolves through fontconfig to the metric-compatible
// Liberation Sans), shaped by HarfBuzz (kerning, ligatures) and rasterised
// by FreeType in black and white with full hinting at whole-pixel advances:
// the pixels Qt paints for the same font with QFont::NoAntialias and
// QFont::PreferFullHinting. A character the face lacks comes from the first
// font fontconfig ranks after it that has one, as in the window.
//
// The font file is looked up and read only when the first text is drawn,
// once per process; each thread that draws keeps its own FreeType faces,
// glyphs and laid-out texts.

#include "core/text.h"
#include "render/picture.h"

namespace tarvel {

inline constexpr char kTextFontFamily[] = "Arial";

// A text's white cell: its advance and the font's ascent and descent, all
// in whole pixels.
struct TextBox {
    int width = 0, ascent = 0, descent = 0;
};

// Throws ConvertError when fontconfig finds no font file, or the file
// cannot be read; std::bad_alloc when memory runs out.
TextBox measureText(int pixelSize, TextView text);

// Paints the text's white cell and its glyphs black with the cell's
// top-left corner at (x, y), clipped to the picture. A pixel size of 0 or
// less, or an empty text, paints nothing. Throws as measureText.
void paintText(MonoPicture& picture, int pixelSize, int x, int y, TextView text);

// How many times this thread has had HarfBuzz shape a text: each new
// character and pair of characters once per size and script, every other
// new text once, a text drawn again never.
unsigned long long textShapings();

// Whether this process has looked up the text font yet (it does so only
// when a text is drawn or measured).
bool textFontLookedUp();

}  // namespace tarvel
