#pragma once
// The two- and five-digit add-on symbols of EAN-13 and UPC-A (ISO/IEC
// 15420, add-on symbols; GS1 General Specifications, the add-on symbols of
// the EAN/UPC section): a start pattern, the digits in number sets A and B chosen by
// their value, separated by "01", standing right of the main symbol with
// their digits above the bars.

#include <array>
#include <string>
#include <string_view>

#include "core/linear/pattern_table.h"
#include "core/symbol.h"
#include "core/text.h"

namespace tarvel {

inline constexpr char kAddOnStart[] = "1011";
inline constexpr char kAddOnSeparator[] = "01";

// Number sets of the two-digit add-on by the value of its digits modulo 4,
// "0" set A, "1" set B (ISO/IEC 15420, add-on symbols).
inline constexpr PatternTable<4, 2> kAddOn2Sets{{"00", "01", "10", "11"}};

// Number sets of the five-digit add-on by its check value (ISO/IEC 15420,
// add-on symbols), "0" set A (odd parity), "1" set B (even parity).
inline constexpr PatternTable<10, 5> kAddOn5Sets{{
    "11000", "10100", "10010", "10001", "01100",  // check values 0-4
    "00110", "00011", "01010", "01001", "00101",  // check values 5-9
}};

// White modules between the main symbol's end guard and the add-on (the
// standards allow 7 to 12 for EAN-13 and 9 to 12 for UPC-A), and right of
// the add-on.
inline constexpr int kAddOnGap = 10;
inline constexpr int kAddOnRightQuietZone = 5;

// Throws InputRejected unless the add-on is 2 or 5 digits.
void requireAddOn(TextView digits);

// The check value of a five-digit add-on: digits at odd places weigh 3,
// at even places 9, modulo 10 (ISO/IEC 15420, add-on symbols).
int addOn5CheckValue(TextView digits);

// The add-on's modules, "1" dark, start to last digit (20 or 47 modules).
std::string addOnModules(TextView digits);

// The main symbol with the add-on appended: it starts kAddOnGap modules
// right of mainEnd (the x after the main symbol's end guard), its bars
// reach down to the guards' bottom and its digits stand above them (without
// the digits the bars start at the top). The picture grows to the right by
// the add-on and the quiet zone; its height stays.
Symbol appendAddOn(Symbol main, int mainEnd, TextView digits, const DrawSettings& settings, bool showDigits);

}  // namespace tarvel
