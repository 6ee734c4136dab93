#include "render/built_in_strike.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tarvel {

namespace {

struct StrikeMetrics {
    std::uint8_t ascent, descent;
};

// kStrikePixelSizes, kStrikeMetrics, kStrikeChars (the character of each
// slot), kStrikeSlot (each Latin-1 code's slot, kNoSlot for none),
// kStrikeGlyphIndex (by slot), kStrikeAdvance and kStrikeFirstRun (by size
// and slot, the first with one entry more: where the next glyph's runs
// start) and kStrikeRuns. Integers only, so that loading the program
// relocates nothing in them.
constexpr std::uint8_t kNoSlot = 0xFF;
#include "render/built_in_strike.inc"

}  // namespace

std::optional<StrikeSize> builtInStrikeAt(int pixelSize) {
    const auto* at = std::lower_bound(kStrikePixelSizes.begin(), kStrikePixelSizes.end(), pixelSize);
    if (at == kStrikePixelSizes.end() || *at != pixelSize) return std::nullopt;
    const auto index = static_cast<std::size_t>(at - kStrikePixelSizes.begin());
    return StrikeSize{pixelSize, kStrikeMetrics[index].ascent, kStrikeMetrics[index].descent,
                      static_cast<unsigned>(index)};
}

std::optional<StrikeGlyph> builtInStrikeGlyph(const StrikeSize& size, char32_t c) {
    if (c >= kStrikeSlot.size() || kStrikeSlot[c] == kNoSlot || size.index >= kStrikePixelSizes.size())
        return std::nullopt;
    const std::size_t slot = kStrikeSlot[c];
    const std::size_t entry = size.index * kStrikeChars.size() + slot;
    const std::span<const StrikeRun> runs(kStrikeRuns);
    return StrikeGlyph{kStrikeGlyphIndex[slot], kStrikeAdvance[entry],
                       runs.subspan(kStrikeFirstRun[entry], kStrikeFirstRun[entry + 1] - kStrikeFirstRun[entry])};
}

std::span<const std::uint8_t> builtInStrikePixelSizes() { return kStrikePixelSizes; }

}  // namespace tarvel
