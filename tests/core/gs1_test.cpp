#include <gtest/gtest.h>

#include "tests/core/symbol_values.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/linear/code128_auto.h"
#include "core/drawing.h"
#include "core/errors.h"
#include "core/gs1/ai_table.h"
#include "core/gs1/element_string.h"
#include "core/gs1/linters.h"
#include "core/linear/gs1_128.h"
#include "render/painter.h"
#include "tests/support/decode.h"

using namespace tarvel;
using testsupport::values;

namespace {

DrawOutcome drawn(const char32_t* data, int factor = 1) {
    DrawRequest r;
    r.symbology = Symbology::GS1_128;
    r.data = data;
    r.factor = factor;
    return draw(r);
}

std::string refusalOf(const DrawOutcome& o) { return o.refusal ? o.refusal->message : std::string("(keine)"); }

}  // namespace

// Fields of fixed and variable length in every position: a separating
// FNC1 (GS in what a scanner sends) follows a field whose length is not
// predefined by its identifier, unless it is the last.
TEST(GS1128, ElementStringsAndSeparators) {
    struct Case {
        const char32_t* typed;
        const char* sent;
    };
    const Case cases[] = {
        {U"(01)04006381333931(17)261231(10)ABC123", "01040063813339311726123110ABC123"},
        {U"(10)ABC(01)04006381333931",
         "10ABC\x1D"
         "0104006381333931"},
        {U"(01)04006381333931(21)XYZ(17)261200",
         "010400638133393121XYZ\x1D"
         "17261200"},
        {U"(400)PO-1/2(8004)GIAI:1",
         "400PO-1/2\x1D"
         "8004GIAI:1"},
        // SSCC 34012345000000000 + check 0 (3 x 9 + 1 x 13 = 40).
        {U"(00)340123450000000000", "00340123450000000000"},
        {U"(02)04006381333931(37)24(3103)001250",
         "020400638133393137"
         "24\x1D"
         "3103001250"},
        {U"(410)4006381333931(421)27612345(20)07",
         "4104006381333931421"
         "27612345\x1D"
         "2007"},
        {U"(8003)04006381333931A1(30)5",
         "800304006381333931A1\x1D"
         "305"},
        {U"(11)240229(13)991231(15)000100(414)4006381333931", "1124022913991231150001004144006381333931"},
        {U"(10)a(b)c", "10a(b)c"},
    };
    for (const Case& c : cases) {
        const Gs1ElementString g = parseGs1128(c.typed).elementString;
        EXPECT_EQ(toUtf8(g.transmitted), c.sent) << toUtf8(c.typed);
        EXPECT_EQ(g.shown, Text(c.typed));
        for (int f = 1; f <= 3; ++f) {
            const DrawOutcome o = drawn(c.typed, f);
            ASSERT_TRUE(o.symbol) << refusalOf(o);
            EXPECT_EQ(o.data, Text(c.typed));
            EXPECT_EQ(o.encoded, g.transmitted);
            ASSERT_EQ(o.symbol->texts.size(), 1u);
            EXPECT_EQ(o.symbol->texts[0].text, Text(c.typed));
            const auto d = testsupport::decode(paintSymbol(*o.symbol, 96), ZXing::BarcodeFormat::Code128);
            EXPECT_TRUE(d.valid) << toUtf8(c.typed) << " factor " << f;
            EXPECT_EQ(d.symbologyId, "]C1");
            EXPECT_EQ(d.text, c.sent) << "factor " << f;
        }
    }
}

// Start C, FNC1, the pairs of 01 and the GTIN and of 10, Code B, "A",
// "B"; the check sum worked out by hand: 105 + 102 + 2 x 1 + 3 x 4 + 4 x 0
// + 5 x 63 + 6 x 81 + 7 x 33 + 8 x 39 + 9 x 31 + 10 x 10 + 11 x 100
// + 12 x 33 + 13 x 34 = 3882 = 37 x 103 + 71.
TEST(GS1128, SymbolValuesWorkedOutByHand) {
    const Gs1128Data g = parseGs1128(U"(01)04006381333931(10)AB");
    const Code128Encoding e = shortestCode128(g.items());
    EXPECT_EQ(e.start, Code128Variant::C);
    EXPECT_EQ(values(e.symbolText), (std::vector<int>{102, 1, 4, 0, 63, 81, 33, 39, 31, 10, 100, 33, 34, 71}));
}

TEST(GS1128, RefusalsNameTheIdentifierAndTheFault) {
    struct Case {
        const char32_t* typed;
        const char* message;
    };
    const Case cases[] = {
        {U"(01)04006381333932",
         "(01): Pr\xC3\xBC"
         "fziffer 2 falsch, richtig w\xC3\xA4re 1"},
        {U"(00)340123450000000001",
         "(00): Pr\xC3\xBC"
         "fziffer 1 falsch, richtig w\xC3\xA4re 0"},
        {U"(414)4006381333932",
         "(414): Pr\xC3\xBC"
         "fziffer 2 falsch"},
        {U"(8003)04006381333932A1",
         "(8003): Pr\xC3\xBC"
         "fziffer 2 falsch"},
        {U"(01)0400638133393", "(01): GTIN hat 14 Zeichen, hier sind es 13"},
        {U"(17)261331", "(17): Monat 13 gibt es nicht"},
        {U"(17)260431", "(17): Tag 31 gibt es im Monat 04 nicht"},
        {U"(15)230229", "(15): Tag 29 gibt es im Monat 02 nicht"},
        {U"(11)2401x1", "(11): \xE2\x80\x9Ex\xE2\x80\x9C an Stelle 5 ist keine Ziffer"},
        {U"(10)ABC DEF", "(10): das Zeichen \xE2\x80\x9E \xE2\x80\x9C"},
        {U"(21)\u00E9", "(21): das Zeichen \xE2\x80\x9E\xC3\xA9\xE2\x80\x9C geh\xC3\xB6rt nicht zum GS1-Zeichensatz"},
        {U"(10)123456789012345678901", "(10): BATCH/LOT hat 1 bis 20 Zeichen, hier sind es 21"},
        {U"(01)04006381333931(10)", "(10): keine Daten"},
        {U"(23)X", "(23): diesen Datenbezeichner kennt das Programm nicht"},
        {U"(5000)1", "(5000): diesen Datenbezeichner kennt das Programm nicht"},
        {U"(3106)000001", "(3106): diesen Datenbezeichner"},
        {U"(421)2A6123",
         "(421): \xE2\x80\x9E"
         "A\xE2\x80\x9C an Stelle 2 ist keine Ziffer"},
        {U"0104006381333931", "beginnen mit einem Datenbezeichner in Klammern"},
        {U"", "braucht Daten"},
        {U"(8004)123456789012345678901234567890(400)123456789012345",
         "h\xC3\xB6"
         "chstens 48 Zeichen, hier sind es 53"},
    };
    for (const Case& c : cases) {
        const DrawOutcome o = drawn(c.typed);
        EXPECT_FALSE(o.symbol) << toUtf8(c.typed);
        EXPECT_NE(refusalOf(o).find(c.message), std::string::npos) << toUtf8(c.typed) << ": " << refusalOf(o);
        EXPECT_EQ(o.data, Text(c.typed));
    }
}

namespace {

// The refusal of an element string read for the given symbology, or "" when
// it is read.
std::string refusalFor(const char32_t* typed, std::string_view symbology = "GS1 QR-Code") {
    try {
        parseGs1ElementString(typed, symbology);
        return "";
    } catch (const InputRejected& e) {
        return e.what();
    }
}

}  // namespace

// AIs the hand-written table lacked, now rows of the generated one: drawn as
// GS1-128 and read back, and refused with the reason.
TEST(Gs1ElementString, AisOfTheWholeDictionary) {
    const char32_t* accepted[] = {
        U"(99)ABC-123/x",
        U"(01)04006381333931(240)ADD-1",
        U"(01)04006381333931(7003)2612311530",
        U"(01)04006381333931(8200)http://example.com/p?id=1",
        U"(00)340123450000000000(4300)M%C3%BCller",
        U"(01)04006381333931(712)CN-123",
    };
    for (const char32_t* typed : accepted) {
        const DrawOutcome o = drawn(typed);
        ASSERT_TRUE(o.symbol) << toUtf8(typed) << ": " << refusalOf(o);
        const auto d = testsupport::decode(paintSymbol(*o.symbol, 96), ZXing::BarcodeFormat::Code128);
        EXPECT_EQ(d.text, toUtf8(parseGs1ElementString(typed, "GS1-128").transmitted)) << toUtf8(typed);
    }
    struct Case {
        const char32_t* typed;
        const char* message;
    };
    const Case refused[] = {
        {U"(99)A B", "GS1-128 (99): das Zeichen \xE2\x80\x9E \xE2\x80\x9C geh\xC3\xB6rt nicht zum GS1-Zeichensatz"},
        {U"(240)1234567890123456789012345678901", "GS1-128 (240): ADDITIONAL ID hat 1 bis 30 Zeichen, hier sind es 31"},
        {U"(7003)2612312460", "GS1-128 (7003): Stunde 24 gibt es nicht (Uhrzeit HHMM)"},
        {U"(7003)2612001530", "GS1-128 (7003): Tag 00 gibt es im Monat 12 nicht (Datum JJMMTT)"},
        {U"(7003)261231", "GS1-128 (7003): EXPIRY TIME hat 10 Zeichen, hier sind es 6"},
        {U"(8200)http://x.de/#1",
         "GS1-128 (8200): das Zeichen \xE2\x80\x9E#\xE2\x80\x9C geh\xC3\xB6rt nicht zum GS1-Zeichensatz"},
        {U"(4300)100%",
         "GS1-128 (4300): nach \xE2\x80\x9E%\xE2\x80\x9C an Stelle 4 folgen nicht zwei Hexadezimalziffern"},
        {U"(712)ABCDEFGHIJKLMNOPQRSTU", "GS1-128 (712): NHRN CN hat 1 bis 20 Zeichen, hier sind es 21"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(refusalOf(drawn(c.typed)).rfind(c.message, 0), 0u) << refusalOf(drawn(c.typed));
}

// Each enforced linter and character set with data that pass and data that
// fail, through an AI whose component carries it.
TEST(Gs1ElementString, LintersAndCharacterSets) {
    struct Case {
        const char32_t* typed;
        const char* fault;
    };  // fault "" = accepted
    const Case cases[] = {
        // csumalpha: the GMN of the GS1 General Specifications' example.
        {U"(8013)1987654Ad4X4bL5ttr2310c2K", ""},
        {U"(8013)1987654Ad4X4bL5ttr2310c2L",
         "(8013): Pr\xC3\xBC"
         "fzeichen \xE2\x80\x9E"
         "2L\xE2\x80\x9C falsch, richtig w\xC3\xA4ren \xE2\x80\x9E"
         "2K\xE2\x80\x9C"},
        {U"(8014)1987654Ad4X4bL5ttr2310c2K", ""},
        {U"(8014)100096",
         "(8014): \xE2\x80\x9E"
         "100096\xE2\x80\x9C besteht nur aus Ziffern"},  // hasnondigit
        {U"(8017)123456789012345675", ""},
        {U"(8017)123456789012345670",
         "(8017): Pr\xC3\xBC"
         "fziffer 0 falsch, richtig w\xC3\xA4re 5"},  // csum
        {U"(7006)240229", ""},
        {U"(7006)260229", "(7006): Tag 29 gibt es im Monat 02 nicht (Datum JJMMTT)"},  // yymmdd
        {U"(7006)261200", "(7006): Tag 00 gibt es im Monat 12 nicht"},
        {U"(7250)20000229", ""},
        {U"(7250)19000229", "(7250): Tag 29 gibt es im Monat 02 nicht (Datum JJJJMMTT)"},  // yyyymmdd
        {U"(7250)20261301", "(7250): Monat 13 gibt es nicht (Datum JJJJMMTT)"},
        {U"(8008)26123123", ""},
        {U"(8008)261231235959", ""},
        {U"(8008)26123124", "(8008): Stunde 24 gibt es nicht"},       // hh
        {U"(8008)2612312360", "(8008): Minute 60 gibt es nicht"},     // mi
        {U"(8008)261231235960", "(8008): Sekunde 60 gibt es nicht"},  // ss
        {U"(8008)261231235", "(8008): PROD TIME hat 8, 10 oder 12 Zeichen, hier sind es 9"},
        {U"(7003)2612310060", "(7003): Minute 60 gibt es nicht (Uhrzeit HHMM)"},  // hhmi
        {U"(422)276", ""},
        {U"(422)999", "(422): L\xC3\xA4ndercode 999 gibt es nicht (ISO 3166)"},  // iso3166
        {U"(423)276040", ""},
        {U"(423)27604", "(423): COUNTRY - INITIAL PROCESS hat 3, 6, 9, 12 oder 15 Zeichen, hier sind es 5"},
        {U"(423)276041", "(423): L\xC3\xA4ndercode 041 gibt es nicht"},
        {U"(7030)999AB", ""},
        {U"(7030)998AB", "(7030): L\xC3\xA4ndercode 998 gibt es nicht"},  // iso3166999
        {U"(4307)DE", ""},
        {U"(4307)XX", "(4307): L\xC3\xA4ndercode XX gibt es nicht"},  // iso3166alpha2
        {U"(4307)AD", ""},  // the first and the last code, and either side of them
        {U"(4307)ZW", ""},
        {U"(4307)AA", "(4307): L\xC3\xA4ndercode AA gibt es nicht"},
        {U"(4307)ZZ", "(4307): L\xC3\xA4ndercode ZZ gibt es nicht"},
        {U"(3911)978123", ""},
        {U"(3911)000123", "(3911): W\xC3\xA4hrungscode 000 gibt es nicht (ISO 4217)"},  // iso4217
        {U"(7252)9", ""},
        {U"(7252)3",
         "(7252): Geschlecht (ISO 5218: 0, 1, 2 oder 9) \xE2\x80\x9E"
         "3\xE2\x80\x9C gibt es nicht"},
        {U"(8001)00100150000191", ""},
        {U"(8001)00000150000101",
         "(8001): \xE2\x80\x9E"
         "0000\xE2\x80\x9C darf nicht null sein"},  // nonzero
        {U"(8001)00100150000121",
         "(8001): Wickelrichtung (0, 1 oder 9) \xE2\x80\x9E"
         "2\xE2\x80\x9C gibt es nicht"},
        {U"(8003)14006381333931",
         "(8003): \xE2\x80\x9E"
         "1\xE2\x80\x9C muss 0 sein"},  // zero
        {U"(8006)040063813339310202", ""},
        {U"(8006)040063813339310302", "(8006): Teil 03 von 02 gibt es nicht"},  // pieceoftotal
        {U"(8006)040063813339310001", "(8006): Teil 00 von 01 gibt es nicht"},
        {U"(4300)100%25", ""},
        {U"(4300)100%2G", "(4300): nach \xE2\x80\x9E%\xE2\x80\x9C an Stelle 4 folgen nicht zwei Hexadezimalziffern"},
        {U"(4321)1", ""},
        {U"(4321)2",
         "(4321): Ja/Nein-Angabe (0 oder 1) \xE2\x80\x9E"
         "2\xE2\x80\x9C gibt es nicht"},  // yesno
        {U"(4330)001234-", ""},
        {U"(4330)001234", ""},
        {U"(4330)001234+", "(4330): \xE2\x80\x9E+\xE2\x80\x9C ist kein Bindestrich"},  // hyphen
        {U"(4309)18000000003600000000", ""},
        {U"(4309)18000000013600000000",
         "(4309): Breite 1800000001 liegt \xC3\xBC"
         "ber 1800000000"},  // latitude
        {U"(4309)00000000003600000001",
         "(4309): L\xC3\xA4nge 3600000001 liegt \xC3\xBC"
         "ber 3600000000"},  // longitude
        {U"(7258)2/3", ""},
        {U"(7258)3/2",
         "(7258): \xE2\x80\x9E"
         "3/2\xE2\x80\x9C ist keine Position einer Folge"},  // posinseqslash
        {U"(8011)120", ""},
        {U"(8011)012",
         "(8011): \xE2\x80\x9E"
         "012\xE2\x80\x9C darf nicht mit 0 beginnen"},  // nozeroprefix
        {U"(8007)DE89370400440532013000", ""},
        {U"(8007)DE88370400440532013000",
         "(8007): Pr\xC3\xBC"
         "fziffern 88 der IBAN falsch"},  // iban
        {U"(8007)D189370400440532013000",
         "(8007): \xE2\x80\x9E"
         "D1"},
        // Character sets: CSET 39 ("Y") and base64url ("Z").
        {U"(8010)0614141AB#-/1", ""},
        {U"(8010)0614141ab",
         "(8010): das Zeichen \xE2\x80\x9E"
         "a\xE2\x80\x9C an Stelle 8 geh\xC3\xB6rt nicht zum GS1-Zeichensatz 39"},
        {U"(8030)Ab-_9xyz==", ""},
        {U"(8030)Ab+c",
         "(8030): das Zeichen \xE2\x80\x9E+\xE2\x80\x9C an Stelle 3 geh\xC3\xB6rt nicht zum base64url-Alphabet"},
        {U"(8030)A=bc", "(8030): das Zeichen \xE2\x80\x9E=\xE2\x80\x9C an Stelle 2"},
        // The length of all components together.
        {U"(421)2761234567890", "(421): SHIP TO POST hat 4 bis 12 Zeichen, hier sind es 13"},
    };
    for (const Case& c : cases) {
        const std::string r = refusalFor(c.typed);
        if (*c.fault == '\0') EXPECT_EQ(r, "") << toUtf8(c.typed);
        else EXPECT_EQ(r.rfind(std::string("GS1 QR-Code ") + c.fault, 0), 0u) << toUtf8(c.typed) << ": " << r;
    }
}

// The symbology's name leads every refusal; the 48 characters are GS1-128's
// limit, not the element string's.
TEST(Gs1ElementString, MessagesNameTheSymbologyInUse) {
    EXPECT_EQ(refusalFor(U"(17)261331", "GS1 QR-Code"), "GS1 QR-Code (17): Monat 13 gibt es nicht (Datum JJMMTT)");
    EXPECT_EQ(refusalFor(U"(17)261331", "GS1-128"), "GS1-128 (17): Monat 13 gibt es nicht (Datum JJMMTT)");
    EXPECT_EQ(refusalFor(U"", "GS1 DataMatrix").rfind("GS1 DataMatrix braucht Daten", 0), 0u);
    EXPECT_EQ(refusalFor(U"17261231", "GS1 DataMatrix").rfind("GS1 DataMatrix-Daten beginnen", 0), 0u);
    const char32_t* long53 = U"(8004)123456789012345678901234567890(400)123456789012345";
    EXPECT_EQ(refusalFor(long53), "");
    EXPECT_NE(refusalOf(drawn(long53))
                  .find("GS1-128 tr\xC3\xA4gt h\xC3\xB6"
                        "chstens 48 Zeichen"),
              std::string::npos);
}

// GS follows an element exactly when its AI's length is not predefined and
// another element follows; the flags of the dictionary agree with the
// first-two-digit prefixes of predefined length in the GS1 General
// Specifications (7.8.5).
TEST(Gs1ElementString, SeparatorsFollowElementsOfUndefinedLength) {
    struct Case {
        const char32_t* typed;
        const char* sent;
        std::vector<bool> separators;
    };
    const Case cases[] = {
        {U"(3103)001250(99)A",
         "3103001250"
         "99A",
         {false, false}},
        {U"(99)A(01)04006381333931",
         "99A\x1D"
         "0104006381333931",
         {true, false}},
        {U"(8006)040063813339310202(4321)1(423)276",
         "8006040063813339310202\x1D"
         "43211\x1D"
         "423276",
         {true, true, false}},
        {U"(4309)18000000003600000000(7006)240229",
         "430918000000003600000000\x1D"
         "7006240229",
         {true, false}},
        {U"(415)4006381333931(8020)R1(12)261231",
         "4154006381333931"
         "8020R1\x1D"
         "12261231",
         {false, true, false}},
    };
    for (const Case& c : cases) {
        const Gs1ElementString g = parseGs1ElementString(c.typed, "GS1 QR-Code");
        EXPECT_EQ(toUtf8(g.transmitted), c.sent) << toUtf8(c.typed);
        std::vector<bool> separators;
        for (const Gs1Element& e : g.elements) separators.push_back(e.separatorFollows);
        EXPECT_EQ(separators, c.separators) << toUtf8(c.typed);
    }
    const std::string_view predefined[] = {"00", "01", "02", "03", "04", "11", "12", "13", "14", "15", "16",
                                           "17", "18", "19", "20", "31", "32", "33", "34", "35", "36", "41"};
    for (const Gs1AiDefinition& d : gs1AiTable()) {
        const bool listed = std::find(std::begin(predefined), std::end(predefined), d.ai.substr(0, 2)) !=
                            std::end(predefined);
        EXPECT_EQ(d.predefinedLength, listed) << d.ai;
    }
}

// The generated rows as the dictionary states them: ranges expanded, flags,
// Digital Link key qualifiers, req and ex as written, titles in UTF-8.
TEST(Gs1AiTable, RowsAsTheDictionaryStatesThem) {
    for (std::string_view ai : {"3100", "3105", "3900", "3909", "91", "99", "7039", "8200"})
        EXPECT_NE(findGs1Ai(ai), nullptr) << ai;
    for (std::string_view ai : {"3106", "23", "9", "310", "0", "", "99999", "5000"})
        EXPECT_EQ(findGs1Ai(ai), nullptr) << ai;
    const Gs1AiDefinition& gtin = *findGs1Ai("01");
    EXPECT_EQ(gtin.title, "GTIN");
    EXPECT_TRUE(gtin.predefinedLength && gtin.digitalLinkAttribute && gtin.digitalLinkPrimaryKey);
    EXPECT_EQ(gtin.dlpkeyQualifiers, "22,10,21|235");
    EXPECT_EQ(gtin.ex, "255,37");
    EXPECT_EQ(findGs1Ai("414")->dlpkeyQualifiers, "254|7040");
    EXPECT_TRUE(findGs1Ai("00")->digitalLinkPrimaryKey);
    EXPECT_EQ(findGs1Ai("00")->dlpkeyQualifiers, "");
    EXPECT_FALSE(findGs1Ai("10")->digitalLinkPrimaryKey);
    EXPECT_FALSE(findGs1Ai("21")->digitalLinkAttribute);
    EXPECT_EQ(findGs1Ai("250")->req, "01+21,03+21,8006+21");
    EXPECT_EQ(findGs1Ai("3141")->title, "AREA (m\xC2\xB2)");
    EXPECT_EQ(findGs1Ai("3141")->ex, "314n");
    const Gs1AiDefinition& grai = *findGs1Ai("8003");  // N1,zero N13,csum,gcppos1 [X..16]
    ASSERT_EQ(grai.components.size(), 3u);
    EXPECT_EQ(grai.components[1].set, Gs1CharacterSet::Numeric);
    EXPECT_EQ(grai.components[1].minLength, 13);
    EXPECT_EQ(std::vector<std::string_view>(grai.components[1].linters.begin(), grai.components[1].linters.end()),
              (std::vector<std::string_view>{"csum", "gcppos1"}));
    EXPECT_TRUE(grai.components[2].optional);
    EXPECT_EQ(grai.components[2].set, Gs1CharacterSet::Cset82);
    EXPECT_EQ(grai.minLength(), 14);
    EXPECT_EQ(grai.maxLength(), 30);
    EXPECT_EQ(findGs1Ai("8010")->components[0].set, Gs1CharacterSet::Cset39);
    EXPECT_EQ(findGs1Ai("8030")->components[0].set, Gs1CharacterSet::Base64Url);
    EXPECT_GT(gs1AiTable().size(), 500u);
}

// Every linter the dictionary names is checked here, except those listed
// as not enforced (core/gs1/linters.cpp); a new one in a newer dictionary
// shows here.
TEST(Gs1AiTable, EveryLinterIsEnforcedOrListedAsNot) {
    const std::set<std::string_view> notEnforced = {"gcppos1",     "gcppos2",    "mediatype",     "importeridx",
                                                    "packagetype", "couponcode", "couponposoffer"};
    for (const Gs1AiDefinition& d : gs1AiTable())
        for (const Gs1Component& c : d.components)
            for (std::string_view l : c.linters)
                EXPECT_NE(isGs1LinterEnforced(l), notEnforced.count(l) == 1) << d.ai << " " << l;
}

// The elements view into their element string's own `shown`: a copy and a
// move point them into theirs, so that they outlive the typed text and the
// element string they came from.
TEST(Gs1ElementString, ElementsViewTheirOwnShownTextAfterCopyAndMove) {
    const auto viewsInto = [](const Gs1ElementString& g) {
        const TextView shown(g.shown);
        std::vector<std::pair<Text, Text>> elements;
        for (const Gs1Element& e : g.elements) {
            const bool aiInside = e.ai.data() >= shown.data() &&
                                  e.ai.data() + e.ai.size() <= shown.data() + shown.size();
            const bool valueInside = e.value.data() >= shown.data() &&
                                     e.value.data() + e.value.size() <= shown.data() + shown.size();
            if (!aiInside || !valueInside) return std::vector<std::pair<Text, Text>>();
            elements.emplace_back(e.ai, e.value);
        }
        return elements;
    };
    const std::vector<std::pair<Text, Text>> expected = {{U"01", U"04006381333931"},
                                                         {U"17", U"261231"},
                                                         {U"10", U"ABC123"}};
    auto typed = std::make_unique<Text>(U"(01)04006381333931(17)261231(10)ABC123");
    auto original = std::make_unique<Gs1ElementString>(parseGs1ElementString(*typed, "GS1-128"));
    typed.reset();
    EXPECT_EQ(viewsInto(*original), expected);

    Gs1ElementString copied(*original);
    Gs1ElementString assigned;
    assigned = *original;
    Gs1ElementString moved(std::move(*original));
    original.reset();
    EXPECT_EQ(viewsInto(copied), expected);
    EXPECT_EQ(viewsInto(assigned), expected);
    EXPECT_EQ(viewsInto(moved), expected);
    Gs1ElementString moveAssigned;
    moveAssigned = std::move(copied);
    EXPECT_EQ(viewsInto(moveAssigned), expected);
    EXPECT_EQ(moveAssigned.shown, U"(01)04006381333931(17)261231(10)ABC123");
}
