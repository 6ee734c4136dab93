#pragma once
// Data texts are held as Unicode code points, so that a character outside
// the single-byte range can never be mistaken for another one.

#include <string>
#include <string_view>

namespace tarvel {

using Text = std::u32string;
using TextView = std::u32string_view;

std::string toUtf8(TextView text);
Text fromAscii(std::string_view ascii);

}  // namespace tarvel

namespace tarvel {

// Reads a text as an integer by the class library's rules: leading blanks
// are skipped, then an optional sign and decimal digits, or "$" and
// hexadecimal digits; nothing may follow and the value must fit in 32 bits.
// Anything else throws ConvertError("'<text>' ist kein gültiger Integerwert").
int strToInt(TextView text);

// The value of a one-character text read as an integer: "0" to "9" give
// 0 to 9, every other character throws the same ConvertError naming it.
int digitValue(char32_t c);

}  // namespace tarvel
