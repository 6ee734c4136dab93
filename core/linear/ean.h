#pragma once
// EAN-13 and EAN-8 (ISO/IEC 15420): number sets A, B and C, the guard
// patterns, the modulo 10 check digit of GS1 numbers, the completion of the
// data text and the drawing of both symbols. EAN-8 is EAN-13's smaller
// sibling: the same sets (without B), guards and arithmetic, so both are
// built here from one description each.

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "core/linear/pattern_table.h"
#include "core/symbol.h"

namespace tarvel {

// One seven-module pattern per digit and set, "1" a dark module: entry d is
// digit d in set A, d + 10 in set B, d + 20 in set C (ISO/IEC 15420).
// Set C is the complement of set A and set B the mirror image of
// set C, which the checks below hold the table to.
inline constexpr PatternTable<30, 7> EANSets{{
    "0001101", "0011001", "0010011", "0111101", "0100011",  // A 0-4
    "0110001", "0101111", "0111011", "0110111", "0001011",  // A 5-9
    "0100111", "0110011", "0011011", "0100001", "0011101",  // B 0-4
    "0111001", "0000101", "0010001", "0001001", "0010111",  // B 5-9
    "1110010", "1100110", "1101100", "1000010", "1011100",  // C 0-4
    "1001110", "1010000", "1000100", "1001000", "1110100",  // C 5-9
}};
static_assert(EANSets.size() == 30);

inline constexpr int kEANSetA = 0;
inline constexpr int kEANSetB = 10;
inline constexpr int kEANSetC = 20;

// Start and end guard, and the centre guard between the two halves.
inline constexpr char kEANNormalGuard[] = "101";
inline constexpr char kEANCentreGuard[] = "01010";

// The leading digit of an EAN-13 number is carried by the choice of set A
// ("0") or set B ("1") for the six digits of the left half (ISO/IEC
// 15420). Leading digit 0 takes set A throughout, which is what makes an
// EAN-13 symbol of it read the same as the UPC-A symbol of the rest.
inline constexpr PatternTable<10, 6> EANLeadingDigitSets{{
    "000000", "001011", "001101", "001110", "010011",  // leading digits 0-4
    "011001", "011100", "010101", "010110", "011010",  // leading digits 5-9
}};
static_assert(EANLeadingDigitSets.size() == 10);

namespace detail {
constexpr bool setsAreConsistent() {
    for (int d = 0; d < 10; ++d) {
        const std::string_view a = EANSets[kEANSetA + d];
        const std::string_view b = EANSets[kEANSetB + d];
        const std::string_view c = EANSets[kEANSetC + d];
        if (a.size() != 7 || b.size() != 7 || c.size() != 7) return false;
        for (std::size_t i = 0; i < 7; ++i) {
            if (c[i] != (a[i] == '1' ? '0' : '1')) return false;
            if (b[i] != c[6 - i]) return false;
        }
    }
    return true;
}
}  // namespace detail
static_assert(detail::setsAreConsistent(), "set C must complement set A, set B mirror set C");

// The modulo 10 check digit of a GS1 number: weights 3 and 1 alternate from
// the rightmost digit, which weighs 3. The characters are read as digits in
// the order odd positions first (1, 3, 5, ... from the left), then even
// ones, so a text with several non-digits names the first in that order
// (ConvertError, "'x' ist kein gültiger Integerwert").
int modulo10CheckDigit(TextView digits);

// The digits followed by their check digit.
Text withCheckDigit(TextView digits);

// The two sizes of the symbology.
enum class EANKind { EAN13, EAN8 };

// Number of data digits before the check digit: 12 or 7.
std::size_t eanDataLength(EANKind kind);

// A text of the data length or longer is cut to the data length: a check
// digit typed by the user, and anything after it, is dropped unread and
// computed anew. Shorter texts come back unchanged.
Text cutToEANData(TextView data, EANKind kind);

// Throws InputRejected ("Bitte 12 oder 13 Zahlen eingeben!!" or
// "Bitte 7 oder 8 Zahlen eingeben!!") when the cut data is too short.
void requireEANDataLength(TextView cut, EANKind kind);

// The number drawn for a data text: cut, checked for length, check digit
// appended. Completing a completed number gives it back unchanged. Each
// step's text goes to `keep` (when given) before the next step may refuse,
// so that a front end shows the cut text when the length is refused and the
// check digit when a later step refuses.
Text completeEAN(TextView data, EANKind kind, const std::function<void(TextView)>& keep = {});

// The layout the EAN family shares (EAN-13, EAN-8, UPC-A, UPC-E, add-ons):
// data bars end kEANDataBarShortening pixels above the guards, leaving room
// for the digits, whose top edge stands kEANDigitRise pixels above the
// guards' bottom edge.
inline constexpr int kEANDataBarShortening = 13;
inline constexpr int kEANDigitRise = 12;

// The digits' point size and the picture's extra height below the guards
// for the factor (1 to 3; anything else throws InputRejected).
int eanPointSize(int factor);
int eanExtraHeight(int factor);

// Rough width in pixels at 96 dpi of one digit at a point size (the text
// face's digits are 0.556 em): enough to centre digits in their room.
inline int eanDigitWidth(int pointSize) { return (pointSize * 3 + 2) / 4; }

// Both drawings accept the factor 1, 2 and 3 only, for which the digits' sizes
// and places are laid out; any other throws InputRejected.

// White an EAN-13 symbol with its digits has on either side of the quiet
// zone, in modules: room for the leading digit left of the bars, and as much
// on the right so that the symbol stands in the middle of its picture.
inline constexpr int kEAN13LeadingDigitRoom = 9;

// The EAN-13 drawing of the data (completed first). With its digits the
// symbol starts kEAN13LeadingDigitRoom modules further right, room for the
// leading digit, and the right margin grows alike.
Symbol encodeEAN13(TextView data, const DrawSettings& settings, bool digits);

// The EAN-8 drawing of the data (completed first); digits adds the
// human-readable digits. Nothing stands left of an EAN-8 symbol.
Symbol encodeEAN8(TextView data, const DrawSettings& settings, bool digits);

}  // namespace tarvel
