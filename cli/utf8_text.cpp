/*
 * Decodes, counts, trims and folds UTF-8 text. Trimming works on decoded code points, since white
 * space beyond ASCII takes several bytes, while counting needs only the bytes.
 */
#include "cli/utf8_text.h"

#include <algorithm>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace tarvel::cli {

Text decodedUtf8(std::string_view utf8) {
    Text out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const auto length = static_cast<std::int32_t>(utf8.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Moves i past at least one byte, so the loop ends, and leaves c negative for an
        // ill-formed sequence.
        U8_NEXT(bytes, i, length, c);
        out += c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
    }
    return out;
}

std::size_t characterCount(std::string_view utf8) {
    // Every byte but a continuation byte starts a character.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isWhiteSpace(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; }

std::string withoutWhiteSpaceAround(std::string_view utf8) {
    const Text text = decodedUtf8(utf8);
    const auto first = std::find_if_not(text.begin(), text.end(), isWhiteSpace);
    // The backward search stops at first, so a text of white space alone gives last == first and
    // an empty result.
    const auto last = std::find_if_not(text.rbegin(), Text::const_reverse_iterator(first), isWhiteSpace).base();
    // Untouched text goes back byte for byte; trimmed text is encoded anew.
    if (first == text.begin() && last == text.end()) return std::string(utf8);
    return toUtf8(TextView(text.data() + (first - text.begin()), static_cast<std::size_t>(last - first)));
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string caseFolded(std::string_view utf8) {
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    // Full folding can change the length: "ß" becomes "ss".
    text.foldCase(U_FOLD_CASE_DEFAULT);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace tarvel::cli
