#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include "core/errors.h"
#include "core/text.h"
#include "tests/support/refusal.h"

using namespace tarvel;
using testsupport::notAnInteger;
using testsupport::refusalOf;

TEST(StrToInt, AcceptsTheClassLibrarysForms) {
    const std::pair<const char32_t*, int> cases[] = {
        {U"50", 50},          {U"  50", 50},   {U"+7", 7},       {U"-12", -12},
        {U"$1F", 31},         {U"-$10", -16},  {U"0", 0},        {U"2147483647", 2147483647},
        {U"-2147483648", -2147483647 - 1},     {U"$7FFFFFFF", 2147483647},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(strToInt(text), value) << toUtf8(text);
}

TEST(StrToInt, RefusesEverythingElseWithTheGermanMessage) {
    for (const char32_t* text : {U"", U" ", U"abc", U"50 ", U"5x", U"+", U"$", U"2147483648",
                                 U"-2147483649", U"1.5", U"$G"}) {
        EXPECT_EQ(refusalOf([&] { strToInt(text); }), notAnInteger(toUtf8(text)));
    }
}

// Found by fuzzing: the message ended at a NUL, read through what().
TEST(StrToInt, NamesANulByItsCode) {
    const std::pair<std::u32string, std::string> cases[] = {
        {std::u32string(U"5\0" "7", 3), notAnInteger("5<U+0000>7")},
        {std::u32string(1, U'\0'), notAnInteger("<U+0000>")},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(refusalOf([&] { strToInt(text); }), message);
    EXPECT_EQ(refusalOf([] { digitValue(U'\0'); }), notAnInteger("<U+0000>"));
}

TEST(DigitValue, ReadsOneCharacterAsAnInteger) {
    EXPECT_EQ(digitValue(U'0'), 0);
    EXPECT_EQ(digitValue(U'9'), 9);
    EXPECT_THROW(digitValue(U'A'), ConvertError);
    EXPECT_THROW(digitValue(U' '), ConvertError);
}

TEST(NamedCharacter, CharactersWithoutAVisibleFormAreNamedByTheirCode) {
    const std::pair<char32_t, const char*> cases[] = {
        {U'a', "\xE2\x80\x9E" "a\xE2\x80\x9C"},
        {U' ', "\xE2\x80\x9E \xE2\x80\x9C"},
        {U'\u00FC', "\xE2\x80\x9E\xC3\xBC\xE2\x80\x9C"},
        {U'\U0001F600', "\xE2\x80\x9E\xF0\x9F\x98\x80\xE2\x80\x9C"},
        {U'\a', "U+0007"},          // control character
        {U'\t', "U+0009"},
        {U'\u007F', "U+007F"},
        {U'\u0085', "U+0085"},
        {U'\u00A0', "U+00A0"},      // no-break space
        {U'\u00AD', "U+00AD"},      // soft hyphen (format)
        {U'\u200B', "U+200B"},      // zero-width space (format)
        {U'\u2028', "U+2028"},      // line separator
        {U'\u3000', "U+3000"},      // ideographic space
        {U'\u0301', "U+0301"},      // combining mark on its own
        {U'\u0378', "U+0378"},      // unassigned
        {U'\uE000', "U+E000"},      // private use
        {U'\U000E0001', "U+E0001"}, // language tag
        {char32_t{0xD800}, "U+D800"},  // lone surrogate
        {char32_t{0x110000}, "U+110000"},  // beyond Unicode
    };
    for (const auto& [c, named] : cases) EXPECT_EQ(namedCharacter(c), named) << static_cast<unsigned long>(c);
}

// Of the characters that show nothing, Unicode's Default_Ignorable_Code_Point
// decides those of the categories that may show something: the same
// verdict as ICU's for every code point.
TEST(NamedCharacter, DefaultIgnorablesAgreeWithIcuForEveryCodePoint) {
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (!hasVisibleForm(static_cast<char32_t>(c))) continue;
        ASSERT_FALSE(u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) << "U+" << std::hex << c;
    }
    for (char32_t filler : {U'\u115F', U'\u1160', U'\u3164', U'\uFFA0'}) {
        EXPECT_TRUE(u_hasBinaryProperty(static_cast<UChar32>(filler), UCHAR_DEFAULT_IGNORABLE_CODE_POINT));
        EXPECT_FALSE(hasVisibleForm(filler));
    }
}

TEST(NamedCharacter, IntegerMessagesShowInvisibleCharactersByTheirCode) {
    const std::pair<const char32_t*, std::string> cases[] = {
        {U"\t5", notAnInteger("<U+0009>5")},
        {U"5\u00A00", notAnInteger("5<U+00A0>0")},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(refusalOf([&] { strToInt(text); }), message);
    EXPECT_EQ(refusalOf([] { digitValue(U'\a'); }), notAnInteger("<U+0007>"));
}

// Every text comes out as valid UTF-8; what is no character becomes U+FFFD.
TEST(Text, Utf8OfEveryKindOfCodePoint) {
    const struct {
        Text text;
        std::string utf8;
    } cases[] = {
        {U"A\u00e4\u20ac\U0001F600", "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {Text{U'a', char32_t{0xD800}, U'b'}, "a\xEF\xBF\xBD" "b"},
        {Text{char32_t{0x110000}}, "\xEF\xBF\xBD"},
        {Text{char32_t{0xFFFFFFFF}}, "\xEF\xBF\xBD"},
        {Text{U'x', char32_t{0}, U'y'}, std::string("x\0y", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(toUtf8(c.text), c.utf8);
}
