#include "core/gs1/ai_table.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tarvel {

namespace {

// kGs1AiRows, written at build time by tools/gs1_table_generator.cpp.
#include "core/gs1/ai_table.inc"

static_assert(std::ranges::is_sorted(kGs1AiRows, {}, &Gs1AiDefinition::ai));

// Every AI has two, three or four digits (GS1 General Specifications,
// 3.2): each length has a block of places, one for each number of that
// many digits, and each place holds the index of its AI's row.
constexpr std::size_t kShortestAi = 2, kLongestAi = 4;
constexpr std::array<std::size_t, kLongestAi + 2> kFirstPlace = {0, 0, 0, 100, 1100, 11100};
constexpr std::uint16_t kNoRow = 0xFFFF;

constexpr bool isAiDigits(std::string_view ai) {
    return ai.size() >= kShortestAi && ai.size() <= kLongestAi &&
           std::ranges::all_of(ai, [](char c) { return c >= '0' && c <= '9'; });
}

constexpr std::size_t placeOf(std::string_view ai) {
    std::size_t number = 0;
    for (char c : ai) number = number * 10 + static_cast<std::size_t>(c - '0');
    return kFirstPlace[ai.size()] + number;
}

static_assert(std::size(kGs1AiRows) < kNoRow);
static_assert(std::ranges::all_of(kGs1AiRows, isAiDigits, &Gs1AiDefinition::ai));

constexpr std::array<std::uint16_t, kFirstPlace[kLongestAi + 1]> kRowAtPlace = [] {
    std::array<std::uint16_t, kFirstPlace[kLongestAi + 1]> rows{};
    rows.fill(kNoRow);
    for (std::size_t i = 0; i < std::size(kGs1AiRows); ++i) {
        std::uint16_t& row = rows[placeOf(kGs1AiRows[i].ai)];
        if (row == kNoRow) row = static_cast<std::uint16_t>(i);  // the first of equal AIs, as a search finds it
    }
    return rows;
}();

}  // namespace

int Gs1AiDefinition::minLength() const {
    int n = 0;
    for (const Gs1Component& c : components)
        if (!c.optional) n += c.minLength;
    return n;
}

int Gs1AiDefinition::maxLength() const {
    int n = 0;
    for (const Gs1Component& c : components) n += c.maxLength;
    return n;
}

std::span<const Gs1AiDefinition> gs1AiTable() { return kGs1AiRows; }

const Gs1AiDefinition* findGs1Ai(std::string_view ai) {
    if (!isAiDigits(ai)) return nullptr;
    const std::uint16_t row = kRowAtPlace[placeOf(ai)];
    return row != kNoRow ? &kGs1AiRows[row] : nullptr;
}

}  // namespace tarvel
