#include "core/text.h"
#include "core/errors.h"

namespace tarvel {

std::string toUtf8(TextView text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

Text fromAscii(std::string_view ascii) {
    return Text(ascii.begin(), ascii.end());
}

std::string notAnIntegerMessage(const std::string& text) {
    return "'" + text + "' ist kein g\xC3\xBCltiger Integerwert";
}

}  // namespace tarvel

namespace tarvel {

int strToInt(TextView text) {
    const auto fail = [&]() -> int { throw ConvertError(notAnIntegerMessage(toUtf8(text))); };
    std::size_t i = 0;
    while (i < text.size() && text[i] == U' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == U'+' || text[i] == U'-')) {
        negative = text[i] == U'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == U'$') {
        base = 16;
        ++i;
    }
    if (i == text.size()) return fail();
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char32_t c = text[i];
        int d;
        if (c >= U'0' && c <= U'9') d = static_cast<int>(c - U'0');
        else if (base == 16 && c >= U'a' && c <= U'f') d = static_cast<int>(c - U'a') + 10;
        else if (base == 16 && c >= U'A' && c <= U'F') d = static_cast<int>(c - U'A') + 10;
        else return fail();
        value = value * base + d;
        if (value > 2147483648LL) return fail();
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return fail();
    return static_cast<int>(value);
}

int digitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    throw ConvertError(notAnIntegerMessage(toUtf8(Text(1, c))));
}

}  // namespace tarvel
