#pragma once
// HarfBuzz's own view of the built-in face (render/text_raster.h) for the
// characters barcodes print, made at build time: every printable Latin-1
// character alone and every pair of them, in the two scripts the painter
// shapes such a text in, as tools/built_in_shaping_generator.cpp shaped
// them with HarfBuzz. The painter composes a text of such characters from
// this table at any pixel size and loads HarfBuzz only for any other text:
// loading it, with the libraries it links, costs a start of tarvel-cli more
// than drawing a whole symbol.

#include <cstdint>
#include <optional>

namespace tarvel {

// Latin for a text with a Latin letter, Common for one of digits,
// punctuation and spaces alone (Unicode's Scripts.txt).
enum class ShapingScript : unsigned char { Latin, Common };

// A printable Latin-1 character shaped alone: simple when it comes out as
// the face's own glyph for it, at that glyph's advance, unmoved.
struct BuiltInChar {
    bool simple = false;
    std::uint16_t glyph = 0;
};

// Not simple for any other character.
BuiltInChar builtInChar(ShapingScript script, char32_t c);

// What shaping two characters together changes against each alone, in
// 1/64 pixel: the first glyph's advance, the second's advance and the
// second's horizontal offset.
struct PairAdjustment {
    int first = 0, second = 0, secondOffset = 0;
};

// The adjustment of a pair of simple characters at a pixel size, scaled as
// HarfBuzz scales the face's kerning at that size; nullopt when HarfBuzz
// does more with the pair (a ligature, a glyph moved otherwise) or a
// character is not simple.
std::optional<PairAdjustment> builtInPairAdjustment(ShapingScript script, char32_t first, char32_t second,
                                                    int pixelSize);

// The face's units per em the table was made with.
unsigned builtInShapingUnitsPerEm();

}  // namespace tarvel
