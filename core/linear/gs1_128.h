#pragma once
// GS1-128 (GS1 General Specifications, the GS1-128 symbology): a GS1 element string
// (core/gs1/element_string.h) in Code 128 with FNC1 in the first position
// and FNC1 as the separator, at most 48 data characters.

#include <array>
#include <cstddef>

#include "core/gs1/element_string.h"
#include "core/symbol.h"
#include "core/text.h"

namespace tarvel {

// A GS1-128 symbol holds at most 48 data characters (GS1 General
// Specifications, GS1-128 symbol dimensions), identifiers and
// separating FNC1 included.
inline constexpr int kGs1128MaxCharacters = 48;

struct Gs1128Data {
    Gs1ElementString elementString;
    // For the Code 128 encoder: FNC1 (kCode128Fnc1Item) first and for each
    // separator, the identifiers and data between.
    TextView items() const { return {itemBuffer.data(), itemCount}; }

    // What items() views, written by parseGs1128: no more than the symbol
    // holds and the FNC1 in front.
    std::array<char32_t, kGs1128MaxCharacters + 1> itemBuffer{};
    std::size_t itemCount = 0;
};

// Reads the human-readable form ("(01)04006381333931(10)ABC123"); refusals
// (InputRejected) begin with "GS1-128".
Gs1128Data parseGs1128(TextView typed);

// The GS1-128 drawing: the shortest Code 128 of the element string, the
// text line showing the identifiers in parentheses.
Symbol encodeGs1128(const Gs1128Data& data, const DrawSettings& settings);

}  // namespace tarvel
