#include "core/linear/isbn.h"

#include <vector>

#include "core/linear/ean.h"
#include "core/errors.h"
#include "core/linear/upc.h"

namespace tarvel {

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSeparator(char32_t c) { return c == U'-' || c == U' '; }

[[noreturn]] void refuse(const std::string& why) { throw InputRejected("ISBN: " + why); }

}  // namespace

char32_t isbn10CheckCharacter(TextView nine) {
    int sum = 0;
    for (std::size_t i = 0; i < 9; ++i) sum += digitValue(nine[i]) * static_cast<int>(10 - i);
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? U'X' : static_cast<char32_t>(U'0' + check);
}

namespace {

// The typed text without a leading "ISBN" (or "isbn") and the blanks and
// colons after it.
TextView withoutIsbnLabel(TextView typed) {
    TextView t = typed;
    if (t.size() >= 4 && (t.substr(0, 4) == U"ISBN" || t.substr(0, 4) == U"isbn")) {
        t.remove_prefix(4);
        while (!t.empty() && (t.front() == U' ' || t.front() == U':')) t.remove_prefix(1);
    }
    return t;
}

// The characters of an ISBN and the groups its hyphens (or spaces) make.
struct IsbnGroups {
    Text chars;                        // digits, "X" as the last of ten
    std::vector<std::size_t> lengths;  // one group when typed without separators
    bool grouped() const { return lengths.size() > 1; }
};

// The groups: no empty one, only digits and an ISBN-10's final "X".
IsbnGroups readGroups(TextView t) {
    IsbnGroups g{{}, {0}};
    for (const char32_t c : t) {
        if (isSeparator(c)) {
            if (g.lengths.back() == 0) refuse("leere Gruppe zwischen Bindestrichen oder am Anfang");
            g.lengths.push_back(0);
            continue;
        }
        const bool lastOfTen = c == U'X' || c == U'x';
        if (!isDigit(c) && !lastOfTen) refuse("das Zeichen " + namedCharacter(c) + " geh\xC3\xB6rt nicht in eine ISBN");
        g.chars += lastOfTen ? U'X' : c;
        ++g.lengths.back();
    }
    if (g.lengths.back() == 0) refuse(g.chars.empty() ? "keine Ziffern" : "Bindestrich am Ende");
    const std::size_t xAt = g.chars.find(U'X');
    if (xAt != Text::npos && !(g.chars.size() == 10 && xAt == 9))
        refuse("\xE2\x80\x9EX\xE2\x80\x9C steht nur als Pr\xC3\xBC" "fziffer einer ISBN-10");
    return g;
}

[[noreturn]] void refuseCheckCharacter(char32_t typed, char32_t right) {
    refuse(
        "Pr\xC3\xBC"
        "fziffer " +
        std::string(1, static_cast<char>(typed)) + " falsch, richtig w\xC3\xA4re " +
        std::string(1, static_cast<char>(right)));
}

// The rules of an ISBN-10: four groups with the check character last, the
// check character right. Its EAN-13 is 978, its first nine digits and a new
// check digit.
Text ean13OfIsbn10(const IsbnGroups& g) {
    if (g.grouped() && (g.lengths.size() != 4 || g.lengths.back() != 1))
        refuse(
            "eine ISBN-10 hat vier Gruppen, die letzte ist die Pr\xC3\xBC"
            "fziffer");
    const TextView nine = TextView(g.chars).substr(0, 9);
    const char32_t check = isbn10CheckCharacter(nine);
    if (g.chars[9] != check) refuseCheckCharacter(g.chars[9], check);
    return withCheckDigit(U"978" + Text(nine));
}

// The rules of an ISBN-13: prefix 978 or 979 (not 979-0), five groups (the prefix first,
// the check digit last), the check digit right. It is its own EAN-13.
Text ean13OfIsbn13(const IsbnGroups& g) {
    if (g.chars.substr(0, 3) != U"978" && g.chars.substr(0, 3) != U"979")
        refuse("eine ISBN-13 beginnt mit 978 oder 979, nicht mit " + toUtf8(g.chars.substr(0, 3)));
    // The GS1 prefix 979-0 is the ISMN's (GS1 General Specifications, the
    // GS1 prefixes): printed music, not books.
    if (g.chars.substr(0, 4) == U"9790") refuse("979-0 ist der Bereich der ISMN (Musikalien), keine ISBN");
    if (g.grouped() && (g.lengths.size() != 5 || g.lengths[0] != 3 || g.lengths.back() != 1))
        refuse(
            "eine ISBN-13 hat f\xC3\xBCnf Gruppen: 978 oder 979, drei weitere, die Pr\xC3\xBC"
            "fziffer");
    Text ean13 = withCheckDigit(TextView(g.chars).substr(0, 12));
    if (ean13.back() != g.chars.back()) refuseCheckCharacter(g.chars.back(), ean13.back());
    return ean13;
}

// The thirteen digits with hyphens between the groups of `lengths`.
Text hyphenated(TextView ean13, const std::vector<std::size_t>& lengths) {
    Text out;
    std::size_t at = 0;
    for (std::size_t g = 0; g < lengths.size(); ++g) {
        if (g > 0) out += U'-';
        out += ean13.substr(at, lengths[g]);
        at += lengths[g];
    }
    return out;
}

}  // namespace

Isbn readIsbn(TextView typed) {
    const IsbnGroups g = readGroups(withoutIsbnLabel(typed));
    Isbn out;
    // An ISBN-10's groups stand in its ISBN-13 after the group 978; its last
    // group, the check character, becomes the new check digit.
    std::vector<std::size_t> groups13 = g.lengths;
    if (g.chars.size() == 10) {
        out.ean13 = ean13OfIsbn10(g);
        groups13.insert(groups13.begin(), 3);
    } else if (g.chars.size() == 13) {
        out.ean13 = ean13OfIsbn13(g);
    } else {
        refuse("eine ISBN hat 10 oder 13 Zeichen, hier sind es " + std::to_string(g.chars.size()));
    }
    out.shown = U"ISBN " + (g.grouped() ? hyphenated(out.ean13, groups13) : out.ean13);
    return out;
}

Symbol encodeIsbn(const Isbn& isbn, const DrawSettings& s, bool digits, TextView addOn) {
    // The ISBN line takes a band above the bars, in the size of the digits
    // outside a UPC symbol.
    const int pointSize = eanPointSize(s.factor) * 3 / 4;
    const int band = pointSize * 3 / 2 + 2;
    Symbol sym = encodeEAN13WithAddOn(isbn.ean13, s, digits, addOn);
    if (!digits) return sym;
    requirePictureSize(PictureSize{sym.width, static_cast<long long>(sym.height) + band, 0, 0});
    for (Bar& b : sym.bars) {
        b.top += band;
        b.bottom += band;
    }
    for (TextItem& t : sym.texts) t.y += band;
    sym.height += band;
    sym.texts.insert(sym.texts.begin(), TextItem{s.quietZone, 0, pointSize, isbn.shown});
    return sym;
}

}  // namespace tarvel
