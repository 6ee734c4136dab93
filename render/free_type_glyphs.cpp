/*
 * Reads glyphs and line heights out of an FT_Face. The index from glyphIndexOf() goes to
 * renderGlyph(), while lineMetrics() works from the face alone. renderGlyph() overwrites the
 * face's one glyph slot, so two threads must not use a face at once.
 */
#include "render/free_type_glyphs.h"

#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstddef>

namespace tarvel {

unsigned glyphIndexOf(FT_Face face, char32_t c) {
    unsigned index = FT_Get_Char_Index(face, c);
    if (index == 0 && (c == 0xA0 || c == 0x09)) index = FT_Get_Char_Index(face, 0x20);
    return index;
}

GlyphInk renderGlyph(FT_Face face, unsigned index, int pixelSize) {
    GlyphInk ink;
    const FT_Int32 flags = pixelSize > kLargestHintedPixelSize ? FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP
                                                               : FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
    if (FT_Load_Glyph(face, index, flags) != 0) return ink;
    FT_GlyphSlot slot = face->glyph;
    // Set before rendering: a glyph that loads but fails to render keeps its advance and has no
    // runs.
    ink.advance = roundedPixels(slot->advance.x);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return ink;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return ink;
    const auto width = static_cast<int>(bitmap.width);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        const auto black = [bits](int x) { return (bits[x >> 3] >> (7 - (x & 7))) & 1; };
        for (int x = 0; x < width;) {
            if (!black(x)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width && black(x)) ++x;
            // bitmap_top counts upwards from the baseline: with bitmap_top 9, bitmap_left 1 and a
            // first row of bits 00111000, the run is dy -9, dx 3, length 3.
            ink.runs.push_back({static_cast<int>(row) - slot->bitmap_top, slot->bitmap_left + start, x - start});
        }
    }
    return ink;
}

LineMetrics lineMetrics(FT_Face face, int pixelSize) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double up = 0, down = 0;
    bool fromTable = false;
    // Version 0xFFFF marks a missing table; units_per_EM is a divisor below.
    if (os2 && os2->version != 0xFFFFu && face->units_per_EM > 0) {
        constexpr unsigned kUseTypoMetrics = 1u << 7;
        if ((os2->fsSelection & kUseTypoMetrics) && (os2->sTypoAscender != 0 || os2->sTypoDescender != 0)) {
            up = os2->sTypoAscender;
            // The typographic descender is signed, negative below the baseline; usWinDescent is
            // already positive.
            down = -os2->sTypoDescender;
            fromTable = true;
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            up = os2->usWinAscent;
            down = os2->usWinDescent;
            fromTable = true;
        }
    }
    if (!fromTable) return {roundedPixels(face->size->metrics.ascender), roundedPixels(-face->size->metrics.descender)};
    const auto pixels = [&](double units) {
        // 1854 units of 2048 at 11 pixels give 637.3, so 637 in 1/64 pixel, then 10 whole pixels.
        const double fixed = std::floor(units * pixelSize / face->units_per_EM * 64 + 0.5);
        return roundedPixels(static_cast<std::int64_t>(fixed));
    };
    return {pixels(up), pixels(down)};
}

}  // namespace tarvel
