#pragma once
// Code 39 (ISO/IEC 16388): start character, one symbol character per data
// character, stop character; no check character.

#include <array>
#include <optional>
#include <string_view>

#include "core/linear/pattern_table.h"
#include "core/symbol.h"

namespace tarvel {

// Nine elements (five bars, four spaces; three wide "3", six narrow "1")
// and a tenth digit for the narrow gap to the next character. Row 10 is the
// start/stop character, row 40 the same pattern as the data character "*".
inline constexpr PatternTable<45, 10> Code39Patterns{{
    "1113313111", "3113111131", "1133111131", "3133111111", "1113311131",  //  0-4: "0".."4"
    "3113311111", "1133311111", "1113113131", "3113113111", "1133113111",  //  5-9: "5".."9"
    "1311313111",                                                          // 10: start/stop
    "3111131131", "1131131131", "3131131111", "1111331131", "3111331111",  // 11-15: "A".."E"
    "1131331111", "1111133131", "3111133111", "1131133111", "1111333111",  // 16-20: "F".."J"
    "3111111331", "1131111331", "3131111311", "1111311331", "3111311311",  // 21-25: "K".."O"
    "1131311311", "1111113331", "3111113311", "1131113311", "1111313311",  // 26-30: "P".."T"
    "3311111131", "1331111131", "3331111111", "1311311131", "3311311111",  // 31-35: "U".."Y"
    "1331311111",                                                          // 36: "Z"
    "1311113131", "3311113111", "1331113111", "1311313111",                // 37-40: "-" "." " " "*"
    "1313131111", "1313111311", "1311131311", "1113131311",                // 41-44: "$" "/" "+" "%"
}};
static_assert(Code39Patterns.size() == 45);

inline constexpr int kCode39StartStopRow = 10;

// The row of a data character, or nothing for a character Code 39 cannot
// carry. "*" is refused as data: a scanner reads it as the end of the symbol.
std::optional<int> code39Row(char32_t c);

// Throws InputRejected naming the first character Code 39 cannot carry.
void requireCode39Data(TextView data);

// The whole Code 39 drawing of the data: bars, text line and picture size.
Symbol encodeCode39(TextView data, const DrawSettings& settings);

}  // namespace tarvel
