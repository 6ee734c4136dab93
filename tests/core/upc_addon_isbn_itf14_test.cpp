#include <gtest/gtest.h>

#include <string>

#include "core/drawing.h"
#include "core/linear/ean_addon.h"
#include "core/linear/ean.h"
#include "core/errors.h"
#include "core/linear/isbn.h"
#include "core/linear/itf14.h"
#include "core/symbologies.h"
#include "core/linear/upc.h"
#include "render/painter.h"
#include "tests/support/decode.h"

using namespace tarvel;

namespace {

// The number sets as ISO/IEC 15420 prints them, typed here apart from the
// encoder's table: "A" odd parity, "B" even parity, "C" the right half.
std::string set(char which, char digit) {
    static const char* const a[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
    static const char* const b[] = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                    "0111001", "0000101", "0010001", "0001001", "0010111"};
    std::string p = which == 'B' ? b[digit - '0'] : a[digit - '0'];
    if (which == 'C')
        for (char& m : p) m = m == '1' ? '0' : '1';
    return p;
}

// Digits in the given sets, one letter per digit, with a separator between.
std::string digitsIn(const std::string& sets, const std::string& digits, const std::string& between = "") {
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0) out += between;
        out += set(sets[i], digits[i]);
    }
    return out;
}

// The modules of a row of the picture, from x over n modules of f pixels.
std::string modulesAt(const QImage& img, int row, int x, int n, int f) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (img.pixel(x + i * f + f / 2, row) & 0xFFFFFF) == 0 ? '1' : '0';
    return out;
}

DrawOutcome drawn(Symbology s, const char32_t* data, const char32_t* addOn = U"", int factor = 1) {
    DrawRequest r;
    r.symbology = s;
    r.data = data;
    r.addOn = addOn;
    r.factor = factor;
    return draw(r);
}

std::string refusalOf(const DrawOutcome& o) { return o.refusal ? o.refusal->message : std::string("(keine)"); }

// A drawing that must be refused, with a refusal that holds `message`.
void expectRefused(Symbology s, const char32_t* data, const char* message, const char32_t* addOn = U"") {
    const DrawOutcome o = drawn(s, data, addOn);
    EXPECT_FALSE(o.symbol) << toUtf8(data) << " " << toUtf8(addOn);
    EXPECT_NE(refusalOf(o).find(message), std::string::npos)
        << toUtf8(data) << " " << toUtf8(addOn) << ": " << refusalOf(o);
}

void expectDecodes(Symbology s, const char32_t* data, const char32_t* addOn, const std::string& expected) {
    for (int f = 1; f <= 3; ++f) {
        const DrawOutcome o = drawn(s, data, addOn, f);
        ASSERT_TRUE(o.symbol) << toUtf8(data) << ": " << refusalOf(o);
        const auto d = testsupport::decode(paintSymbol(*o.symbol, 96), testsupport::zxingFormat(s));
        EXPECT_TRUE(d.valid) << toUtf8(data) << " factor " << f;
        EXPECT_EQ(d.text, expected) << toUtf8(data) << " factor " << f;
    }
}

}  // namespace

TEST(UPCA, ModulesAndPictureFollowTheNumberSets) {
    const std::string expected = "101" + digitsIn("AAAAAA", "036000") + "01010" + digitsIn("CCCCCC", "291452") + "101";
    EXPECT_EQ(upcaModules(U"036000291452"), expected);
    const DrawOutcome o = drawn(Symbology::UPCA, U"03600029145");
    ASSERT_TRUE(o.symbol);
    const QImage img = paintSymbol(*o.symbol, 96);
    // Room of 9 modules for the outside digits on either side.
    EXPECT_EQ(img.width(), 95 + 2 * (1 + 9));
    EXPECT_EQ(modulesAt(img, 0, 10, 95, 1), expected);
    // Below the data bars (50 - 13 rows) only the guards and the outer
    // digits' bars reach: the first and last seven modules after the guards.
    const std::string low = modulesAt(img, 37, 10, 95, 1);
    EXPECT_EQ(low.substr(0, 10), expected.substr(0, 10));
    EXPECT_EQ(low.substr(85, 10), expected.substr(85, 10));
    EXPECT_EQ(low.substr(10, 35), std::string(35, '0'));
    // The first and the last digit stand outside the bars, smaller.
    ASSERT_EQ(o.symbol->texts.size(), 4u);
    EXPECT_EQ(o.symbol->texts[0].text, U"0");
    EXPECT_LT(o.symbol->texts[0].x + 6, 10);
    EXPECT_LT(o.symbol->texts[0].pointSize, o.symbol->texts[1].pointSize);
    EXPECT_EQ(o.symbol->texts[3].text, U"2");
    EXPECT_GE(o.symbol->texts[3].x, 10 + 95);
}

TEST(UPCA, CompletionAndRefusals) {
    const DrawOutcome appended = drawn(Symbology::UPCA, U"03600029145");
    EXPECT_EQ(appended.data, U"036000291452");
    ASSERT_EQ(appended.changes.size(), 1u);
    EXPECT_EQ(appended.changes[0].kind, DataChangeKind::CheckDigitAppended);
    EXPECT_TRUE(drawn(Symbology::UPCA, U"036000291452").changes.empty());
    struct Case { const char32_t* data; const char* message; };
    const Case refused[] = {
        {U"036000291453", "Pr\xC3\xBC" "fziffer 3 falsch, richtig w\xC3\xA4re 2"},
        {U"0360002914", "hier sind es 10 Ziffern"},
        {U"0360002914523", "hier sind es 13 Ziffern"},
        {U"03600029a45", "\xE2\x80\x9E" "a\xE2\x80\x9C ist keine"},
    };
    for (const Case& c : refused) expectRefused(Symbology::UPCA, c.data, c.message);
}

// The four classes of zero suppression, each worked out by hand from the
// UPC-A number (check digits summed by hand), and number system 1.
TEST(UPCE, ZeroSuppressionClasses) {
    struct Case { const char32_t* upca; const char32_t* upce; };
    const Case cases[] = {
        {U"012000003455", U"01234505"},  // manufacturer ends in 000/100/200, item 00000..00999
        {U"012300000451", U"01234531"},  // ends in 00, item 00000..00099
        {U"012340000053", U"01234543"},  // ends in 0, item 00000..00009
        {U"012345000072", U"01234572"},  // item 00005..00009
        {U"112000003452", U"11234502"},  // number system 1
    };
    for (const Case& c : cases) {
        const Suppression s = suppressZeros(c.upca);
        ASSERT_TRUE(s.upce) << toUtf8(c.upca) << ": " << s.refusal;
        EXPECT_EQ(*s.upce, c.upce);
        // And back: the UPC-E number stands for the UPC-A number.
        EXPECT_EQ(withCheckDigit(expandUPCE(Text(c.upce).substr(0, 7))), Text(c.upca));
        expectDecodes(Symbology::UPCE, c.upca, U"", toUtf8(c.upce));
    }
    struct Refused { const char32_t* upca; const char* message; };
    const Refused refused[] = {
        {U"21200000345", "Nummernsysteme 0 und 1, hier ist es 2"},
        {U"01234567890", "zu wenige Nullen"},
        {U"012345000010", "zu wenige Nullen"},  // item 00001 with a manufacturer not ending in 0
        // The refusal names the four rules, each apart from the others.
        {U"012345000010",
         "auf 000, 100 oder 200 mit Artikelnummer 00000\xE2\x80\x93"
         "00999, auf 300, 400 \xE2\x80\xA6 900 mit 00000\xE2\x80\x93"
         "00099, auf 10, 20 \xE2\x80\xA6 90 mit 00000\xE2\x80\x93"
         "00009, nicht auf 0 mit 00005\xE2\x80\x93"
         "00009"},
    };
    for (const Refused& r : refused) expectRefused(Symbology::UPCE, r.upca, r.message);
}

// The number sets carry the number system and the check digit: number
// system 0 with check digit 5 is B A A B B A, number system 1 with check
// digit 2 the complement of B B A A B A.
TEST(UPCE, ModulesCarryNumberSystemAndCheckDigit) {
    struct Case { const char32_t* number; std::string sets; std::string six; };
    const Case cases[] = {
        {U"01234565", "BAABBA", "123456"},
        {U"11234502", "AABBAB", "123450"},
        {U"00000000", "BBBAAA", "000000"},
    };
    for (const Case& c : cases) {
        const std::string expected = "101" + digitsIn(c.sets, c.six) + "010101";
        EXPECT_EQ(upceModules(c.number), expected) << toUtf8(c.number);
        const DrawOutcome o = drawn(Symbology::UPCE, c.number);
        ASSERT_TRUE(o.symbol) << refusalOf(o);
        const QImage img = paintSymbol(*o.symbol, 96);
        EXPECT_EQ(img.width(), 51 + 2 * 10);
        EXPECT_EQ(modulesAt(img, 0, 10, 51, 1), expected);
        ASSERT_EQ(o.symbol->texts.size(), 3u);
        EXPECT_EQ(o.symbol->texts[0].text, Text(c.number).substr(0, 1));
        EXPECT_EQ(o.symbol->texts[1].text, Text(c.number).substr(1, 6));
        EXPECT_EQ(o.symbol->texts[2].text, Text(c.number).substr(7, 1));
        expectDecodes(Symbology::UPCE, c.number, U"", toUtf8(c.number));
    }
}

TEST(UPCE, InputForms) {
    const DrawOutcome seven = drawn(Symbology::UPCE, U"0123456");
    EXPECT_EQ(seven.data, U"01234565");
    ASSERT_EQ(seven.changes.size(), 1u);
    EXPECT_EQ(seven.changes[0].kind, DataChangeKind::CheckDigitAppended);
    // A UPC-A number stays as typed; the symbol carries its UPC-E form.
    const DrawOutcome upca = drawn(Symbology::UPCE, U"012000003455");
    EXPECT_EQ(upca.data, U"012000003455");
    EXPECT_EQ(upca.encoded, Text(U"01234505"));
    struct Case { const char32_t* data; const char* message; };
    const Case refused[] = {
        {U"01234564", "Pr\xC3\xBC" "fziffer 4 falsch, richtig w\xC3\xA4re 5"},
        {U"2123456", "hier ist es 2"},
        {U"123456", "hier sind es 6"},
        {U"012000003454", "Pr\xC3\xBC" "fziffer 4 falsch, richtig w\xC3\xA4re 5"},
    };
    for (const Case& c : refused) expectRefused(Symbology::UPCE, c.data, c.message);
}

// The rules of zero suppression are exclusive: six digits that break them
// stand for a UPC-A number whose UPC-E form is another (worked out by hand).
TEST(UPCE, SixDigitsOutsideTheRulesAreRefused) {
    struct Case {
        const char32_t* data;
        const char* message;
    };
    const Case refused[] = {
        {U"0000005", "f\xC3\xBCnfte Ziffer keine 0 sein. Die UPC-A-Nummer 000000000055 hat die UPC-E-Form 00000505"},
        {U"00000055", "f\xC3\xBCnfte Ziffer keine 0"},
        {U"0123405", "f\xC3\xBCnfte Ziffer keine 0 sein. Die UPC-A-Nummer 012340000053 hat die UPC-E-Form 01234543"},
        {U"0120003", "dritte Ziffer 3 bis 9 sein. Die UPC-A-Nummer 012000000003 hat die UPC-E-Form 01200003"},
        {U"1120003", "dritte Ziffer 3 bis 9"},
        {U"0000054", "vierte Ziffer keine 0 sein. Die UPC-A-Nummer 000000000055 hat die UPC-E-Form 00000505"},
    };
    for (const Case& c : refused) expectRefused(Symbology::UPCE, c.data, c.message);
}

// Five-digit add-ons 00000 to 00009 have the check values 0, 3, 6, 9, 2,
// 5, 8, 1, 4, 7 (3 x the last digit): every parity pattern of the table
// once. Two-digit add-ons by their value modulo 4.
TEST(AddOn, ParityPatterns) {
    struct Case { const char32_t* digits; std::string sets; };
    const Case cases[] = {
        {U"00000", "BBAAA"}, {U"00007", "BABAA"}, {U"00004", "BAABA"}, {U"00001", "BAAAB"},
        {U"00008", "ABBAA"}, {U"00005", "AABBA"}, {U"00002", "AAABB"}, {U"00009", "ABABA"},
        {U"00006", "ABAAB"}, {U"00003", "AABAB"},
        // 3 (5 + 9 + 9) + 9 (1 + 9) = 159: check value 9.
        {U"51999", "AABAB"},
        {U"12", "AA"}, {U"05", "AB"}, {U"14", "BA"}, {U"99", "BB"},
    };
    for (const Case& c : cases) {
        const std::string digits = toUtf8(c.digits);
        EXPECT_EQ(addOnModules(c.digits), "1011" + digitsIn(c.sets, digits, "01")) << digits;
    }
    EXPECT_EQ(addOn5CheckValue(U"51999"), 9);
    EXPECT_EQ(addOn5CheckValue(U"12345"), 1);
}

TEST(AddOn, PlacedRightOfTheMainSymbolWithItsDigitsAbove) {
    const DrawOutcome o = drawn(Symbology::EAN13, U"400638133368", U"12345");
    ASSERT_TRUE(o.symbol) << refusalOf(o);
    const QImage img = paintSymbol(*o.symbol, 96);
    // Main symbol (room 9, 95 modules), gap 10, add-on 47 and the quiet zone.
    const int addOnX = 1 + 9 + 95 + 10;
    EXPECT_EQ(img.width(), addOnX + 47 + 1);
    EXPECT_EQ(modulesAt(img, 40, addOnX, 47, 1), "1011" + digitsIn("BABAA", "12345", "01"));
    EXPECT_EQ(modulesAt(img, 40, addOnX - 10, 10, 1), std::string(10, '0'));
    // No bar reaches into the add-on's digits: the rows below their ink
    // and above the bars are white.
    for (int row : {11, 12, 13}) EXPECT_EQ(modulesAt(img, row, addOnX, 47, 1), std::string(47, '0')) << row;
    EXPECT_EQ(modulesAt(img, 14, addOnX, 47, 1), modulesAt(img, 40, addOnX, 47, 1));
    EXPECT_EQ(o.symbol->texts.back().text, U"12345");
    EXPECT_EQ(o.symbol->texts.back().y, 0);
    EXPECT_EQ(o.encoded, Text(U"4006381333689 12345"));
}

TEST(AddOn, DecodesWithItsMainSymbol) {
    expectDecodes(Symbology::EAN13, U"400638133368", U"12", "4006381333689 12");
    expectDecodes(Symbology::EAN13, U"4006381333689", U"51999", "4006381333689 51999");
    expectDecodes(Symbology::UPCA, U"036000291452", U"05", "036000291452 05");
    expectDecodes(Symbology::UPCA, U"036000291452", U"00009", "036000291452 00009");
    expectDecodes(Symbology::ISBN, U"978-3-16-148410-0", U"51999", "9783161484100 51999");
}

TEST(AddOn, Refusals) {
    struct Case { Symbology s; const char32_t* addOn; const char* message; };
    const Case cases[] = {
        {Symbology::EAN13, U"123", "2 oder 5 Ziffern, hier sind es 3"},
        {Symbology::UPCA, U"1234a", "nur Ziffern"},
        {Symbology::Code39, U"12", "nur f\xC3\xBCr EAN-13, UPC-A und ISBN"},
        {Symbology::EAN8, U"12", "nur f\xC3\xBCr EAN-13, UPC-A und ISBN"},
    };
    for (const Case& c : cases)
        expectRefused(c.s, c.s == Symbology::Code39 ? U"ABC" : U"40063813", c.message, c.addOn);
    DrawRequest low;
    low.symbology = Symbology::EAN13;
    low.data = U"400638133368";
    low.addOn = U"12";
    low.barHeight = U"15";
    EXPECT_NE(refusalOf(draw(low)).find("zu klein f\xC3\xBCr die Zusatzzahl"), std::string::npos) << refusalOf(draw(low));
}

TEST(ISBN, ReadsEveryFormIntoItsEAN13) {
    struct Case { const char32_t* typed; const char32_t* ean; const char32_t* shown; };
    const Case cases[] = {
        {U"978-3-16-148410-0", U"9783161484100", U"ISBN 978-3-16-148410-0"},
        {U"9783161484100", U"9783161484100", U"ISBN 9783161484100"},
        // ISBN-10 with X: 3*10 + 1*9 + 6*8 + 1*7 + 4*6 + 8*5 + 4*4 + 1*3 + 0*2 = 177, 177 mod 11 = 1.
        {U"3-16-148410-X", U"9783161484100", U"ISBN 978-3-16-148410-0"},
        {U"316148410x", U"9783161484100", U"ISBN 9783161484100"},
        {U"ISBN 0-8044-2957-X", U"9780804429573", U"ISBN 978-0-8044-2957-3"},
        {U"979 10 90636 07 1", U"9791090636071", U"ISBN 979-10-90636-07-1"},
    };
    for (const Case& c : cases) {
        const Isbn isbn = readIsbn(c.typed);
        EXPECT_EQ(isbn.ean13, c.ean) << toUtf8(c.typed);
        EXPECT_EQ(isbn.shown, c.shown) << toUtf8(c.typed);
        const DrawOutcome o = drawn(Symbology::ISBN, c.typed);
        ASSERT_TRUE(o.symbol) << refusalOf(o);
        EXPECT_EQ(o.data, Text(c.typed));  // the typed ISBN stays
        EXPECT_EQ(o.symbol->texts.front().text, c.shown);
        EXPECT_EQ(o.symbol->texts.front().y, 0);
        expectDecodes(Symbology::ISBN, c.typed, U"", toUtf8(c.ean));
    }
}

TEST(ISBN, Refusals) {
    struct Case { const char32_t* typed; const char* message; };
    const Case cases[] = {
        {U"3-16-148410-0", "Pr\xC3\xBC" "fziffer 0 falsch, richtig w\xC3\xA4re X"},
        {U"978-3-16-148410-1", "Pr\xC3\xBC" "fziffer 1 falsch, richtig w\xC3\xA4re 0"},
        {U"977-3-16-148410-0", "978 oder 979"},
        {U"31614841X0", "nur als Pr\xC3\xBC" "fziffer einer ISBN-10"},
        {U"3--16-148410-X", "leere Gruppe"},
        {U"3-16-148410-X-", "Bindestrich am Ende"},
        {U"316-148410X", "vier Gruppen"},
        {U"31614841", "hier sind es 8"},
        {U"3161484100\u00BD", "\xC2\xBD"},
        {U"", "keine Ziffern"},
    };
    for (const Case& c : cases) expectRefused(Symbology::ISBN, c.typed, c.message);
}

// 979-0 is the ISMN's range (printed music), with or without hyphens; the
// check digits are right, so only the range refuses them.
TEST(ISBN, TheIsmnRangeIsNoIsbn) {
    struct Case {
        const char32_t* typed;
        const char* message;
    };
    const Case cases[] = {
        {U"979-0-2600-0043-8", "ISBN: 979-0 ist der Bereich der ISMN (Musikalien), keine ISBN"},
        {U"9790260000438", "979-0 ist der Bereich der ISMN"},
        {U"ISBN 979 0 2600 0043 8", "979-0 ist der Bereich der ISMN"},
    };
    for (const Case& c : cases) expectRefused(Symbology::ISBN, c.typed, c.message);
}

TEST(ITF14, PatternBearerAndQuietZones) {
    const Text number = completeITF14(U"1540014128876");
    EXPECT_EQ(number, U"15400141288763");
    // 1 = 3 1 1 1 3 in the bars, 5 = 3 1 3 1 1 in the spaces.
    const std::string p = itf14Pattern(number);
    EXPECT_EQ(p.substr(0, 4), "1111");
    EXPECT_EQ(p.substr(4, 10), "3311131131");
    EXPECT_EQ(p.substr(p.size() - 4), "3111");
    for (int f = 1; f <= 3; ++f) {
        const DrawOutcome o = drawn(Symbology::ITF14, U"1540014128876", U"", f);
        ASSERT_TRUE(o.symbol) << refusalOf(o);
        EXPECT_EQ(o.data, U"15400141288763");
        const QImage img = paintSymbol(*o.symbol, 96);
        const int b = 5 * f, frame = (2 * 5 + 2 * 10 + 135) * f;
        EXPECT_EQ(img.width(), frame + 2);
        EXPECT_EQ(img.height(), 50 + 2 * b + 15);
        // Top and bottom bearer bars run across the whole frame.
        EXPECT_EQ(testsupport::blackColumns(img, 0), "1-" + std::to_string(frame));
        EXPECT_EQ(testsupport::blackColumns(img, b + 50), "1-" + std::to_string(frame));
        EXPECT_EQ(testsupport::blackColumns(img, b + 50 + b), "");
        // In between: the side bearers, ten white modules, the start bar.
        const std::string mid = testsupport::blackColumns(img, b + 25);
        const std::string left = "1-" + std::to_string(b) + "," + std::to_string(1 + b + 10 * f);
        EXPECT_EQ(mid.substr(0, left.size()), left) << mid;
        EXPECT_EQ(mid.substr(mid.rfind(',') + 1), std::to_string(frame - b + 1) + "-" + std::to_string(frame));
    }
    expectDecodes(Symbology::ITF14, U"15400141288763", U"", "15400141288763");
    expectDecodes(Symbology::ITF14, U"00012345678905", U"", "00012345678905");
}

TEST(ITF14, Refusals) {
    struct Case { const char32_t* data; const char* message; };
    const Case cases[] = {
        {U"15400141288762", "Pr\xC3\xBC" "fziffer 2 falsch, richtig w\xC3\xA4re 3"},
        {U"154001412888", "hier sind es 12"},
        {U"154001412887630", "hier sind es 15"},
        {U"154001412887A", "\xE2\x80\x9E" "A\xE2\x80\x9C ist keine"},
    };
    for (const Case& c : cases) expectRefused(Symbology::ITF14, c.data, c.message);
}

// The white these drawings add of their own counts towards the standards'
// quiet zones: UPC's 9 modules outside the bars, ITF-14's 10 inside the
// bearer; an add-on ends the symbol and needs 5 modules of quiet zone after
// it. `one` is the setting for both sides alike; by side, the standard's
// settings give exactly its quiet zones (EAN-13 11 and 7 modules, UPC-A 9
// and 9, UPC-E 9 and the room for its check digit, add-on 5).
TEST(StandardQuietZones, CountTheDrawingsOwnWhite) {
    struct Case {
        Symbology s;
        const char32_t* data;
        const char32_t* addOn;
        int quietZone;
        bool short_;
        int one;          // standardQuietZone
        int left, right;  // standardQuietZones
        int widthBySide;  // the picture with them
    };
    const Case cases[] = {
        {Symbology::UPCA, U"03600029145", U"", 0, false, 0, 0, 9, 9 + 95 + 9},
        {Symbology::UPCE, U"0123456", U"", 0, false, 0, 0, 9, 9 + 51 + 9},
        {Symbology::ITF14, U"1540014128876", U"", 0, false, 0, 0, 0, 2 * 5 + 2 * 10 + 135},
        {Symbology::EAN13, U"400638133368", U"", 2, false, 2, 2, 7, 11 + 95 + 7},
        {Symbology::EAN13, U"400638133368", U"", 1, true, 2, 2, 7, 11 + 95 + 7},  // 11 modules left
        {Symbology::EAN8, U"9638507", U"", 6, true, 7, 7, 7, 7 + 67 + 7},
        {Symbology::EAN13, U"400638133368", U"12345", 5, false, 5, 2, 5, 11 + 95 + 10 + 47 + 5},
        {Symbology::EAN13, U"400638133368", U"12345", 4, true, 5, 2, 5, 11 + 95 + 10 + 47 + 5},  // 5 after it
        {Symbology::ISBN, U"978-3-16-148410-0", U"51", 5, false, 5, 2, 5, 11 + 95 + 10 + 20 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.data) + " + " + toUtf8(c.addOn) + ", quiet zone " + std::to_string(c.quietZone));
        DrawRequest r;
        r.symbology = c.s;
        r.data = c.data;
        r.addOn = c.addOn;
        r.quietZone = c.quietZone;
        const DrawOutcome o = draw(r);
        ASSERT_TRUE(o.symbol) << refusalOf(o);
        bool quietZoneShort = false;
        for (const Shortfall& s : shortfalls(r, *o.symbol))
            if (s.kind == ShortfallKind::QuietZone) quietZoneShort = true;
        EXPECT_EQ(quietZoneShort, c.short_);
        EXPECT_EQ(standardQuietZone(r), c.one);

        const QuietZoneSettings bySide = standardQuietZones(r);
        EXPECT_EQ(bySide.left, c.left);
        EXPECT_EQ(bySide.right, c.right);
        useStandardQuietZones(r);
        const DrawOutcome standard = draw(r);
        ASSERT_TRUE(standard.symbol) << refusalOf(standard);
        EXPECT_EQ(standard.symbol->width, c.widthBySide);
        for (const Shortfall& s : shortfalls(r, *standard.symbol))
            EXPECT_NE(s.kind, ShortfallKind::QuietZone) << s.message;
    }
}

// "Text: nein" leaves out every text and the room kept for it: the add-on's
// digits and their band, an ISBN's heading, UPC's rooms for the outside
// digits. The bars stay where the quiet zone puts them.
TEST(NoText, LeavesOutEveryTextAndItsRoom) {
    struct Case {
        Symbology s;
        const char32_t* data;
        const char32_t* addOn;
        int width, height;  // quiet zone 1, bar height 50, factor 1
        int firstBar;
    };
    const Case cases[] = {
        {Symbology::UPCA, U"03600029145", U"", 1 + 95 + 1, 50, 1},
        {Symbology::UPCE, U"0123456", U"", 1 + 51 + 1, 50, 1},
        {Symbology::EAN13, U"400638133368", U"12345", 1 + 95 + 10 + 47 + 1, 50, 1},
        {Symbology::UPCA, U"03600029145", U"12", 1 + 95 + 10 + 20 + 1, 50, 1},
        {Symbology::ISBN, U"978-3-16-148410-0", U"51999", 1 + 95 + 10 + 47 + 1, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.data) + " + " + toUtf8(c.addOn));
        DrawRequest r;
        r.symbology = c.s;
        r.data = c.data;
        r.addOn = c.addOn;
        r.eanDigits = false;
        EXPECT_FALSE(mayDrawText(r));
        const DrawOutcome o = draw(r);
        ASSERT_TRUE(o.symbol) << refusalOf(o);
        EXPECT_TRUE(o.symbol->texts.empty());
        EXPECT_EQ(o.symbol->width, c.width);
        EXPECT_EQ(o.symbol->height, c.height);
        int firstBar = o.symbol->width, topOfAll = o.symbol->height;
        for (const Bar& b : o.symbol->bars) {
            firstBar = std::min(firstBar, b.x1);
            topOfAll = std::min(topOfAll, b.top);
        }
        EXPECT_EQ(firstBar, c.firstBar);
        // The add-on's bars start at the top like the main symbol's.
        for (const Bar& b : o.symbol->bars) EXPECT_EQ(b.top, 0);
        const QImage img = paintSymbol(*o.symbol, 96);
        const std::string read = toUtf8(o.encoded ? *o.encoded : o.data);
        EXPECT_EQ(testsupport::decode(img, testsupport::zxingFormat(c.s), 0).text, read);
    }
}
