// The drawing core without a window: what the data field shows after each
// request, and the symbol's size or the refusal with its kind and message.

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

#include "core/drawing.h"
#include "tests/support/sample_symbols.h"

using namespace tarvel;

namespace {

struct Case {
    const char* name;
    Symbology symbology;
    const char32_t* data;
    const char32_t* field;  // the data text afterwards
    int width = 0, height = 0;         // of the symbol, when drawn
    std::optional<RefusalKind> kind{};  // when refused
    std::string message{};              // part of the refusal's message
    const char32_t* barHeight = U"50";
    int factor = 1, quietZone = 1, textSize = 8;
};

constexpr auto kWarning = RefusalKind::Warning;
constexpr auto kError = RefusalKind::Error;

std::string notAnInteger(const std::string& text) { return "'" + text + "' ist kein g\xC3\xBCltiger Integerwert"; }

const std::string kBarHeightRange = "Die Barcode-H\xC3\xB6he muss zwischen 0 und 32767 liegen.";

const Case kCases[] = {
    // Code 39: the data is drawn as typed, or refused unchanged.
    {"code39", Symbology::Code39, U"400638133368", U"400638133368", 225, 65},
    {"code39 refuses a star", Symbology::Code39, U"AB*C", U"AB*C", 0, 0, kWarning,
     "Das Zeichen \xE2\x80\x9E*\xE2\x80\x9C kann in Code 39 nicht dargestellt werden"},
    {"code39 bar height no integer", Symbology::Code39, U"ABC", U"ABC", 0, 0, kError, notAnInteger("5O"), U"5O"},
    {"code39 data checked before the bar height", Symbology::Code39, U"a", U"a", 0, 0, kWarning,
     "kann in Code 39", U"5O"},

    // Interleaved 2 of 5: an odd count gets its check digit first.
    {"i25 odd", Symbology::Interleaved2of5, U"1234567", U"12345670", 2 + 9 + 4 * 18, 65},
    {"i25 even", Symbology::Interleaved2of5, U"400638133368", U"400638133368", 119, 65},
    {"i25 empty", Symbology::Interleaved2of5, U"", U"", 11, 65},
    {"i25 check digit kept when the bar height fails", Symbology::Interleaved2of5, U"12345", U"123457", 0, 0,
     kError, notAnInteger("x5"), U"x5"},
    {"i25 odd names odd positions first", Symbology::Interleaved2of5, U"1AB", U"1AB", 0, 0, kError,
     notAnInteger("B")},
    {"i25 even names the leftmost", Symbology::Interleaved2of5, U"12A4B6", U"12A4B6", 0, 0, kError,
     notAnInteger("A")},
    {"i25 even reads the bar height before the digits", Symbology::Interleaved2of5, U"12A4", U"12A4", 0, 0,
     kError, notAnInteger("x"), U"x"},

    // EAN-13: cut, refuse short, append the check digit, read the bar height.
    {"ean13", Symbology::EAN13, U"400638133368", U"4006381333689", 115, 50},
    {"ean13 corrects the check digit", Symbology::EAN13, U"4006381333680", U"4006381333689", 115, 50},
    {"ean13 cuts behind the check digit", Symbology::EAN13, U"012345678901XYZ", U"0123456789012", 115, 50},
    {"ean13 short", Symbology::EAN13, U"12345678901", U"12345678901", 0, 0, kWarning,
     "Bitte 12 oder 13 Zahlen eingeben!!"},
    {"ean13 cut stays when a digit fails", Symbology::EAN13, U"1A34567890B2XY", U"1A34567890B2", 0, 0, kError,
     notAnInteger("B")},
    {"ean13 check digit stays when the bar height fails", Symbology::EAN13, U"400638133368", U"4006381333689",
     0, 0, kError, notAnInteger("fuenfzig"), U"fuenfzig"},
    {"ean13 check digit stays when the bar height is out of range", Symbology::EAN13, U"400638133368",
     U"4006381333689", 0, 0, kWarning, kBarHeightRange, U"40000"},
    {"ean13 factor 3", Symbology::EAN13, U"400638133368", U"4006381333689", 341, 60, {}, "", U"50", 3},

    // EAN-8 alike.
    {"ean8", Symbology::EAN8, U"400638133368", U"40063812", 69, 50},
    {"ean8 short", Symbology::EAN8, U"123456", U"123456", 0, 0, kWarning, "Bitte 7 oder 8 Zahlen eingeben!!"},
    {"ean8 cut stays when a digit fails", Symbology::EAN8, U"1A3456B9", U"1A3456B", 0, 0, kError,
     notAnInteger("B")},

    // Code 128: subset C pads an odd count, after refusing non-digits.
    {"code128 A", Symbology::Code128A, U"400638133368", U"400638133368", 169, 65},
    {"code128 B", Symbology::Code128B, U"400638133368", U"400638133368", 169, 65},
    {"code128 C", Symbology::Code128C, U"400638133368", U"400638133368", 103, 65},
    {"code128 GS1", Symbology::Code128GS1, U"400638133368", U"400638133368", 180, 65},
    {"code128 C pads", Symbology::Code128C, U"123", U"1230", 2 + 11 * 2 + 35, 65},
    {"code128 C refuses a letter unchanged", Symbology::Code128C, U"1a2", U"1a2", 0, 0, kWarning,
     "\xE2\x80\x9E" "a\xE2\x80\x9C kann in Code 128 C"},
    {"code128 C pad stays when the bar height fails", Symbology::Code128C, U"123", U"1230", 0, 0, kError,
     notAnInteger("5O"), U"5O"},
    {"code128 B refuses an umlaut", Symbology::Code128B, U"Gr\u00FC\u00DFe", U"Gr\u00FC\u00DFe", 0, 0, kWarning,
     "\xE2\x80\x9E\xC3\xBC\xE2\x80\x9C kann in Code 128 B"},
    {"code128 GS1 refuses what lies between its range and the start characters", Symbology::Code128GS1,
     U"01\u0080", U"01\u0080", 0, 0, kWarning,
     "Das Zeichen U+0080 kann in Code 128 EAN nicht dargestellt werden. Erlaubt sind die Zeichen vom "
     "Leerzeichen bis \xE2\x80\x9E~\xE2\x80\x9C (Codes 32 bis 127), also keine Umlaute."},
    {"code128 A refuses lower case", Symbology::Code128A, U"Gross", U"Gross", 0, 0, kWarning,
     "\xE2\x80\x9Er\xE2\x80\x9C kann in Code 128 A"},

    // Settings are checked before any completion.
    {"factor 0", Symbology::Interleaved2of5, U"123", U"123", 0, 0, kWarning,
     "Der Faktor muss zwischen 1 und 3 liegen.", U"50", 0},
    {"factor 4", Symbology::EAN13, U"400638133368", U"400638133368", 0, 0, kWarning,
     "Der Faktor muss zwischen 1 und 3 liegen.", U"50", 4},
    {"quiet zone negative", Symbology::Code39, U"A", U"A", 0, 0, kWarning,
     "Die Ruhezone muss zwischen 0 und 999 liegen.", U"50", 1, -1},
    {"quiet zone 1000", Symbology::Code128C, U"1", U"1", 0, 0, kWarning,
     "Die Ruhezone muss zwischen 0 und 999 liegen.", U"50", 1, 1000},
    {"quiet zone 999", Symbology::Code39, U"", U"", 2 * 999 + 31, 65, {}, "", U"50", 1, 999},
    {"text size negative", Symbology::Code39, U"A", U"A", 0, 0, kWarning,
     "Die Textgr\xC3\xB6\xC3\x9F" "e muss zwischen 0 und 500 liegen.", U"50", 1, 1, -1},
    {"text size in the millions", Symbology::Code39, U"A", U"A", 0, 0, kWarning,
     "Die Textgr\xC3\xB6\xC3\x9F" "e muss zwischen 0 und 500 liegen.", U"50", 1, 1, 5000000},
    {"text size 500", Symbology::Code39, U"", U"", 2 + 31, 50 + 500 + 7, {}, "", U"50", 1, 1, 500},
    {"bar height negative", Symbology::Code39, U"A", U"A", 0, 0, kWarning, kBarHeightRange, U"-20"},
    {"bar height above the range", Symbology::Code39, U"A", U"A", 0, 0, kWarning, kBarHeightRange, U"2147483647"},
    {"bar height 0 with a text line", Symbology::Code39, U"", U"", 33, 15, {}, "", U"0"},
    {"bar height 0 without a text line", Symbology::Code39, U"", U"", 0, 0, kWarning,
     "Die Barcode-H\xC3\xB6he ist zu klein: ohne Textzeile muss sie mindestens 1 Pixel betragen.", U"0", 1, 1, 0},
    {"bar height in hexadecimal", Symbology::Code39, U"", U"", 33, 0x20, {}, "", U"$20", 1, 1, 0},
};

DrawRequest request(Symbology symbology, TextView data, const char32_t* barHeight, int factor, int quietZone,
                    int textSize) {
    DrawRequest r;
    r.symbology = symbology;
    r.data = Text(data);
    r.barHeight = barHeight;
    r.factor = factor;
    r.quietZone = quietZone;
    r.textSize = textSize;
    return r;
}

}  // namespace

TEST(Drawing, CompletionAndRefusalOrderOfEachSymbology) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const DrawOutcome out = draw(request(c.symbology, c.data, c.barHeight, c.factor, c.quietZone, c.textSize));
        EXPECT_EQ(toUtf8(out.data), toUtf8(c.field));
        if (c.kind) {
            ASSERT_TRUE(out.refusal.has_value());
            EXPECT_FALSE(out.symbol.has_value());
            EXPECT_EQ(out.refusal->kind, *c.kind);
            EXPECT_NE(out.refusal->message.find(c.message), std::string::npos) << out.refusal->message;
        } else {
            ASSERT_FALSE(out.refusal.has_value()) << out.refusal->message;
            ASSERT_TRUE(out.symbol.has_value());
            EXPECT_EQ(out.symbol->width, c.width);
            EXPECT_EQ(out.symbol->height, c.height);
            EXPECT_EQ(out.barHeight, strToInt(c.barHeight));
        }
    }
}

TEST(Drawing, TextLineShowsTheCompletedData) {
    DrawRequest r;
    r.symbology = Symbology::Interleaved2of5;
    r.data = U"12345";
    const DrawOutcome out = draw(r);
    ASSERT_TRUE(out.symbol);
    ASSERT_EQ(out.symbol->texts.size(), 1u);
    EXPECT_EQ(out.symbol->texts[0].text, U"123457");
    // EAN digits off: no text at all, and no room for the leading digit.
    r.symbology = Symbology::EAN13;
    r.data = U"400638133368";
    r.eanDigits = false;
    const DrawOutcome ean = draw(r);
    ASSERT_TRUE(ean.symbol);
    EXPECT_TRUE(ean.symbol->texts.empty());
    EXPECT_EQ(ean.symbol->width, 97);
}

// Subset C completes the data before the bar height is read, so a bar
// height that is no integer still leaves the padded digits; a letter stops
// the completion before anything changes.
TEST(Drawing, Code128KeepsItsCompletionWhenALaterStepRefuses) {
    DrawRequest r;
    r.symbology = Symbology::Code128C;
    r.data = U"123";
    r.barHeight = U"5O";
    const DrawOutcome refused = draw(r);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->kind, RefusalKind::Error);
    EXPECT_EQ(refused.data, U"1230");

    r.data = U"1a2";
    const DrawOutcome letter = draw(r);
    ASSERT_TRUE(letter.refusal);
    EXPECT_EQ(letter.refusal->kind, RefusalKind::Warning);
    EXPECT_EQ(letter.data, U"1a2");

    // The GS1 form carries FNC1 after its start: one symbol character more.
    r.barHeight = U"50";
    r.data = U"400638133368";
    r.symbology = Symbology::Code128B;
    const DrawOutcome plain = draw(r);
    r.symbology = Symbology::Code128GS1;
    const DrawOutcome gs1 = draw(r);
    ASSERT_TRUE(plain.symbol && gs1.symbol);
    EXPECT_EQ(gs1.symbol->width - plain.symbol->width, 11);
}

TEST(Drawing, UnknownSymbologyIsRefused) {
    DrawRequest r;
    r.symbology = static_cast<Symbology>(99);
    const DrawOutcome out = draw(r);
    ASSERT_TRUE(out.refusal);
    EXPECT_EQ(out.refusal->kind, RefusalKind::Warning);
    EXPECT_FALSE(out.symbol);
}

// Found by fuzzing: a bar height of 0 (with a text line below) and EAN data
// bars shorter than their 13 rows of shortening gave bars of no rows at all.
TEST(Drawing, EveryBarCoversRowsInsideThePicture) {
    struct Low { Symbology symbology; const char32_t* data; const char32_t* barHeight; int factor; };
    const Low cases[] = {
        {Symbology::Code39, U"", U"0", 2},
        {Symbology::Interleaved2of5, U"12", U"0", 1},
        {Symbology::Code128A, U"", U"0", 1},
        {Symbology::EAN13, U"400638133368", U"0", 3},
        {Symbology::EAN13, U"400638133368", U"12", 1},
        {Symbology::EAN8, U"4006381", U"5", 2},
    };
    for (const Low& c : cases) {
        DrawRequest r;
        r.symbology = c.symbology;
        r.data = c.data;
        r.barHeight = c.barHeight;
        r.factor = c.factor;
        const DrawOutcome out = draw(r);
        SCOPED_TRACE(toUtf8(c.data) + " bar height " + toUtf8(c.barHeight));
        ASSERT_TRUE(out.symbol) << out.refusal->message;
        for (const Bar& b : out.symbol->bars) {
            EXPECT_TRUE(0 <= b.x1 && b.x1 < b.x2 && b.x2 <= out.symbol->width) << b.x1 << ".." << b.x2;
            EXPECT_TRUE(0 < b.bottom && b.bottom <= out.symbol->height) << "bottom " << b.bottom;
        }
    }
}

// A request that may not draw text gets bars alone (tarvel-cli then starts
// without fonts); one that may, for each symbology, does draw some.
TEST(Drawing, MayDrawTextTellsWhichDrawingsCarryText) {
    for (const testsupport::SampleSymbol& c : testsupport::kSampleSymbols) {
        for (int textSize : {0, 8}) {
            for (bool eanDigits : {false, true}) {
                DrawRequest r = c.request();
                r.textSize = textSize;
                r.eanDigits = eanDigits;
                const DrawOutcome out = draw(r);
                SCOPED_TRACE(toUtf8(c.data) + " add-on " + toUtf8(c.addOn) + " text size " + std::to_string(textSize) +
                             (eanDigits ? " with digits" : " without digits"));
                ASSERT_TRUE(out.symbol) << out.refusal->message;
                const bool carriesText = std::any_of(out.symbol->texts.begin(), out.symbol->texts.end(),
                                                     [](const TextItem& t) { return t.pointSize > 0 && !t.text.empty(); });
                EXPECT_EQ(carriesText, mayDrawText(r));
            }
        }
    }
}

TEST(Drawing, TooLargePicturesNameTheInputThatMakesThemSo) {
    const Text long676(676, U'A');
    const Text long2100(2100, U'A');
    struct Limit {
        const char* name;
        Symbology symbology;
        const Text& data;
        const char32_t* barHeight;
        int factor, quietZone, textSize;
        std::string message;
    };
    const std::string limits = " Pixel gro\xC3\x9F; erlaubt sind h\xC3\xB6" "chstens 32767 Pixel je Seite und 67108864 Pixel insgesamt.";
    const Limit cases[] = {
        // 676 characters at factor 3 are a fine label; 32700 pixels of bars
        // under them would be 32543 x 32715 pixels.
        {"bar height", Symbology::Code39, long676, U"32700", 3, 1, 8,
         "Die Barcode-H\xC3\xB6he ist zu gro\xC3\x9F: das Bild w\xC3\xA4re 32543 \xC3\x97 32715" + limits +
             " Bei dieser Breite darf es h\xC3\xB6" "chstens 2062 Pixel hoch sein."},
        {"data", Symbology::Code39, long2100, U"50", 1, 1, 8,
         "Die Daten sind zu lang: das Bild w\xC3\xA4re 33633 \xC3\x97 65" + limits},
        {"quiet zone", Symbology::Code39, long676, U"50", 3, 200, 8,
         "Die Ruhezone ist zu breit: das Bild w\xC3\xA4re 32941 \xC3\x97 65" + limits},
        {"text size", Symbology::Code128B, Text(U"A"), U"32767", 1, 1, 8,
         "Die Textgr\xC3\xB6\xC3\x9F" "e ist zu gro\xC3\x9F: das Bild w\xC3\xA4re 48 \xC3\x97 32782" + limits +
             " Bei dieser Breite darf es h\xC3\xB6" "chstens 32767 Pixel hoch sein."},
        {"ean bars and their extra rows", Symbology::EAN13, Text(U"400638133368"), U"32767", 3, 1, 8,
         "Die Barcode-H\xC3\xB6he ist zu gro\xC3\x9F: das Bild w\xC3\xA4re 341 \xC3\x97 32777"},
        {"no height", Symbology::Code39, Text(U"A"), U"0", 1, 1, 0,
         "Die Barcode-H\xC3\xB6he ist zu klein: ohne Textzeile muss sie mindestens 1 Pixel betragen."},
    };
    for (const Limit& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawOutcome out = draw(request(c.symbology, c.data, c.barHeight, c.factor, c.quietZone, c.textSize));
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->kind, RefusalKind::Warning);
        EXPECT_EQ(out.refusal->message.substr(0, c.message.size()), c.message);
    }
    // Just inside the area: 2048 rows of 32767 pixels.
    // 2044 characters are 32735 modules; quiet zones of 16 make 32767.
    DrawRequest r = request(Symbology::Code39, Text(2044, U'-'), U"2048", 1, 16, 0);
    const DrawOutcome fits = draw(r);
    ASSERT_TRUE(fits.symbol) << fits.refusal->message;
    EXPECT_EQ(fits.symbol->width, 32767);
    EXPECT_EQ(static_cast<long long>(fits.symbol->width) * fits.symbol->height, 32767LL * 2048);
    r.barHeight = U"2049";
    EXPECT_TRUE(draw(r).refusal);
}

TEST(Drawing, InvisibleCharactersAreNamedByTheirCode) {
    const std::pair<Symbology, const char32_t*> cases[] = {
        {Symbology::Code39, U"AB\a"},
        {Symbology::Code128A, U"AB\a"},  // subset A cannot carry control characters here either
        {Symbology::Code128C, U"12\a"},
    };
    for (const auto& [symbology, data] : cases) {
        DrawRequest r;
        r.symbology = symbology;
        r.data = data;
        const DrawOutcome out = draw(r);
        ASSERT_TRUE(out.refusal);
        EXPECT_NE(out.refusal->message.find("Das Zeichen U+0007 kann in"), std::string::npos) << out.refusal->message;
    }
    DrawRequest r;
    r.symbology = Symbology::EAN8;
    r.data = U"123\u200B4567";
    const DrawOutcome ean = draw(r);
    ASSERT_TRUE(ean.refusal);
    EXPECT_EQ(ean.refusal->kind, RefusalKind::Error);
    EXPECT_EQ(ean.refusal->message, "'<U+200B>' ist kein g\xC3\xBCltiger Integerwert");
}

namespace {

struct Change {
    DataChangeKind kind;
    std::string description;
    std::string refusal;
    bool operator==(const Change&) const = default;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << "{" << static_cast<int>(c.kind) << ", \"" << c.description << "\", \"" << c.refusal << "\"}";
}

struct ChangeCase {
    const char* name;
    Symbology symbology;
    const char32_t* data;
    std::vector<Change> changes;
    bool refused = false;
    const char32_t* barHeight = U"50";
    int factor = 1;
};

constexpr auto kCut = DataChangeKind::CutToLength;
constexpr auto kReplaced = DataChangeKind::CheckDigitReplaced;
constexpr auto kAppended = DataChangeKind::CheckDigitAppended;
constexpr auto kPadded = DataChangeKind::PaddedWithZero;

const std::string kCheckDigit = "Pr\xC3\xBC" "fziffer ";
const Change kPad{kPadded, "0 angeh\xC3\xA4ngt (gerade Ziffernzahl)",
                  "ungerade Ziffernzahl f\xC3\xBCr Code 128 C (eine 0 w\xC3\xBCrde erg\xC3\xA4nzt)"};

Change appended(const char* digit) { return {kAppended, kCheckDigit + digit + " angeh\xC3\xA4ngt", ""}; }

Change replaced(const std::string& wrong, const char* right) {
    return {kReplaced, kCheckDigit + wrong + " ersetzt durch " + right,
            kCheckDigit + wrong + " falsch, richtig w\xC3\xA4re " + right};
}

Change cut(int to, const char* noun, const std::string& dropped, const std::string& refusal) {
    return {kCut, "auf " + std::to_string(to) + " " + noun + " gek\xC3\xBCrzt, \xE2\x80\x9E" + dropped + "\xE2\x80\x9C gestrichen",
            refusal};
}

const ChangeCase kChangeCases[] = {
    // EAN-13: 4006381333689 is complete.
    {"ean13 appends", Symbology::EAN13, U"400638133368", {appended("9")}},
    {"ean13 right check digit", Symbology::EAN13, U"4006381333689", {}},
    {"ean13 wrong check digit", Symbology::EAN13, U"4006381333680", {replaced("0", "9")}},
    {"ean13 cut behind a right check digit", Symbology::EAN13, U"400638133368945",
     {cut(13, "Ziffern", "45", "EAN-13 hat 13 Ziffern, hier sind es 15")}},
    {"ean13 cut behind a wrong check digit: the cut first", Symbology::EAN13, U"400638133368045",
     {cut(13, "Ziffern", "45", "EAN-13 hat 13 Ziffern, hier sind es 15"), replaced("0", "9")}},
    {"ean13 a letter in the check digit's place", Symbology::EAN13, U"012345678901XYZ",
     {cut(13, "Ziffern", "YZ", "EAN-13 hat 13 Ziffern, hier sind es 15"), replaced("\xE2\x80\x9EX\xE2\x80\x9C", "2")}},
    {"ean13 an invisible check digit by its code", Symbology::EAN13, U"400638133368\t\a",
     {cut(13, "Ziffern", "<U+0007>", "EAN-13 hat 13 Ziffern, hier sind es 14"), replaced("U+0009", "9")}},
    {"ean13 short", Symbology::EAN13, U"12345678901", {}, true},
    {"ean13 without a check digit the cut took it too", Symbology::EAN13, U"1A34567890B2XY",
     {cut(12, "Zeichen", "XY", "EAN-13 hat 13 Ziffern, hier sind es 14")}, true},
    {"ean13 appended check digit kept when the bar height fails", Symbology::EAN13, U"400638133368",
     {appended("9")}, true, U"fuenfzig"},
    {"ean13 cut and replacement kept when the bar height fails", Symbology::EAN13, U"400638133368045",
     {cut(13, "Ziffern", "45", "EAN-13 hat 13 Ziffern, hier sind es 15"), replaced("0", "9")}, true, U"40000"},
    {"ean13 settings refused before any change", Symbology::EAN13, U"400638133368045", {}, true, U"50", 4},

    // EAN-8: 40063812 is complete.
    {"ean8 appends", Symbology::EAN8, U"4006381", {appended("2")}},
    {"ean8 right check digit", Symbology::EAN8, U"40063812", {}},
    {"ean8 cut behind a wrong check digit", Symbology::EAN8, U"400638133368",
     {cut(8, "Ziffern", "3368", "EAN-8 hat 8 Ziffern, hier sind es 12"), replaced("3", "2")}},
    {"ean8 without a check digit the cut took it", Symbology::EAN8, U"1A3456B9",
     {cut(7, "Zeichen", "9", kCheckDigit + "9 w\xC3\xBCrde gestrichen")}, true},
    {"ean8 short", Symbology::EAN8, U"123456", {}, true},

    // Interleaved 2 of 5: an odd count gets its check digit.
    {"i25 odd", Symbology::Interleaved2of5, U"1234567", {appended("0")}},
    {"i25 even", Symbology::Interleaved2of5, U"400638133368", {}},
    {"i25 empty", Symbology::Interleaved2of5, U"", {}},
    {"i25 check digit kept when the bar height fails", Symbology::Interleaved2of5, U"12345", {appended("7")}, true,
     U"x5"},
    {"i25 odd with a letter", Symbology::Interleaved2of5, U"1AB", {}, true},

    // Code 128 C pads an odd count; the other variants take the data as typed.
    {"code128 C odd", Symbology::Code128C, U"123", {kPad}},
    {"code128 C even", Symbology::Code128C, U"1234", {}},
    {"code128 C pad kept when the bar height fails", Symbology::Code128C, U"123", {kPad}, true, U"5O"},
    {"code128 C letter refused before the pad", Symbology::Code128C, U"1a2", {}, true},
    {"code128 A", Symbology::Code128A, U"123", {}},
    {"code128 B", Symbology::Code128B, U"123", {}},
    {"code128 GS1", Symbology::Code128GS1, U"123", {}},
    {"code39", Symbology::Code39, U"123", {}},
};

}  // namespace

TEST(Drawing, NamesEveryChangeTheCompletionMakes) {
    for (const ChangeCase& c : kChangeCases) {
        SCOPED_TRACE(c.name);
        const DrawOutcome out = draw(request(c.symbology, c.data, c.barHeight, c.factor, 1, 8));
        EXPECT_EQ(out.refusal.has_value(), c.refused) << (out.refusal ? out.refusal->message : "");
        std::vector<Change> changes;
        for (const DataChange& d : out.changes) changes.push_back({d.kind, d.description, d.refusal});
        EXPECT_EQ(changes, c.changes);
    }
}
