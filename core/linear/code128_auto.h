#pragma once
// Code 128 in its shortest form (ISO/IEC 15417, 4.3 and Annex E, "Symbol
// character set optimisation"): any Latin-1 text, the start character and
// every code set change, shift and FNC4 chosen so that the symbol has the
// fewest symbol characters the rules allow. The data is never changed:
// nothing is padded, every character is drawn as typed.

#include "core/linear/code128.h"
#include "core/symbol.h"
#include "core/text.h"

namespace tarvel {

// In the item texts below, this stands for FNC1 (it lies outside Latin-1,
// so it can never be a data character).
inline constexpr char32_t kCode128Fnc1Item = 0x100;

// Symbol values of the function characters (ISO/IEC 15417, Table 1).
inline constexpr int kCode128Shift = 98;
inline constexpr int kCode128CodeC = 99;
inline constexpr int kCode128CodeBInA = 100;  // also FNC4 in subset B
inline constexpr int kCode128CodeAInB = 101;  // also FNC4 in subset A
inline constexpr int kCode128CodeBInC = 100;
inline constexpr int kCode128CodeAInC = 101;

struct Code128Encoding {
    Code128Variant start = Code128Variant::B;  // A, B or C: the start character
    // Every symbol character between start and stop, check character last,
    // each carried as value + 32 (as code128SymbolText makes them).
    Text symbolText;
};

// Throws InputRejected naming the first character beyond Latin-1
// (U+0000..U+00FF), and refuses empty data.
void requireCode128AutoData(TextView data);

// The shortest encoding of the items: Latin-1 characters and
// kCode128Fnc1Item. Among encodings of equal length the one found first in
// a fixed order of choices is taken, so the result is always the same.
Code128Encoding shortestCode128(TextView items);

// The drawing of the shortest encoding of the items, the text line showing
// `shown`: shortestCode128 and drawCode128 in one, without keeping the
// symbol characters.
Symbol drawShortestCode128(TextView items, TextView shown, const DrawSettings& settings);

// The whole drawing of a data text (checked first): the text line shows the
// data as typed.
Symbol encodeCode128Auto(TextView data, const DrawSettings& settings);

}  // namespace tarvel
