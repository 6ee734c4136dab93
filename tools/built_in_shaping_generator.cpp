// Build-time generator of the built-in face's shaping table
// (render/built_in_shaping.*): HarfBuzz's own view of
// data/fonts/LiberationSans-Regular.ttf for every printable Latin-1
// character alone and every pair of them, in the two scripts the painter
// shapes such texts in (Latin, and Common for a text without a Latin
// letter). With it the painter draws the usual barcode text without loading
// HarfBuzz, whose loading (with the libraries it links) costs tarvel-cli
// more at start than drawing a symbol.
//
//   built_in_shaping_generator <face.ttf> <output.inc>
//
// Shaping runs at a scale of one unit per font unit, so that HarfBuzz gives
// every advance and kerning exactly in font units. For each character: does
// it come out as one glyph, its own, at its own advance and unmoved
// (simple), and which glyph. For each pair of simple characters: what
// shaping the two together changes against each alone, as one of the two
// ways HarfBuzz kerns:
//   - a GPOS pair adjustment of the first glyph's advance alone (the
//     font's Latin kerning), or
//   - the old 'kern' table (used where GPOS has no kerning for the script,
//     as for Common), whose kerning HarfBuzz scales first and then splits:
//     kern1 = kern >> 1 to the first advance, kern2 = kern - kern1 to the
//     second advance and to the second glyph's offset.
// A pair that is neither (a ligature, a glyph moved otherwise) is written
// as shaped: the painter has HarfBuzz shape texts holding it. Which of the
// two a pair is comes out of a second shaping at twice the scale, where the
// two differ for every kerning but zero.
//
// The generator stops with a message when the face gives its Latin or
// Common script more than the default language system: the table holds one
// shaping per script, whatever language the user's locale names.
#include <hb-ot.h>
#include <hb.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/generated_file.h"

namespace {

// The characters the painter composes from the table, as
// render/text_raster.cpp's printableLatin1(); the soft hyphen is shaped
// with its whole text.
bool printableLatin1(char32_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u >= 0xA0) && u != 0xAD; }

struct Shaped {
    hb_codepoint_t glyph;
    unsigned cluster;
    hb_position_t xAdvance, yAdvance, xOffset, yOffset;
};

class Shaper {
public:
    Shaper(hb_face_t* face, hb_script_t script, int scaleFactor)
        : font_(hb_font_create(face)), buffer_(hb_buffer_create()), script_(script) {
        const int scale = static_cast<int>(hb_face_get_upem(face)) * scaleFactor;
        hb_font_set_scale(font_, scale, scale);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;
    ~Shaper() {
        hb_buffer_destroy(buffer_);
        hb_font_destroy(font_);
    }

    // As the painter shapes: script and direction set, the language guessed.
    std::vector<Shaped> shape(const std::u32string& text) {
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                            0, static_cast<int>(text.size()));
        hb_buffer_set_script(buffer_, script_);
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(font_, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        std::vector<Shaped> out;
        for (unsigned i = 0; i < count; ++i)
            out.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].y_advance,
                           positions[i].x_offset, positions[i].y_offset});
        return out;
    }

    hb_codepoint_t nominalGlyph(char32_t c) const {
        hb_codepoint_t glyph = 0;
        return hb_font_get_nominal_glyph(font_, c, &glyph) ? glyph : 0;
    }
    hb_position_t advance(hb_codepoint_t glyph) const { return hb_font_get_glyph_h_advance(font_, glyph); }

private:
    hb_font_t* font_;
    hb_buffer_t* buffer_;
    hb_script_t script_;
};

struct CharShaping {
    bool simple = false;
    hb_codepoint_t glyph = 0;
    hb_position_t advance = 0;  // font units
};

// Alone, the character is its own glyph at its own advance, unmoved.
CharShaping shapeChar(Shaper& shaper, char32_t c) {
    CharShaping out;
    const hb_codepoint_t nominal = shaper.nominalGlyph(c);
    const std::vector<Shaped> shaped = shaper.shape(std::u32string(1, c));
    if (nominal == 0 || shaped.size() != 1) return out;
    const Shaped& g = shaped[0];
    if (g.glyph != nominal || g.xOffset != 0 || g.yOffset != 0 || g.yAdvance != 0 ||
        g.xAdvance != shaper.advance(nominal))
        return out;
    out = {true, nominal, g.xAdvance};
    return out;
}

enum class PairKind { Unkerned, FirstAdvance, SplitAcrossBoth, Shaped };

struct PairShaping {
    PairKind kind = PairKind::Shaped;
    int kerning = 0;  // font units
};

// What shaping the pair changes against each character alone, at a scale
// of `factor` units per font unit; nullopt when it is more than the two
// advances and the second glyph's horizontal offset.
struct PairChange {
    hb_position_t first, second, secondOffset;
};
std::optional<PairChange> pairChange(Shaper& shaper, int factor, char32_t a, char32_t b, const CharShaping& ca,
                                     const CharShaping& cb) {
    const std::vector<Shaped> shaped = shaper.shape(std::u32string{a, b});
    if (shaped.size() != 2 || shaped[0].glyph != ca.glyph || shaped[1].glyph != cb.glyph || shaped[0].cluster != 0 ||
        shaped[1].cluster != 1 || shaped[0].xOffset != 0 || shaped[0].yOffset != 0 || shaped[1].yOffset != 0 ||
        shaped[0].yAdvance != 0 || shaped[1].yAdvance != 0)
        return std::nullopt;
    return PairChange{shaped[0].xAdvance - ca.advance * factor, shaped[1].xAdvance - cb.advance * factor,
                      shaped[1].xOffset};
}

bool sameChange(const std::optional<PairChange>& c, hb_position_t first, hb_position_t second,
                hb_position_t secondOffset) {
    return c && c->first == first && c->second == second && c->secondOffset == secondOffset;
}

PairShaping shapePair(Shaper& once, Shaper& twice, char32_t a, char32_t b, const CharShaping& ca,
                      const CharShaping& cb) {
    const std::optional<PairChange> inUnits = pairChange(once, 1, a, b, ca, cb);
    if (!inUnits) return {};
    const std::optional<PairChange> doubled = pairChange(twice, 2, a, b, ca, cb);
    if (sameChange(inUnits, 0, 0, 0) && sameChange(doubled, 0, 0, 0)) return {PairKind::Unkerned, 0};
    // A GPOS adjustment: the whole kerning, scaled, on the first advance.
    const int firstOnly = inUnits->first;
    if (sameChange(inUnits, firstOnly, 0, 0) && sameChange(doubled, 2 * firstOnly, 0, 0))
        return {PairKind::FirstAdvance, firstOnly};
    // The 'kern' table: the scaled kerning split between both advances.
    const int kern = inUnits->first + inUnits->second;
    const auto split = [](int scaled, const std::optional<PairChange>& change) {
        const int kern1 = scaled >> 1, kern2 = scaled - kern1;
        return sameChange(change, kern1, kern2, kern2);
    };
    if (split(kern, inUnits) && split(2 * kern, doubled)) return {PairKind::SplitAcrossBoth, kern};
    return {};
}

const char* kindName(PairKind kind) {
    switch (kind) {
    case PairKind::Unkerned: return "Unkerned";
    case PairKind::FirstAdvance: return "FirstAdvance";
    case PairKind::SplitAcrossBoth: return "SplitAcrossBoth";
    case PairKind::Shaped: return "Shaped";
    }
    return "Shaped";
}

// The face's language systems for the script beyond the default one, in
// GSUB and GPOS.
bool hasLanguageSystems(hb_face_t* face, hb_script_t script) {
    hb_tag_t scriptTags[HB_OT_MAX_TAGS_PER_SCRIPT];
    unsigned scriptCount = HB_OT_MAX_TAGS_PER_SCRIPT;
    hb_ot_tags_from_script_and_language(script, HB_LANGUAGE_INVALID, &scriptCount, scriptTags, nullptr, nullptr);
    for (hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        unsigned scriptIndex = 0;
        hb_tag_t chosen = 0;
        if (!hb_ot_layout_table_select_script(face, table, scriptCount, scriptTags, &scriptIndex, &chosen)) continue;
        if (hb_ot_layout_script_get_language_tags(face, table, scriptIndex, 0, nullptr, nullptr) != 0) return true;
    }
    return false;
}

struct Script {
    const char* name;  // in the table's identifiers
    hb_script_t script;
};

std::string tableOf(hb_face_t* face, const Script& script, std::ostream& summary) {
    Shaper once(face, script.script, 1), twice(face, script.script, 2);
    std::vector<CharShaping> chars(256);
    for (char32_t c = 0; c < 256; ++c)
        if (printableLatin1(c)) chars[c] = shapeChar(once, c);
    std::ostringstream out;
    out << "constexpr std::array<BuiltInChar, 256> k" << script.name << "Chars = {{\n";
    for (char32_t c = 0; c < 256; ++c)
        out << "    {" << (chars[c].simple ? "true" : "false") << ", " << chars[c].glyph << "},\n";
    out << "}};\n";
    // Only the pairs of two simple characters that kern or that HarfBuzz
    // must shape: every other pair of simple characters is unkerned.
    std::ostringstream rows;
    int kerned = 0, shaped = 0;
    for (char32_t a = 0; a < 256; ++a) {
        for (char32_t b = 0; b < 256; ++b) {
            if (!chars[a].simple || !chars[b].simple) continue;
            const PairShaping pair = shapePair(once, twice, a, b, chars[a], chars[b]);
            if (pair.kind == PairKind::Unkerned) continue;
            (pair.kind == PairKind::Shaped ? shaped : kerned) += 1;
            rows << "    {" << unsigned{a} << ", " << unsigned{b} << ", PairKind::" << kindName(pair.kind) << ", "
                 << pair.kerning << "},\n";
        }
    }
    out << "constexpr std::array<TablePair, " << kerned + shaped << "> k" << script.name << "Pairs = {{\n"
        << rows.str() << "}};\n";
    summary << script.name << ": " << kerned << " kerned pairs, " << shaped << " shaped by HarfBuzz\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: built_in_shaping_generator <face.ttf> <output.inc>\n";
        return 2;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(argv[1]);
    if (!blob) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face) == 0) {
        std::cerr << argv[1] << ": no font\n";
        return 1;
    }
    const Script scripts[] = {{"Latin", HB_SCRIPT_LATIN}, {"Common", HB_SCRIPT_COMMON}};
    for (const Script& s : scripts) {
        if (hasLanguageSystems(face, s.script)) {
            std::cerr << argv[1] << ": the " << s.name
                      << " script has language systems of its own; the table holds one shaping per script\n";
            return 1;
        }
    }

    std::ostringstream out, summary;
    out << "// Generated by tools/built_in_shaping_generator.cpp from data/fonts/LiberationSans-Regular.ttf\n"
           "// with HarfBuzz "
        << hb_version_string() << ". Do not edit.\n\n";
    out << "constexpr unsigned kTableUnitsPerEm = " << hb_face_get_upem(face) << ";\n\n";
    for (const Script& s : scripts) out << tableOf(face, s, summary) << "\n";
    hb_face_destroy(face);

    if (!tools::writeIfChanged(argv[2], out.str())) return 1;
    std::cout << summary.str();
    return 0;
}
