#include "core/gs1/ai_table.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvel {

namespace {

// The table as tools/gs1_table_generator.cpp writes it: numbers only, no
// pointers, so that it stays in read-only memory as the program file holds
// it and the loader relocates nothing of it at start. A text is a place in
// kGs1Texts; a row's components are a range of kGs1Components, a
// component's linters a range of kGs1ComponentLinters.
struct Gs1TextPlace {
    std::uint16_t offset, length;
};

struct Gs1ComponentData {
    Gs1CharacterSet set;
    std::uint8_t minLength, maxLength;
    bool optional;
    std::uint16_t firstLinter;
    std::uint8_t linterCount;
};

struct Gs1AiRowData {
    Gs1TextPlace ai, title;
    std::uint16_t firstComponent;
    std::uint8_t componentCount;
    bool predefinedLength, digitalLinkAttribute, digitalLinkPrimaryKey;
    Gs1TextPlace dlpkeyQualifiers, req, ex;
};

// kGs1Texts, kGs1ComponentLinters, kGs1Components and kGs1AiRows.
#include "core/gs1/ai_table.inc"

constexpr bool liesInTexts(Gs1TextPlace p) { return p.offset + p.length < std::size(kGs1Texts); }
constexpr std::string_view text(Gs1TextPlace p) { return {kGs1Texts + p.offset, p.length}; }
constexpr std::string_view aiOf(const Gs1AiRowData& row) { return text(row.ai); }

static_assert(std::ranges::all_of(kGs1ComponentLinters, liesInTexts));
static_assert(std::ranges::all_of(kGs1AiRows, [](const Gs1AiRowData& r) {
    return liesInTexts(r.ai) && liesInTexts(r.title) && liesInTexts(r.dlpkeyQualifiers) && liesInTexts(r.req) &&
           liesInTexts(r.ex) && r.firstComponent + r.componentCount <= std::size(kGs1Components);
}));
static_assert(std::ranges::all_of(kGs1Components, [](const Gs1ComponentData& c) {
    return c.firstLinter + c.linterCount <= std::size(kGs1ComponentLinters);
}));
static_assert(std::ranges::is_sorted(kGs1AiRows, {}, aiOf));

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
static_assert(std::ranges::all_of(kGs1AiRows, isAiDigits, aiOf));

constexpr std::array<std::uint16_t, kFirstPlace[kLongestAi + 1]> kRowAtPlace = [] {
    std::array<std::uint16_t, kFirstPlace[kLongestAi + 1]> rows{};
    rows.fill(kNoRow);
    for (std::size_t i = 0; i < std::size(kGs1AiRows); ++i) {
        std::uint16_t& row = rows[placeOf(aiOf(kGs1AiRows[i]))];
        if (row == kNoRow) row = static_cast<std::uint16_t>(i);  // the first of equal AIs, as a search finds it
    }
    return rows;
}();

// The rows of string_views and spans the header promises, made from the
// data above once, on first use (thread-safe as a function's static).
class Gs1AiTableStorage {
public:
    Gs1AiTableStorage() {
        for (std::size_t i = 0; i < std::size(kGs1ComponentLinters); ++i) linters_[i] = text(kGs1ComponentLinters[i]);
        for (std::size_t i = 0; i < std::size(kGs1Components); ++i) {
            const Gs1ComponentData& c = kGs1Components[i];
            components_[i] = {.set = c.set,
                              .minLength = c.minLength,
                              .maxLength = c.maxLength,
                              .optional = c.optional,
                              .linters = std::span(linters_).subspan(c.firstLinter, c.linterCount)};
        }
        for (std::size_t i = 0; i < std::size(kGs1AiRows); ++i) {
            const Gs1AiRowData& r = kGs1AiRows[i];
            rows_[i] = {.ai = text(r.ai),
                        .title = text(r.title),
                        .components = std::span(components_).subspan(r.firstComponent, r.componentCount),
                        .predefinedLength = r.predefinedLength,
                        .digitalLinkAttribute = r.digitalLinkAttribute,
                        .digitalLinkPrimaryKey = r.digitalLinkPrimaryKey,
                        .dlpkeyQualifiers = text(r.dlpkeyQualifiers),
                        .req = text(r.req),
                        .ex = text(r.ex)};
        }
    }
    Gs1AiTableStorage(const Gs1AiTableStorage&) = delete;
    Gs1AiTableStorage& operator=(const Gs1AiTableStorage&) = delete;

    std::span<const Gs1AiDefinition> rows() const { return rows_; }

private:
    std::array<std::string_view, std::size(kGs1ComponentLinters)> linters_{};
    std::array<Gs1Component, std::size(kGs1Components)> components_{};
    std::array<Gs1AiDefinition, std::size(kGs1AiRows)> rows_{};
};

std::span<const Gs1AiDefinition> builtRows() {
    static const Gs1AiTableStorage storage;
    return storage.rows();
}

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

std::span<const Gs1AiDefinition> gs1AiTable() { return builtRows(); }

const Gs1AiDefinition* findGs1Ai(std::string_view ai) {
    if (!isAiDigits(ai)) return nullptr;
    const std::uint16_t row = kRowAtPlace[placeOf(ai)];
    return row != kNoRow ? &builtRows()[row] : nullptr;
}

}  // namespace tarvel
