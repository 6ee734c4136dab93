#include "cli/text_encoding.h"

#include <algorithm>
#include <array>

#include <QStringDecoder>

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

}  // namespace

DecodedText decodeUtf8(const QByteArray& bytes) {
    DecodedText out;
    // Stateless and with the initial mark converted: a U+FEFF at the start
    // of a record is data like any other character, not a mark to drop.
    QStringDecoder decode(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    out.text = decode(bytes);
    if (decode.hasError()) {
        out.text.clear();
        out.problem = QStringLiteral("kein gültiger UTF-8-Text");
    }
    return out;
}

DecodedText decodeWindows1252(const QByteArray& bytes) {
    DecodedText out;
    out.text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 || byte >= 0xA0) {
            out.text += QChar(byte);
            continue;
        }
        const char16_t mapped = kHighControlRange[byte - 0x80];
        if (mapped == 0) {
            out.text.clear();
            out.problem = QStringLiteral("das Byte 0x%1 ist in Windows-1252 kein Zeichen")
                              .arg(QString::number(byte, 16).toUpper());
            return out;
        }
        out.text += QChar(mapped);
    }
    return out;
}

std::optional<char> windows1252Byte(QChar character) {
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
    const auto* found = std::find(kHighControlRange.begin(), kHighControlRange.end(), code);
    if (found == kHighControlRange.end()) return std::nullopt;
    return static_cast<char>(0x80 + (found - kHighControlRange.begin()));
}

bool hasNonAscii(const QByteArray& bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

}  // namespace tarvel::cli
