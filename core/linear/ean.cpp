#include "core/linear/ean.h"

#include <string>

#include "core/errors.h"

namespace tarvel {

int modulo10CheckDigit(TextView digits) {
    const std::size_t n = digits.size();
    int sum = 0;
    // Odd positions (from 1 at the left) first, then even ones: the order in
    // which a non-digit is found and named.
    for (std::size_t start : {std::size_t{0}, std::size_t{1}}) {
        for (std::size_t i = start; i < n; i += 2) {
            const bool weighsThree = (n - 1 - i) % 2 == 0;
            sum += digitValue(digits[i]) * (weighsThree ? 3 : 1);
        }
    }
    return (10 - sum % 10) % 10;
}

Text withCheckDigit(TextView digits) {
    Text out(digits);
    out += static_cast<char32_t>(U'0' + modulo10CheckDigit(digits));
    return out;
}

std::size_t eanDataLength(EANKind kind) { return kind == EANKind::EAN13 ? 12 : 7; }

Text cutToEANData(TextView data, EANKind kind) {
    return Text(data.substr(0, eanDataLength(kind)));
}

void requireEANDataLength(TextView cut, EANKind kind) {
    if (cut.size() >= eanDataLength(kind)) return;
    throw InputRejected(kind == EANKind::EAN13 ? "Bitte 12 oder 13 Zahlen eingeben!!"
                                               : "Bitte 7 oder 8 Zahlen eingeben!!");
}

Text completeEAN(TextView data, EANKind kind, const std::function<void(TextView)>& keep) {
    const Text cut = cutToEANData(data, kind);
    if (keep) keep(cut);
    requireEANDataLength(cut, kind);
    Text number = withCheckDigit(cut);
    if (keep) keep(number);
    return number;
}

namespace {

// What depends on the factor: the extra picture height below the guards and the
// digits' point size and pixel offsets from the quiet zone. The offsets are
// fixed pixel values chosen for each size, not derived from the modules.
struct FactorLayout {
    int extraHeight;
    int pointSize;
    int ean13Left, ean13Right;  // d2..d7 and d8..d13; d1 stands at the quiet zone
    int ean8Left, ean8Right;    // d1..d4 and d5..d8
};

constexpr std::array<FactorLayout, 3> kFactorLayouts = {{
    {0, 8, 16, 62, 6, 38},
    {5, 12, 37, 130, 16, 81},
    {10, 17, 57, 196, 26, 121},
}};

const FactorLayout& layoutFor(int factor) {
    if (factor < 1 || factor > 3)
        throw InputRejected("EAN-Symbole k\xC3\xB6nnen nur mit dem Faktor 1, 2 oder 3 "
                            "gezeichnet werden.");
    return kFactorLayouts[static_cast<std::size_t>(factor - 1)];
}

constexpr int kDataBarShortening = kEANDataBarShortening;
constexpr int kDigitRise = kEANDigitRise;

std::string_view pattern(int set, char32_t digit) {
    return EANSets[static_cast<std::size_t>(set) + static_cast<std::size_t>(digitValue(digit))];
}

// Guards, halves and guards, at the builder's cursor.
void paintEAN(SymbolBuilder& b, const std::string& left, const std::string& right, int barHeight) {
    const int dataBottom = barHeight - kDataBarShortening;
    b.modulePattern(kEANNormalGuard, barHeight);
    b.modulePattern(left, dataBottom);
    b.modulePattern(kEANCentreGuard, barHeight);
    b.modulePattern(right, dataBottom);
    b.modulePattern(kEANNormalGuard, barHeight);
}

TextItem digitText(int x, const DrawSettings& s, int pointSize, TextView digits) {
    return TextItem{x, s.barHeight - kDigitRise, pointSize, Text(digits)};
}

}  // namespace

int eanPointSize(int factor) { return layoutFor(factor).pointSize; }
int eanExtraHeight(int factor) { return layoutFor(factor).extraHeight; }

Symbol encodeEAN13(TextView data, const DrawSettings& s, bool digits) {
    const Text number = completeEAN(data, EANKind::EAN13);
    const FactorLayout& layout = layoutFor(s.factor);
    // The room for the leading digit stands on both sides, so that the
    // digits' layout is symmetric; it counts towards either quiet zone.
    const long long room = digits ? static_cast<long long>(kEAN13LeadingDigitRoom) * s.factor : 0;
    const long long x0 = s.quietZone + room;
    const long long white = x0 + s.whiteRight(room);
    const PictureSize size{95LL * s.factor + white, static_cast<long long>(s.barHeight) + layout.extraHeight, white, 0};
    requirePictureSize(size);

    const std::string_view sets = EANLeadingDigitSets[static_cast<std::size_t>(digitValue(number[0]))];
    std::string left, right;
    for (std::size_t i = 0; i < 6; ++i) {
        left += pattern(sets[i] == '1' ? kEANSetB : kEANSetA, number[1 + i]);
        right += pattern(kEANSetC, number[7 + i]);
    }
    SymbolBuilder b(s.factor, static_cast<int>(x0));
    paintEAN(b, left, right, s.barHeight);

    std::vector<TextItem> texts;
    if (digits) {
        const TextView n(number);
        texts.push_back(digitText(s.quietZone, s, layout.pointSize, n.substr(0, 1)));
        texts.push_back(digitText(s.quietZone + layout.ean13Left, s, layout.pointSize, n.substr(1, 6)));
        texts.push_back(digitText(s.quietZone + layout.ean13Right, s, layout.pointSize, n.substr(7, 6)));
    }
    return b.build(size, std::move(texts));
}

Symbol encodeEAN8(TextView data, const DrawSettings& s, bool digits) {
    const Text number = completeEAN(data, EANKind::EAN8);
    const FactorLayout& layout = layoutFor(s.factor);
    const long long white = s.quietZone + s.whiteRight();
    const PictureSize size{67LL * s.factor + white, static_cast<long long>(s.barHeight) + layout.extraHeight, white, 0};
    requirePictureSize(size);

    std::string left, right;
    for (std::size_t i = 0; i < 4; ++i) {
        left += pattern(kEANSetA, number[i]);
        right += pattern(kEANSetC, number[4 + i]);
    }
    SymbolBuilder b(s.factor, s.quietZone);
    paintEAN(b, left, right, s.barHeight);

    std::vector<TextItem> texts;
    if (digits) {
        const TextView n(number);
        texts.push_back(digitText(s.quietZone + layout.ean8Left, s, layout.pointSize, n.substr(0, 4)));
        texts.push_back(digitText(s.quietZone + layout.ean8Right, s, layout.pointSize, n.substr(4, 4)));
    }
    return b.build(size, std::move(texts));
}

}  // namespace tarvel
