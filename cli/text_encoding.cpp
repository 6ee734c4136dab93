#include "cli/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cli/option_parser.h"

namespace tarvel::cli {

namespace {

// 0x80 to 0x9F of Windows-1252, as Unicode's mapping of the code page
// (CP1252.TXT) gives them; 0 where the code page defines no character.
// 0x00 to 0x7F are ASCII and 0xA0 to 0xFF Latin-1, the same code points.
constexpr std::array<char16_t, 32> kHighControlRange = {
    u'\u20AC', 0,         u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', 0,         u'\u017D', 0,
    0,         u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', 0,         u'\u017E', u'\u0178',
};

// A character of the Basic Multilingual Plane in UTF-8.
void appendUtf8(std::string& out, char16_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

DecodedText decodeUtf8(std::string_view bytes) {
    // The bytes are the text: a U+FEFF at the start of a record is data
    // like any other character, not a mark to drop.
    if (!isUtf8(bytes)) return {{}, "kein gültiger UTF-8-Text"};
    return {std::string(bytes), {}};
}

DecodedText decodeWindows1252(std::string_view bytes) {
    DecodedText out;
    out.text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || byte >= 0xA0) {
            appendUtf8(out.text, byte);
            continue;
        }
        const char16_t mapped = kHighControlRange[byte - 0x80];
        if (mapped == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(byte));
            return {{}, "das Byte 0x" + std::string(hex) + " ist in Windows-1252 kein Zeichen"};
        }
        appendUtf8(out.text, mapped);
    }
    return out;
}

std::optional<char> windows1252Byte(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<char>(character);
    const auto* found = std::find(kHighControlRange.begin(), kHighControlRange.end(), character);
    if (found == kHighControlRange.end()) return std::nullopt;
    return static_cast<char>(0x80 + (found - kHighControlRange.begin()));
}

bool hasNonAscii(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace tarvel::cli
