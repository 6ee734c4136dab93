#pragma once
// Interleaved 2 of 5 (ISO/IEC 16390): start pattern, the digits in pairs
// (the first digit of a pair in the bars, the second in the spaces between
// them), stop pattern. An odd number of digits gets the modulo 10 check
// digit of GS1 numbers, which makes the count even.

#include <array>
#include <string>
#include <string_view>

#include "core/linear/pattern_table.h"
#include "core/symbol.h"

namespace tarvel {

// Five element widths per digit, "1" narrow and "3" wide, two of five wide;
// row 10 is the start pattern (narrow bar, space, bar, space) and row 11 the
// stop pattern (wide bar, narrow space, narrow bar, narrow space), both
// ordinary width patterns with the bar first (ISO/IEC 16390). The stop
// pattern's last space lies outside the symbol: it only moves the cursor.
inline constexpr PatternTable<12, 5> InterleavedPatterns{{
    "11331", "31113", "13113", "33111", "11313",  // digits 0-4
    "31311", "13311", "11133", "31131", "13131",  // digits 5-9
    "1111",                                       // 10: start
    "3111",                                       // 11: stop
}};
static_assert(InterleavedPatterns.size() == 12);

inline constexpr int kInterleavedStartRow = 10;
inline constexpr int kInterleavedStopRow = 11;

// An odd-length text with its check digit appended; an even-length text
// (empty included) as it is. The digits are read odd positions first, then
// even ones, so the conversion error names the first non-digit in that order.
Text completeInterleaved(TextView data);

// Throws ConvertError ("'x' ist kein gültiger Integerwert") naming the first
// character from the left that is not a digit.
void requireInterleavedDigits(TextView data);

// The width pattern of one pair of digits: the j-th element of a's pattern
// (a bar) followed by the j-th element of b's (a space), for j = 1 to 5.
// A character that is no digit throws ConvertError naming it.
std::string interleavedPair(char32_t a, char32_t b);

// The whole drawing of the data, completed first: bars, text line (the
// completed data) and picture size. Every character is checked before any
// geometry is made.
Symbol encodeInterleaved(TextView data, const DrawSettings& settings);

}  // namespace tarvel
