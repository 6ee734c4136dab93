#pragma once
// The few character rules tarvel-cli applies to its UTF-8 texts (lines of
// a batch, names, messages): decoding, white space, control characters and
// case folding, with ICU's tables.

#include <string>
#include <string_view>

#include "core/text.h"

namespace tarvel::cli {

// The text's characters; each ill-formed sequence is one U+FFFD.
Text decodedUtf8(std::string_view utf8);

// The characters counted: one per code point of well-formed UTF-8.
std::size_t characterCount(std::string_view utf8);

// Unicode's White_Space: the tab to the carriage return, the space, U+0085,
// the no-break space and the other space, line and paragraph separators.
bool isWhiteSpace(char32_t c);

// Without the white space at either end.
std::string withoutWhiteSpaceAround(std::string_view utf8);

// A control character of Unicode (general category Cc): U+0000 to U+001F
// and U+007F to U+009F.
bool isControl(char32_t c);

// The text with its case folded (Unicode's full case folding), for names
// compared on file systems that fold case.
std::string caseFolded(std::string_view utf8);

}  // namespace tarvel::cli
