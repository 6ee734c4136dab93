#include "render/built_in_shaping.h"

#include <algorithm>
#include <array>

namespace tarvel {

namespace {

// How HarfBuzz kerns a pair: GPOS (the face's Latin kerning) adds the
// whole scaled kerning to the first advance; the old 'kern' table (the
// face's kerning for Common) splits the scaled kerning, the first half
// (kern >> 1) to the first advance, the rest to the second advance and to
// the second glyph's offset. Shaped: HarfBuzz does more than kern.
enum class PairKind : unsigned char { FirstAdvance, SplitAcrossBoth, Shaped };

// A pair of simple characters that kerns or that HarfBuzz must shape, its
// kerning in font units; every pair of simple characters not listed is
// unkerned. Sorted by the two characters.
struct TablePair {
    unsigned char first, second;
    PairKind kind;
    std::int16_t kerning;
};

// kLatinChars, kLatinPairs, kCommonChars, kCommonPairs, kTableUnitsPerEm.
#include "render/built_in_shaping.inc"

// HarfBuzz's scaling of a font-unit value at a scale (here the pixel size
// in 1/64 pixel), as HarfBuzz 6 does it: a 16.16 multiplier per font unit,
// and the product rounded half upwards. The render tests hold it against
// the library at every pixel size a text can have (BuiltInShaping).
int scaledLikeHarfBuzz(int value, int scale) {
    const std::int64_t multiplier = (std::int64_t{scale} << 16) / kTableUnitsPerEm;
    return static_cast<int>((value * multiplier + 32768) >> 16);
}

template <std::size_t N>
const TablePair* findPair(const std::array<TablePair, N>& pairs, char32_t first, char32_t second) {
    const auto before = [](const TablePair& p, std::pair<char32_t, char32_t> key) {
        return p.first != key.first ? p.first < key.first : p.second < key.second;
    };
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair{first, second}, before);
    return it != pairs.end() && it->first == first && it->second == second ? &*it : nullptr;
}

}  // namespace

BuiltInChar builtInChar(ShapingScript script, char32_t c) {
    if (c > 0xFF) return {};
    return script == ShapingScript::Latin ? kLatinChars[c] : kCommonChars[c];
}

std::optional<PairAdjustment> builtInPairAdjustment(ShapingScript script, char32_t first, char32_t second,
                                                    int pixelSize) {
    if (!builtInChar(script, first).simple || !builtInChar(script, second).simple) return std::nullopt;
    const TablePair* pair = script == ShapingScript::Latin ? findPair(kLatinPairs, first, second)
                                                           : findPair(kCommonPairs, first, second);
    if (!pair) return PairAdjustment{};
    const int kern = scaledLikeHarfBuzz(pair->kerning, pixelSize * 64);
    switch (pair->kind) {
    case PairKind::FirstAdvance: return PairAdjustment{kern, 0, 0};
    case PairKind::SplitAcrossBoth: {
        const int kern1 = kern >> 1, kern2 = kern - kern1;
        return PairAdjustment{kern1, kern2, kern2};
    }
    case PairKind::Shaped: break;
    }
    return std::nullopt;
}

unsigned builtInShapingUnitsPerEm() { return kTableUnitsPerEm; }

}  // namespace tarvel
