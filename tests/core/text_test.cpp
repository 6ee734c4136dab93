#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text.h"

using namespace tarvel;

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
                                 U"-2147483649", U"1.5", U"\t5", U"$G"}) {
        try {
            strToInt(text);
            ADD_FAILURE() << "accepted " << toUtf8(text);
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + toUtf8(text) + "' ist kein g\xC3\xBCltiger Integerwert");
        }
    }
}

TEST(DigitValue, ReadsOneCharacterAsAnInteger) {
    EXPECT_EQ(digitValue(U'0'), 0);
    EXPECT_EQ(digitValue(U'9'), 9);
    EXPECT_THROW(digitValue(U'A'), ConvertError);
    EXPECT_THROW(digitValue(U' '), ConvertError);
}
