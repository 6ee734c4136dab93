#pragma once
// UPC-A and UPC-E (ISO/IEC 15420; GS1 General Specifications, the EAN/UPC
// symbology section): UPC-A is the EAN-13 symbol of a number whose leading
// digit is 0, drawn with its first and last digit outside the bars; UPC-E
// carries a UPC-A number of number system 0 or 1 with its zeros suppressed
// in six digits, whose number sets encode the number system and the check
// digit.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/linear/pattern_table.h"
#include "core/symbol.h"
#include "core/text.h"

namespace tarvel {

// Number sets of the six UPC-E digits for number system 0 by the check
// digit, "0" set A (odd parity), "1" set B (even parity) (ISO/IEC 15420,
// UPC-E). Number system 1 takes the complement of each.
inline constexpr PatternTable<10, 6> kUPCESets{{
    "111000", "110100", "110010", "110001", "101100",  // check digits 0-4
    "100110", "100011", "101010", "101001", "100101",  // check digits 5-9
}};

// White modules left and right of the bars that hold the digits standing
// outside them (as EAN-13's leading digit); always drawn.
inline constexpr int kUPCOutsideRoom = 9;

// UPC-E's end guard (six modules).
inline constexpr char kUPCEEndGuard[] = "010101";

// Throws InputRejected naming the first character that is no digit.
void requireDigits(TextView data, const char* symbology);

// A number of `digits` digits and its check digit (GS1's modulo 10):
// `digits` digits get their check digit, one more are checked (a wrong check
// digit is refused, naming the right one). Anything else is refused.
Text completeWithCheckDigit(TextView data, const char* symbology, std::size_t digits);

// A UPC-A number: 11 digits get their check digit, 12 are checked (a wrong
// check digit is refused, naming the right one). Anything else is refused.
Text completeUPCA(TextView data);

// The 95 modules of a complete UPC-A number.
std::string upcaModules(TextView number);

// The UPC-A number (11 digits, without check digit) a UPC-E number (number
// system and six digits) stands for (GS1 General Specifications, the table
// of zero suppression).
Text expandUPCE(TextView numberSystemAndSix);

// The UPC-E form ("0" or "1", six digits, check digit) of a complete
// 12-digit UPC-A number, or the German reason why its zeros cannot be
// suppressed.
struct Suppression {
    std::optional<Text> upce;
    std::string refusal;
};
Suppression suppressZeros(TextView upca);

// A UPC-E number of 8 digits: 7 digits (number system and six) get the
// check digit of their UPC-A number, 8 are checked, 11 or 12 digits of UPC-A
// are suppressed when the rules allow it. Six digits that break the rules
// of zero suppression are refused, naming the rule and the UPC-E form of
// their UPC-A number.
Text completeUPCE(TextView data);

// The 51 modules of a complete UPC-E number (8 digits).
std::string upceModules(TextView number);

// The drawings of a complete number, the digits laid out as the standard
// shows them (when digits is set), an add-on appended when given.
Symbol encodeUPCA(TextView number, const DrawSettings& settings, bool digits, TextView addOn = {});
Symbol encodeUPCE(TextView number, const DrawSettings& settings, bool digits);

// EAN-13 with an add-on: the existing EAN-13 drawing of a complete number
// with the add-on appended.
Symbol encodeEAN13WithAddOn(TextView number, const DrawSettings& settings, bool digits, TextView addOn);

// An EAN-13 drawing (as encodeEAN13 makes it with room for the leading
// digit when digits is set) with the add-on appended.
Symbol appendEAN13AddOn(Symbol ean13, const DrawSettings& settings, bool digits, TextView addOn);

}  // namespace tarvel
