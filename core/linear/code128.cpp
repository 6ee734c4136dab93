#include "core/linear/code128.h"

#include <array>
#include <string>

#include "core/errors.h"

namespace tarvel {

namespace {

const char* variantName(Code128Variant variant) {
    switch (variant) {
        case Code128Variant::A: return "Code 128 A";
        case Code128Variant::B: return "Code 128 B";
        case Code128Variant::C: return "Code 128 C";
        case Code128Variant::GS1: return "Code 128 EAN";
    }
    return "Code 128";
}

// Subset A reads the values 64..95 as the control characters NUL..US, so a
// lower-case letter would scan as something else than the text line shows:
// it is refused instead of being drawn.
char32_t highestCode(Code128Variant variant) {
    return variant == Code128Variant::A ? U'_' : char32_t{127};
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Each symbol character's bars in modules from its left edge, read from
// Code128Patterns once when the program is built. Every bar of Code 128 is
// followed by a space of at least one module (the stop character's last
// bar ends the symbol), so no two bars touch and each is a bar of the
// drawing as it stands.
struct CharacterBars {
    struct Span {
        int from = 0, to = 0;
    };
    std::array<Span, 4> bars{};
    int count = 0;
    int modules = 0;  // the width, spaces included: 11, the stop 13
};

constexpr std::array<CharacterBars, Code128Patterns.size()> kCharacterBars = [] {
    std::array<CharacterBars, Code128Patterns.size()> table{};
    for (std::size_t v = 0; v < Code128Patterns.size(); ++v) {
        const std::string_view pattern = Code128Patterns[v];
        CharacterBars& character = table[v];
        for (std::size_t i = 0; i + 1 < pattern.size(); i += 2) {
            const int bar = pattern[i] - '0', space = pattern[i + 1] - '0';
            character.bars[static_cast<std::size_t>(character.count++)] = {character.modules, character.modules + bar};
            character.modules += bar + space;
        }
    }
    return table;
}();
constexpr std::size_t kBarsPerCharacter = 3;
static_assert([] {
    for (std::size_t v = 0; v < kCode128Stop; ++v)
        if (kCharacterBars[v].count != static_cast<int>(kBarsPerCharacter) || kCharacterBars[v].modules != 11)
            return false;
    return true;
}());
static_assert(kCharacterBars[kCode128Stop].count == 4 && kCharacterBars[kCode128Stop].modules == 13);

[[noreturn]] void refuse(Code128Variant variant, char32_t c) {
    std::string allowed;
    switch (variant) {
        case Code128Variant::A:
            allowed = "Erlaubt sind die Zeichen vom Leerzeichen bis \xE2\x80\x9E_\xE2\x80\x9C "
                      "(Codes 32 bis 95), also keine Kleinbuchstaben und keine Umlaute.";
            break;
        case Code128Variant::B:
        case Code128Variant::GS1:
            allowed = "Erlaubt sind die Zeichen vom Leerzeichen bis \xE2\x80\x9E~\xE2\x80\x9C "
                      "(Codes 32 bis 127), also keine Umlaute.";
            break;
        case Code128Variant::C:
            allowed = "Erlaubt sind nur die Ziffern 0\xE2\x80\x93" "9.";
            break;
    }
    throw InputRejected("Das Zeichen " + namedCharacter(c) + " kann in " + variantName(variant) +
                        " nicht dargestellt werden. " + allowed);
}

}  // namespace

int code128StartValue(Code128Variant variant) {
    switch (variant) {
        case Code128Variant::A: return kCode128StartA;
        case Code128Variant::C: return kCode128StartC;
        case Code128Variant::B:
        case Code128Variant::GS1: return kCode128StartB;
    }
    return kCode128StartB;
}

void requireCode128Data(Code128Variant variant, TextView data) {
    for (char32_t c : data) {
        const bool ok = variant == Code128Variant::C ? isDigit(c)
                                                     : (c >= U' ' && c <= highestCode(variant));
        if (!ok) refuse(variant, c);
    }
}

Text completeCode128C(TextView digits) {
    requireCode128Data(Code128Variant::C, digits);
    Text completed(digits);
    if (completed.size() % 2 != 0) completed += U'0';
    return completed;
}

Text code128Pairs(TextView digits) {
    const Text completed = completeCode128C(digits);
    Text pairs;
    for (std::size_t i = 0; i < completed.size(); i += 2) {
        const char32_t value = (completed[i] - U'0') * 10 + (completed[i + 1] - U'0');
        pairs += static_cast<char32_t>(value + 32);
    }
    return pairs;
}

int code128CheckValue(int startValue, TextView values) {
    // The weights are taken modulo 103 and the sum once at the end: each
    // term is below 103 x 107, so no text a picture can hold comes near
    // the range of the sum.
    long long sum = startValue;
    long long weight = 1;
    for (char32_t c : values) {
        sum += weight * (static_cast<long long>(c) - 32);
        if (++weight == 103) weight = 0;
    }
    return static_cast<int>(sum % 103);
}

Text code128SymbolText(Code128Variant variant, TextView values) {
    if (variant == Code128Variant::C) {
        for (char32_t c : values)
            if (c < 32 || c > 32 + 99) refuse(variant, c);
    } else {
        requireCode128Data(variant, values);
    }
    Text text;
    if (variant == Code128Variant::GS1) text += static_cast<char32_t>(kCode128Fnc1 + 32);
    text += values;
    text += static_cast<char32_t>(code128CheckValue(code128StartValue(variant), text) + 32);
    return text;
}

Symbol drawCode128(Code128Variant variant, TextView symbolText, TextView shown, const DrawSettings& s) {
    // Start and stop are added here; anything else that is no symbol value
    // would look a pattern up outside the table.
    for (char32_t c : symbolText)
        if (c < 32 || c >= 32 + static_cast<char32_t>(kCode128StartA)) refuse(variant, c);

    // The symbol text holds every character but start and stop: 11 modules
    // each, plus start (11) and stop (13).
    const long long modules = 11LL * static_cast<long long>(symbolText.size()) + 24;
    const PictureSize size = textLinePicture(modules, s);
    requirePictureSize(size);

    Symbol symbol;
    symbol.width = static_cast<int>(size.width);
    symbol.height = static_cast<int>(size.height);
    // A bar height of 0 paints no bar (as SymbolBuilder leaves such bars out).
    if (s.barHeight > 0) {
        // Every character has three bars, the stop four: the bars are
        // counted once, given their height, and placed in place.
        symbol.bars.resize(kBarsPerCharacter * (symbolText.size() + 1) + kCharacterBars[kCode128Stop].count,
                           Bar{0, 0, s.barHeight});
        Bar* bar = symbol.bars.data();
        int x = s.quietZone;
        const auto place = [&](const CharacterBars& character, std::size_t bars) {
            for (std::size_t k = 0; k < bars; ++k, ++bar) {
                bar->x1 = x + character.bars[k].from * s.factor;
                bar->x2 = x + character.bars[k].to * s.factor;
            }
            x += character.modules * s.factor;
        };
        place(kCharacterBars[static_cast<std::size_t>(code128StartValue(variant))], kBarsPerCharacter);
        for (char32_t c : symbolText) place(kCharacterBars[c - 32], kBarsPerCharacter);
        place(kCharacterBars[kCode128Stop], static_cast<std::size_t>(kCharacterBars[kCode128Stop].count));
    }
    symbol.texts = textLine(s, shown);
    return symbol;
}

Symbol encodeCode128(Code128Variant variant, TextView data, const DrawSettings& s) {
    const Text shown = variant == Code128Variant::C ? completeCode128C(data) : Text(data);
    const Text symbolText =
        code128SymbolText(variant, variant == Code128Variant::C ? code128Pairs(shown) : shown);
    return drawCode128(variant, symbolText, shown, s);
}

}  // namespace tarvel
