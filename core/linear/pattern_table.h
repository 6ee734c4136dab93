#pragma once
// A constant table of short bar patterns ("0001101", "1113313111"), each
// row read as a std::string_view. The characters lie inside the table
// itself, so it holds no pointers and stays in read-only memory as the
// program file holds it: a position-independent program relocates nothing
// of it when it starts, as it would every row of an array of string_views.

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tarvel {

template <std::size_t Count, std::size_t LongestPattern>
class PatternTable {
public:
    // The rows, as written in the table; an empty row (one left out) or one
    // longer than LongestPattern does not compile.
    consteval explicit PatternTable(const std::array<std::string_view, Count>& patterns) {
        static_assert(LongestPattern <= UINT8_MAX);
        for (std::size_t row = 0; row < Count; ++row) {
            const std::string_view pattern = patterns[row];
            if (pattern.empty() || pattern.size() > LongestPattern)
                throw std::length_error("a pattern of a PatternTable is empty or too long");
            for (std::size_t i = 0; i < pattern.size(); ++i) characters_[row][i] = pattern[i];
            lengths_[row] = static_cast<std::uint8_t>(pattern.size());
        }
    }

    constexpr std::string_view operator[](std::size_t row) const { return {characters_[row].data(), lengths_[row]}; }
    static constexpr std::size_t size() { return Count; }

private:
    std::array<std::array<char, LongestPattern>, Count> characters_{};
    std::array<std::uint8_t, Count> lengths_{};
};

}  // namespace tarvel
