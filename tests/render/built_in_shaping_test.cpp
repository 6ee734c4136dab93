// The built-in shaping table (render/built_in_shaping.*) against HarfBuzz
// itself, linked here: every printable Latin-1 character alone and every
// pair of them, in both scripts, shaped by HarfBuzz from the built-in face's
// bytes at a pixel size as the painter shapes (scale in 1/64 pixel, the
// pixel size as ppem, script and direction set, the language guessed), must
// come out as the table says: the same glyphs, and the pair's changes to
// both advances and to the second glyph's offset equal to the table's
// kerning scaled to that size.
//
// HarfBuzz runs here with its own glyph functions, the painter's with
// FreeType's hinted advances; kerning adds to the advances whatever they
// are, so the changes compare the same.

#include <gtest/gtest.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/drawing.h"
#include "render/built_in_shaping.h"
#include "render/text_raster.h"

using namespace tarvel;

namespace {

// The largest text a file can get: 500 points at the 96 dpi the files'
// text is laid out at (render/paint_picture.cpp rounds points to pixels
// so).
constexpr int kLargestFilePixelSize = (kMaxTextSize * 96 * 2 + 72) / (72 * 2);
// The window draws at the screen's resolution: a 500-point text is 1333
// pixels at 192 dpi.
constexpr int kLargestWindowPixelSize = (kMaxTextSize * 192 * 2 + 72) / (72 * 2);

bool printableLatin1(char32_t u) { return u >= 0x20 && u <= 0xFF && (u < 0x7F || u >= 0xA0) && u != 0xAD; }

std::vector<char32_t> printableCharacters() {
    std::vector<char32_t> all;
    for (char32_t c = 0; c < 0x100; ++c)
        if (printableLatin1(c)) all.push_back(c);
    return all;
}

struct ScriptCase {
    ShapingScript script;
    hb_script_t harfBuzzScript;
    const char* name;
};
constexpr std::array<ScriptCase, 2> kScripts = {{
    {ShapingScript::Latin, HB_SCRIPT_LATIN, "Latin"},
    {ShapingScript::Common, HB_SCRIPT_COMMON, "Common"},
}};

// HarfBuzz's view of the built-in face, shared by the threads.
class BuiltInShapingFace {
public:
    BuiltInShapingFace() {
        const std::span<const unsigned char> bytes = builtInFace();
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                         nullptr);
        face_ = hb_face_create(blob, 0);
        hb_blob_destroy(blob);
        hb_face_make_immutable(face_);
    }
    ~BuiltInShapingFace() { hb_face_destroy(face_); }
    BuiltInShapingFace(const BuiltInShapingFace&) = delete;
    BuiltInShapingFace& operator=(const BuiltInShapingFace&) = delete;
    hb_face_t* face() const { return face_; }

private:
    hb_face_t* face_;
};

struct Glyph {
    unsigned index;
    hb_position_t advance, x, y;
};

// One thread's HarfBuzz font at one pixel size after another.
class Shaper {
public:
    explicit Shaper(hb_face_t* face) : font_(hb_font_create(face)), buffer_(hb_buffer_create()) {}
    ~Shaper() {
        hb_buffer_destroy(buffer_);
        hb_font_destroy(font_);
    }
    Shaper(const Shaper&) = delete;
    Shaper& operator=(const Shaper&) = delete;

    void setPixelSize(int pixelSize) {
        hb_font_set_scale(font_, pixelSize * 64, pixelSize * 64);
        hb_font_set_ppem(font_, static_cast<unsigned>(pixelSize), static_cast<unsigned>(pixelSize));
    }

    std::vector<Glyph> shape(const std::u32string& text, hb_script_t script) {
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_utf32(buffer_, reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()),
                            0, static_cast<int>(text.size()));
        hb_buffer_set_script(buffer_, script);
        hb_buffer_set_direction(buffer_, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(font_, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
        std::vector<Glyph> out;
        for (unsigned i = 0; i < count; ++i)
            out.push_back({infos[i].codepoint, positions[i].x_advance, positions[i].x_offset, positions[i].y_offset});
        return out;
    }

    hb_position_t advance(unsigned glyph) const { return hb_font_get_glyph_h_advance(font_, glyph); }

private:
    hb_font_t* font_;
    hb_buffer_t* buffer_;
};

std::string named(char32_t c) { return "U+" + std::to_string(static_cast<unsigned>(c)); }

// What differs between HarfBuzz and the table for the pairs given at one
// size in one script; empty when nothing does.
std::vector<std::string> differences(Shaper& shaper, int pixelSize, const ScriptCase& s,
                                     const std::vector<std::pair<char32_t, char32_t>>& pairs) {
    std::vector<std::string> found;
    const std::string where = std::string(s.name) + " " + std::to_string(pixelSize) + " px: ";
    std::array<hb_position_t, 256> alone{};
    for (char32_t c : printableCharacters()) {
        const BuiltInChar table = builtInChar(s.script, c);
        const std::vector<Glyph> shaped = shaper.shape(std::u32string(1, c), s.harfBuzzScript);
        if (!table.simple || shaped.size() != 1 || shaped[0].index != table.glyph || shaped[0].x != 0 ||
            shaped[0].y != 0 || shaped[0].advance != shaper.advance(table.glyph)) {
            found.push_back(where + named(c) + " alone is not the table's glyph " + std::to_string(table.glyph));
            continue;
        }
        alone[c] = shaped[0].advance;
    }
    for (const auto& [a, b] : pairs) {
        const std::optional<PairAdjustment> table = builtInPairAdjustment(s.script, a, b, pixelSize);
        const std::vector<Glyph> shaped = shaper.shape(std::u32string{a, b}, s.harfBuzzScript);
        const std::string pair = where + named(a) + " " + named(b);
        if (!table) {
            found.push_back(pair + ": not in the table");
            continue;
        }
        if (shaped.size() != 2 || shaped[0].index != builtInChar(s.script, a).glyph ||
            shaped[1].index != builtInChar(s.script, b).glyph || shaped[0].x != 0 || shaped[0].y != 0 ||
            shaped[1].y != 0) {
            found.push_back(pair + ": HarfBuzz gives other glyphs or moves the first");
            continue;
        }
        const PairAdjustment harfBuzz{shaped[0].advance - alone[a], shaped[1].advance - alone[b], shaped[1].x};
        if (harfBuzz.first != table->first || harfBuzz.second != table->second ||
            harfBuzz.secondOffset != table->secondOffset)
            found.push_back(pair + ": HarfBuzz " + std::to_string(harfBuzz.first) + "/" +
                            std::to_string(harfBuzz.second) + "/" + std::to_string(harfBuzz.secondOffset) +
                            ", the table " + std::to_string(table->first) + "/" + std::to_string(table->second) + "/" +
                            std::to_string(table->secondOffset));
    }
    return found;
}

// The pixel sizes shaped on as many threads as the machine has, each
// thread with its own font; the differences of all, sorted.
std::vector<std::string> differencesAtSizes(const std::vector<int>& sizes,
                                            const std::vector<std::pair<char32_t, char32_t>>& pairs) {
    const BuiltInShapingFace face;
    std::mutex mutex;
    std::vector<std::string> all;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            Shaper shaper(face.face());
            for (std::size_t i = t; i < sizes.size(); i += threads) {
                shaper.setPixelSize(sizes[i]);
                for (const ScriptCase& s : kScripts) {
                    std::vector<std::string> found = differences(shaper, sizes[i], s, pairs);
                    const std::lock_guard<std::mutex> lock(mutex);
                    all.insert(all.end(), found.begin(), found.end());
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    std::sort(all.begin(), all.end());
    return all;
}

std::string firstOf(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < 20; ++i) out += lines[i] + "\n";
    return out;
}

std::vector<std::pair<char32_t, char32_t>> everyPair() {
    std::vector<std::pair<char32_t, char32_t>> pairs;
    for (char32_t a : printableCharacters())
        for (char32_t b : printableCharacters()) pairs.emplace_back(a, b);
    return pairs;
}

// The pairs HarfBuzz kerns at the face's own scale, one unit per font unit,
// in either script: found here, not taken from the table.
std::vector<std::pair<char32_t, char32_t>> kernedPairs() {
    const BuiltInShapingFace face;
    Shaper shaper(face.face());
    std::vector<std::pair<char32_t, char32_t>> kerned;
    for (const ScriptCase& s : kScripts) {
        for (const auto& [a, b] : everyPair()) {
            const std::vector<Glyph> both = shaper.shape(std::u32string{a, b}, s.harfBuzzScript);
            const std::vector<Glyph> first = shaper.shape(std::u32string(1, a), s.harfBuzzScript);
            const std::vector<Glyph> second = shaper.shape(std::u32string(1, b), s.harfBuzzScript);
            if (both.size() != 2 || first.size() != 1 || second.size() != 1 || both[0].advance != first[0].advance ||
                both[1].advance != second[0].advance || both[1].x != 0)
                kerned.emplace_back(a, b);
        }
    }
    std::sort(kerned.begin(), kerned.end());
    kerned.erase(std::unique(kerned.begin(), kerned.end()), kerned.end());
    return kerned;
}

}  // namespace

TEST(BuiltInShaping, MadeAtTheFacesUnitsPerEm) {
    const BuiltInShapingFace face;
    EXPECT_EQ(builtInShapingUnitsPerEm(), hb_face_get_upem(face.face()));
}

// Every pair at the sizes where hinting and device corrections of small
// text would show (each up to 72 pixels), then at every seventh size up to
// the largest a file's text can have, and that one.
TEST(BuiltInShaping, EveryPairPlacesAsHarfBuzzShapesIt) {
    std::vector<int> sizes;
    for (int size = 1; size <= 72; ++size) sizes.push_back(size);
    for (int size = 79; size < kLargestFilePixelSize; size += 7) sizes.push_back(size);
    sizes.push_back(kLargestFilePixelSize);
    const std::vector<std::string> found = differencesAtSizes(sizes, everyPair());
    EXPECT_TRUE(found.empty()) << found.size() << " differences, the first:\n" << firstOf(found);
}

// The pairs that kern, where HarfBuzz's rounding of the scaled kerning
// shows, at every size a text can have in a file or in the window.
TEST(BuiltInShaping, KernedPairsPlaceAsHarfBuzzShapesThemAtEverySize) {
    const std::vector<std::pair<char32_t, char32_t>> kerned = kernedPairs();
    ASSERT_FALSE(kerned.empty()) << "the face kerns no pair";
    EXPECT_TRUE(std::find(kerned.begin(), kerned.end(), std::pair{U'A', U'V'}) != kerned.end());
    std::vector<int> sizes;
    for (int size = 1; size <= kLargestWindowPixelSize; ++size) sizes.push_back(size);
    const std::vector<std::string> found = differencesAtSizes(sizes, kerned);
    EXPECT_TRUE(found.empty()) << found.size() << " differences, the first:\n" << firstOf(found);
}
