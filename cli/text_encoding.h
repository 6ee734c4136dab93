#pragma once
// The text encodings a batch file may come in: UTF-8, as every current
// program writes it, and Windows-1252, as spreadsheets on Windows save "CSV"
// in Western Europe. Decoding is per record and exact: a record that is not
// valid in the encoding is refused with what is wrong, never guessed at.

#include <optional>
#include <string>
#include <string_view>

namespace tarvel::cli {

enum class TextEncoding : unsigned char {
    Detect,       // UTF-8 until a record is none, then Windows-1252
    Utf8,         // --encoding utf-8
    Windows1252,  // --encoding windows-1252
};

// A record's text, or why it has none (German, without the line number).
struct DecodedText {
    std::string text;  // UTF-8
    std::string problem;
};

// Strict UTF-8: a byte sequence that is not UTF-8 is a problem.
DecodedText decodeUtf8(std::string_view bytes);

// Windows-1252: every byte is one character, except the five the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which are refused.
DecodedText decodeWindows1252(std::string_view bytes);

// The byte of a character in Windows-1252, if it has one.
std::optional<char> windows1252Byte(char32_t character);

// Any byte of 0x80 or above: text that is not plain ASCII, which reads
// differently in UTF-8 and Windows-1252.
bool hasNonAscii(std::string_view bytes);

}  // namespace tarvel::cli
