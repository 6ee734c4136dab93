#include "core/text.h"

#include <cstdio>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "core/errors.h"

namespace tarvel {

std::string toUtf8(TextView text) {
    // ICU turns what is no character (a surrogate, a value beyond U+10FFFF)
    // into U+FFFD instead of writing bytes no UTF-8 reader accepts.
    const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF32(
        reinterpret_cast<const UChar32*>(text.data()), static_cast<int32_t>(text.size()));
    std::string out;
    utf16.toUTF8String(out);
    return out;
}

Text fromAscii(std::string_view ascii) {
    return Text(ascii.begin(), ascii.end());
}

namespace {

// The Default_Ignorable_Code_Points of Unicode's DerivedCoreProperties.txt
// outside the categories hasVisibleForm() refuses: the Hangul fillers,
// letters that show nothing. (ICU's u_hasBinaryProperty() would answer it
// too, but pulls ICU's 30 MB data library into every program that links
// this; the tests compare the two over every code point.)
bool isHangulFiller(char32_t c) { return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0; }

}  // namespace

bool hasVisibleForm(char32_t c) {
    if (c == U' ') return true;
    if (c > 0x10FFFF) return false;
    const auto codePoint = static_cast<UChar32>(c);
    switch (u_charType(codePoint)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_UNASSIGNED:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR: return false;
        default: return !isHangulFiller(c);
    }
}

namespace {

std::string codeOf(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
    return code;
}

}  // namespace

std::string namedCharacter(char32_t c) {
    if (!hasVisibleForm(c)) return codeOf(c);
    return "\xE2\x80\x9E" + toUtf8(TextView(&c, 1)) + "\xE2\x80\x9C";
}

std::string shownText(TextView text) {
    std::string out;
    for (char32_t c : text) out += hasVisibleForm(c) ? toUtf8(TextView(&c, 1)) : "<" + codeOf(c) + ">";
    return out;
}

std::string notAnIntegerMessage(TextView text) {
    return "'" + shownText(text) + "' ist kein g\xC3\xBCltiger Integerwert";
}

}  // namespace tarvel

namespace tarvel {

int strToInt(TextView text) {
    const auto fail = [&]() -> int { throw ConvertError(notAnIntegerMessage(text)); };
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
    throw ConvertError(notAnIntegerMessage(TextView(&c, 1)));
}

}  // namespace tarvel
