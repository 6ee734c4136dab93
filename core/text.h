#pragma once
// Data texts are held as Unicode code points, so that a character outside
// the single-byte range can never be mistaken for another one.

#include <string>
#include <string_view>

#include "core/library_export.h"

namespace tarvel {

using Text = std::u32string;
using TextView = std::u32string_view;

TARVEL_CORE_API std::string toUtf8(TextView text);
TARVEL_CORE_API Text fromAscii(std::string_view ascii);

// Whether a character shows as something a reader can see and tell apart:
// not a control or format character, not unassigned, private or a lone
// surrogate, not a combining mark on its own, not a default-ignorable
// character, and no whitespace other than the plain space.
TARVEL_CORE_API bool hasVisibleForm(char32_t c);

// A character as a message names it: in quotes („a“), or by its code
// ("U+0007") when it has no visible form.
TARVEL_CORE_API std::string namedCharacter(char32_t c);

// A text as a message quotes it (UTF-8): each character without a visible
// form replaced by its code in angle brackets ("5<U+0009>").
TARVEL_CORE_API std::string shownText(TextView text);

}  // namespace tarvel

namespace tarvel {

// Reads a text as an integer by this program's rules for number fields: leading blanks
// are skipped, then an optional sign and decimal digits, or "$" and
// hexadecimal digits; nothing may follow and the value must fit in 32 bits.
// Anything else throws ConvertError("'<text>' ist kein gültiger Integerwert").
TARVEL_CORE_API int strToInt(TextView text);

// The value of a one-character text read as an integer: "0" to "9" give
// 0 to 9, every other character throws the same ConvertError naming it.
TARVEL_CORE_API int digitValue(char32_t c);

}  // namespace tarvel
