#include "core/gs1/element_string.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/errors.h"
#include "core/gs1/linters.h"

namespace tarvel {

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// The identifier is digits: its UTF-8 is its characters.
[[noreturn]] void refuse(std::string_view symbology, std::string_view ai, const std::string& why) {
    throw InputRejected(std::string(symbology) + " (" + std::string(ai) + "): " + why);
}

bool isBase64UrlCharacter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || isDigit(c) || c == U'-' || c == U'_';
}

// Calls f(least, most) with the lengths the data may have for each number
// of components used (all mandatory ones, then one optional after another),
// from the least to the most characters, until f returns true.
template <class F>
bool anyLengthRange(const Gs1AiDefinition& d, F f) {
    int least = 0, most = 0;
    for (std::size_t i = 0; i < d.components.size(); ++i) {
        const Gs1Component& c = d.components[i];
        least += c.minLength;
        most += c.maxLength;
        const bool lastMandatory = i + 1 == d.components.size() || d.components[i + 1].optional;
        if ((c.optional || lastMandatory) && f(least, most)) return true;
    }
    return false;
}

// The lengths as a refusal names them, touching ranges merged: "14 bis 30",
// "6 oder 12".
std::vector<std::pair<int, int>> allowedLengths(const Gs1AiDefinition& d) {
    std::vector<std::pair<int, int>> ranges;
    anyLengthRange(d, [&](int least, int most) {
        if (!ranges.empty() && ranges.back().second + 1 >= least) ranges.back().second = most;
        else ranges.emplace_back(least, most);
        return false;
    });
    return ranges;
}

std::string lengthsText(const std::vector<std::pair<int, int>>& ranges) {
    std::string out;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i > 0) out += i + 1 == ranges.size() ? " oder " : ", ";
        const auto [least, most] = ranges[i];
        out += std::to_string(least);
        if (most != least) out += (most == least + 1 ? " oder " : " bis ") + std::to_string(most);
    }
    return out;
}

// Whether n characters are among the lengths, without gathering them:
// merging touching ranges leaves what they hold as it is.
bool lengthAllowed(const Gs1AiDefinition& d, int n) {
    return anyLengthRange(d, [n](int least, int most) { return n >= least && n <= most; });
}

void checkLength(const Gs1AiDefinition& d, std::string_view ai, TextView v, std::string_view symbology) {
    const int n = static_cast<int>(v.size());
    if (lengthAllowed(d, n)) return;
    const auto ranges = allowedLengths(d);
    const std::string title = d.title.empty() ? std::string("Das Datenfeld") : std::string(d.title);
    refuse(symbology, ai, title + " hat " + lengthsText(ranges) + " Zeichen, hier sind es " + std::to_string(n));
}

void checkCharacters(const Gs1Component& c, std::string_view ai, TextView v, std::size_t from, std::size_t length,
                     std::string_view symbology) {
    for (std::size_t i = from; i < from + length; ++i) {
        const char32_t ch = v[i];
        const auto at = [i] { return " an Stelle " + std::to_string(i + 1); };
        switch (c.set) {
        case Gs1CharacterSet::Numeric:
            if (!isDigit(ch)) refuse(symbology, ai, namedCharacter(ch) + at() + " ist keine Ziffer");
            break;
        case Gs1CharacterSet::Cset82:
            if (!isGs1Character(ch))
                refuse(symbology, ai, "das Zeichen " + namedCharacter(ch) + " geh\xC3\xB6rt nicht zum GS1-Zeichensatz");
            break;
        case Gs1CharacterSet::Cset39:
            if (!isGs1Cset39Character(ch))
                refuse(symbology, ai,
                       "das Zeichen " + namedCharacter(ch) + at() +
                           " geh\xC3\xB6rt nicht zum GS1-Zeichensatz 39 (Ziffern, Gro\xC3\x9F"
                           "buchstaben, # - /)");
            break;
        case Gs1CharacterSet::Base64Url:
            // "=" pads the end only, once or twice.
            if (!isBase64UrlCharacter(ch) &&
                !(ch == U'=' && v.size() - i <= 2 && v.find_first_not_of(U'=', i) == TextView::npos))
                refuse(symbology, ai,
                       "das Zeichen " + namedCharacter(ch) + at() +
                           " geh\xC3\xB6rt nicht zum base64url-Alphabet (Buchstaben, Ziffern, - _)");
            break;
        }
    }
}

// An identifier in parentheses: "(" then two to four digits, then ")".
std::size_t identifierLength(TextView t, std::size_t at) {
    if (at >= t.size() || t[at] != U'(') return 0;
    std::size_t i = at + 1;
    while (i < t.size() && i - at <= 4 && isDigit(t[i])) ++i;
    if (i >= t.size() || t[i] != U')' || i - at - 1 < 2) return 0;
    return i + 1 - at;
}

}  // namespace

bool isGs1Character(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || isDigit(c)) return true;
    return c < 128 && std::u32string_view(U"!\"%&'()*+,-./:;<=>?_").find(c) != std::u32string_view::npos;
}

bool isGs1Cset39Character(char32_t c) {
    return (c >= U'A' && c <= U'Z') || isDigit(c) || c == U'#' || c == U'-' || c == U'/';
}

void checkGs1ElementData(const Gs1AiDefinition& d, TextView value, std::string_view symbology) {
    const std::string_view ai = d.ai;
    if (value.empty()) refuse(symbology, ai, "keine Daten");
    checkLength(d, ai, value, symbology);
    // Each component takes its length from what is left; the length check
    // has made sure that the data end where a component may end.
    auto forEachPart = [&](auto&& f) {
        for (std::size_t at = 0, i = 0; at < value.size(); ++i) {
            const std::size_t length = std::min<std::size_t>(d.components[i].maxLength, value.size() - at);
            f(d.components[i], at, length);
            at += length;
        }
    };
    forEachPart([&](const Gs1Component& c, std::size_t from, std::size_t length) {
        checkCharacters(c, ai, value, from, length, symbology);
    });
    // The characters are now all ASCII; short data (all the table's) need
    // no string for the linters. The buffer is left unset: only what is
    // copied into it is read.
    std::array<char, 128> buffer;
    std::string longer;
    std::string_view ascii;
    if (value.size() <= buffer.size()) {
        for (std::size_t k = 0; k < value.size(); ++k) buffer[k] = static_cast<char>(value[k]);
        ascii = std::string_view(buffer.data(), value.size());
    } else {
        longer.assign(value.begin(), value.end());
        ascii = longer;
    }
    forEachPart([&](const Gs1Component& c, std::size_t from, std::size_t length) {
        for (std::string_view linter : c.linters) {
            const std::string fault = gs1LinterFault(linter, ascii.substr(from, length));
            if (!fault.empty()) refuse(symbology, ai, fault);
        }
    });
}

Gs1ElementString parseGs1ElementString(TextView t, std::string_view symbology) {
    if (t.empty())
        throw InputRejected(std::string(symbology) +
                            " braucht Daten wie \xE2\x80\x9E(01)04006381333931(10)ABC123\xE2\x80\x9C.");
    if (identifierLength(t, 0) == 0)
        throw InputRejected(
            std::string(symbology) +
            "-Daten beginnen mit einem Datenbezeichner in Klammern, etwa \xE2\x80\x9E(01)\xE2\x80\x9C.");
    std::vector<Gs1Element> elements;
    elements.reserve(static_cast<std::size_t>(std::count(t.begin(), t.end(), U'(')));
    std::size_t at = 0;
    while (at < t.size()) {
        const std::size_t idLength = identifierLength(t, at);
        const TextView ai = t.substr(at + 1, idLength - 2);
        // The value runs to the next identifier in parentheses; a "(" that
        // starts none is data.
        std::size_t end = at + idLength;
        while (end < t.size() && identifierLength(t, end) == 0) end = std::min(t.find(U'(', end + 1), t.size());
        const TextView value = t.substr(at + idLength, end - at - idLength);
        // Two to four digits.
        std::array<char, 4> digits{};
        const std::size_t aiSize = std::min(ai.size(), digits.size());
        for (std::size_t k = 0; k < aiSize; ++k) digits[k] = static_cast<char>(ai[k]);
        const std::string_view aiDigits(digits.data(), aiSize);
        const Gs1AiDefinition* d = findGs1Ai(aiDigits);
        if (!d) refuse(symbology, aiDigits, "diesen Datenbezeichner kennt das Programm nicht");
        checkGs1ElementData(*d, value, symbology);
        elements.push_back({ai, value, d, false});
        at = end;
    }
    return assembledGs1ElementString(std::move(elements));
}

Gs1ElementString assembledGs1ElementString(std::vector<Gs1Element> elements) {
    Gs1ElementString out;
    out.elements = std::move(elements);
    // GS1 General Specifications, the element strings of predefined length
    // (7.8.5): a separator follows every element
    // whose length is not predefined, unless it ends the element string.
    std::size_t shown = 0, transmitted = 0;
    for (std::size_t i = 0; i < out.elements.size(); ++i) {
        Gs1Element& e = out.elements[i];
        e.separatorFollows = i + 1 < out.elements.size() && !e.definition->predefinedLength;
        shown += e.ai.size() + e.value.size() + 2;
        transmitted += e.ai.size() + e.value.size() + (e.separatorFollows ? 1 : 0);
    }
    // Each character written in its place, and the elements pointed into
    // `shown` as it is written.
    out.shown.resize(shown);
    out.transmitted.resize(transmitted);
    char32_t* toShown = out.shown.data();
    char32_t* toTransmitted = out.transmitted.data();
    for (Gs1Element& e : out.elements) {
        *toShown++ = U'(';
        std::copy(e.ai.begin(), e.ai.end(), toShown);
        const TextView ai(toShown, e.ai.size());
        toShown += ai.size();
        *toShown++ = U')';
        std::copy(e.value.begin(), e.value.end(), toShown);
        const TextView value(toShown, e.value.size());
        toShown += value.size();
        toTransmitted = std::copy(e.ai.begin(), e.ai.end(), toTransmitted);
        toTransmitted = std::copy(e.value.begin(), e.value.end(), toTransmitted);
        if (e.separatorFollows) *toTransmitted++ = kGs1Separator;
        e.ai = ai;
        e.value = value;
    }
    return out;
}

Gs1ElementString::Gs1ElementString(const Gs1ElementString& other)
    : elements(other.elements), shown(other.shown), transmitted(other.transmitted) {
    viewIntoShown(other.shown.data());
}

Gs1ElementString::Gs1ElementString(Gs1ElementString&& other) noexcept
    : elements(std::move(other.elements)), transmitted(std::move(other.transmitted)) {
    // A short text moves its characters, not its buffer.
    const char32_t* before = other.shown.data();
    shown = std::move(other.shown);
    viewIntoShown(before);
}

Gs1ElementString& Gs1ElementString::operator=(const Gs1ElementString& other) {
    if (this != &other) *this = Gs1ElementString(other);
    return *this;
}

Gs1ElementString& Gs1ElementString::operator=(Gs1ElementString&& other) noexcept {
    if (this == &other) return *this;
    const char32_t* before = other.shown.data();
    elements = std::move(other.elements);
    shown = std::move(other.shown);
    transmitted = std::move(other.transmitted);
    viewIntoShown(before);
    return *this;
}

void Gs1ElementString::viewIntoShown(const char32_t* before) {
    if (before == shown.data()) return;
    const auto moved = [&](TextView v) {
        return TextView(shown).substr(static_cast<std::size_t>(v.data() - before), v.size());
    };
    for (Gs1Element& e : elements) {
        e.ai = moved(e.ai);
        e.value = moved(e.value);
    }
}

}  // namespace tarvel
