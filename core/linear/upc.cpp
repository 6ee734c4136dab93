#include "core/linear/upc.h"

#include <vector>

#include "core/linear/ean.h"
#include "core/linear/ean_addon.h"
#include "core/errors.h"

namespace tarvel {

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

std::string checkDigitRefusal(char32_t typed, char32_t right) {
    return "Pr\xC3\xBC" "fziffer " + std::string(1, static_cast<char>(typed)) + " falsch, richtig w\xC3\xA4re " +
           std::string(1, static_cast<char>(right));
}

std::string_view pattern(int set, char32_t digit) {
    return EANSets[static_cast<std::size_t>(set) + static_cast<std::size_t>(digitValue(digit))];
}

constexpr int kOutsideRoom = kUPCOutsideRoom;

// The digits outside the bars are printed smaller (ISO/IEC 15420, UPC-A
// and UPC-E human-readable interpretation).
int outsidePointSize(int pointSize) { return pointSize * 3 / 4; }

// x of a text of n digits centred in the room [from, from + width).
int centred(int from, int width, int n, int pointSize) {
    return from + std::max(0, (width - n * eanDigitWidth(pointSize)) / 2);
}

// Where the bars of a UPC symbol of `modules` modules start, and its
// picture: the quiet zone and, with the digits, the room for an outside
// digit on either side, EAN's room for the digits below the bars. Refuses a picture too large.
struct UPCFrame {
    long long barsStart;
    PictureSize size;
};

UPCFrame upcFrame(long long modules, const DrawSettings& s, bool digits) {
    const long long room = digits ? static_cast<long long>(kOutsideRoom) * s.factor : 0;
    const long long x0 = s.quietZone + room;
    const long long white = x0 + s.whiteRight(room);
    const PictureSize size{modules * s.factor + white, static_cast<long long>(s.barHeight) + eanExtraHeight(s.factor),
                           white, 0};
    requirePictureSize(size);
    return {x0, size};
}

// The rule of zero suppression the six digits of a UPC-E number break, or
// nothing. The rules are exclusive, so that each UPC-A number has one UPC-E
// form (GS1 General Specifications, 5.2.2.4.2): a last digit of 0 to 2
// takes any digits before it, a 3 needs a third digit of 3 to 9, a 4 a
// fourth digit other than 0, 5 to 9 a fifth digit other than 0.
std::string brokenSuppressionRule(TextView six) {
    const char32_t last = six[5];
    if (last == U'3' && six[2] < U'3') return "auf 3 endend muss die dritte Ziffer 3 bis 9 sein";
    if (last == U'4' && six[3] == U'0') return "auf 4 endend darf die vierte Ziffer keine 0 sein";
    if (last >= U'5' && six[4] == U'0') return "auf 5 bis 9 endend darf die f\xC3\xBCnfte Ziffer keine 0 sein";
    return {};
}

}  // namespace

void requireDigits(TextView data, const char* symbology) {
    for (char32_t c : data)
        if (!isDigit(c))
            throw InputRejected(std::string(symbology) + " besteht nur aus Ziffern; " + namedCharacter(c) +
                                " ist keine.");
}

Text completeWithCheckDigit(TextView data, const char* symbology, std::size_t digits) {
    requireDigits(data, symbology);
    if (data.size() == digits) return withCheckDigit(data);
    if (data.size() != digits + 1)
        throw InputRejected(std::string(symbology) + " hat " + std::to_string(digits) +
                            " Ziffern und die Pr\xC3\xBC" "fziffer, hier sind es " + std::to_string(data.size()) +
                            " Ziffern.");
    Text number = withCheckDigit(data.substr(0, digits));
    if (number.back() != data.back()) throw InputRejected(checkDigitRefusal(data.back(), number.back()));
    return number;
}

Text completeUPCA(TextView data) { return completeWithCheckDigit(data, "UPC-A", 11); }

std::string upcaModules(TextView number) {
    std::string m(kEANNormalGuard);
    for (std::size_t i = 0; i < 6; ++i) m += pattern(kEANSetA, number[i]);
    m += kEANCentreGuard;
    for (std::size_t i = 6; i < 12; ++i) m += pattern(kEANSetC, number[i]);
    m += kEANNormalGuard;
    return m;
}

// GS1 General Specifications, zero suppression: the sixth UPC-E digit says
// where the zeros of manufacturer number (X1..X5) and item number (X6..X10)
// stood.
Text expandUPCE(TextView n) {
    const TextView d = n.substr(1, 6);
    Text a(1, n[0]);
    const char32_t last = d[5];
    if (last <= U'2') {
        a += d.substr(0, 2);
        a += last;
        a += U"0000";
        a += d.substr(2, 3);
    } else if (last == U'3') {
        a += d.substr(0, 3);
        a += U"00000";
        a += d.substr(3, 2);
    } else if (last == U'4') {
        a += d.substr(0, 4);
        a += U"00000";
        a += d[4];
    } else {
        a += d.substr(0, 5);
        a += U"0000";
        a += last;
    }
    return a;
}

Suppression suppressZeros(TextView upca) {
    Suppression out;
    if (upca[0] != U'0' && upca[0] != U'1') {
        out.refusal = "UPC-E gibt es nur f\xC3\xBCr die Nummernsysteme 0 und 1, hier ist es " +
                      std::string(1, static_cast<char>(upca[0]));
        return out;
    }
    const TextView x = upca.substr(1, 10);  // X1..X10
    const auto zeros = [&](std::size_t from, std::size_t count) {
        return x.substr(from, count).find_first_not_of(U'0') == TextView::npos;
    };
    Text six;
    if (x[2] <= U'2' && zeros(3, 4)) {
        // Manufacturer ending in 000, 100 or 200, item 00000..00999.
        six = Text(x.substr(0, 2)) + Text(x.substr(7, 3)) + x[2];
    } else if (zeros(3, 5)) {
        // Manufacturer ending in 00, item 00000..00099.
        six = Text(x.substr(0, 3)) + Text(x.substr(8, 2)) + U'3';
    } else if (zeros(4, 5)) {
        // Manufacturer ending in 0, item 00000..00009.
        six = Text(x.substr(0, 4)) + x[9] + U'4';
    } else if (zeros(5, 4) && x[9] >= U'5') {
        // Any manufacturer, item 00005..00009.
        six = Text(x.substr(0, 5)) + x[9];
    } else {
        out.refusal = "Die UPC-A-Nummer " + toUtf8(upca) +
                      " hat zu wenige Nullen f\xC3\xBC"
                      "r UPC-E (m\xC3\xB6glich ist nur: Herstellernummer auf 000, 100 oder 200 mit "
                      "Artikelnummer 00000\xE2\x80\x93"
                      "00999, auf 300, 400 \xE2\x80\xA6 900 mit 00000\xE2\x80\x93"
                      "00099, auf 10, 20 \xE2\x80\xA6 90 mit 00000\xE2\x80\x93"
                      "00009, nicht auf 0 mit 00005\xE2\x80\x93"
                      "00009)";
        return out;
    }
    out.upce = Text(1, upca[0]) + six + upca[11];
    return out;
}

Text completeUPCE(TextView data) {
    requireDigits(data, "UPC-E");
    if (data.size() == 11 || data.size() == 12) {
        const Text upca = completeUPCA(data);
        Suppression s = suppressZeros(upca);
        if (!s.upce) throw InputRejected(s.refusal);
        return *s.upce;
    }
    if (data.size() != 7 && data.size() != 8)
        throw InputRejected("UPC-E hat 7 oder 8 Ziffern (Nummernsystem, 6 Ziffern, Pr\xC3\xBC" "fziffer) oder "
                            "11 oder 12 Ziffern einer UPC-A-Nummer, hier sind es " +
                            std::to_string(data.size()) + ".");
    if (data[0] != U'0' && data[0] != U'1')
        throw InputRejected("UPC-E gibt es nur f\xC3\xBCr die Nummernsysteme 0 und 1, hier ist es " +
                            std::string(1, static_cast<char>(data[0])) + ".");
    const Text full = withCheckDigit(expandUPCE(data.substr(0, 7)));
    const std::string broken = brokenSuppressionRule(data.substr(1, 6));
    if (!broken.empty()) {
        // Its UPC-A number has another UPC-E form, the one the rules allow.
        const Suppression right = suppressZeros(full);
        throw InputRejected("UPC-E " + toUtf8(data.substr(1, 6)) + " gibt es nicht: " + broken + ". Die UPC-A-Nummer " +
                            toUtf8(full) + " hat die UPC-E-Form " +
                            (right.upce ? toUtf8(*right.upce) : std::string("(keine)")) + ".");
    }
    Text number(data.substr(0, 7));
    number += full.back();
    if (data.size() == 8 && data.back() != full.back())
        throw InputRejected(checkDigitRefusal(data.back(), full.back()));
    return number;
}

std::string upceModules(TextView number) {
    const bool system1 = number[0] == U'1';
    const std::string_view sets = kUPCESets[static_cast<std::size_t>(digitValue(number[7]))];
    std::string m(kEANNormalGuard);
    for (std::size_t i = 0; i < 6; ++i) {
        const bool even = (sets[i] == '1') != system1;
        m += pattern(even ? kEANSetB : kEANSetA, number[1 + i]);
    }
    m += kUPCEEndGuard;
    return m;
}

Symbol encodeUPCA(TextView number, const DrawSettings& s, bool digits, TextView addOn) {
    const int pointSize = eanPointSize(s.factor);
    const auto [x0, size] = upcFrame(95, s, digits);
    const std::string m = upcaModules(number);
    // The first and the last digit's bars reach down as far as the guards.
    const int shortBottom = s.barHeight - kEANDataBarShortening;
    SymbolBuilder b(s.factor, static_cast<int>(x0));
    b.modulePattern(std::string_view(m).substr(0, 10), s.barHeight);
    b.modulePattern(std::string_view(m).substr(10, 35), shortBottom);
    b.modulePattern(std::string_view(m).substr(45, 5), s.barHeight);
    b.modulePattern(std::string_view(m).substr(50, 35), shortBottom);
    b.modulePattern(std::string_view(m).substr(85, 10), s.barHeight);
    const int mainEnd = b.x();

    std::vector<TextItem> texts;
    if (digits) {
        const int f = s.factor, x = static_cast<int>(x0), y = s.barHeight - kEANDigitRise;
        const int small = outsidePointSize(pointSize);
        texts.push_back({centred(s.quietZone, kOutsideRoom * f, 1, small), y, small, Text(number.substr(0, 1))});
        texts.push_back({centred(x + 10 * f, 35 * f, 5, pointSize), y, pointSize, Text(number.substr(1, 5))});
        texts.push_back({centred(x + 50 * f, 35 * f, 5, pointSize), y, pointSize, Text(number.substr(6, 5))});
        texts.push_back({centred(mainEnd, kOutsideRoom * f, 1, small), y, small, Text(number.substr(11, 1))});
    }
    Symbol sym = b.build(size, std::move(texts));
    if (addOn.empty()) return sym;
    return appendAddOn(std::move(sym), mainEnd, addOn, s, digits);
}

Symbol encodeUPCE(TextView number, const DrawSettings& s, bool digits) {
    const int pointSize = eanPointSize(s.factor);
    const auto [x0, size] = upcFrame(51, s, digits);
    const std::string m = upceModules(number);
    const int shortBottom = s.barHeight - kEANDataBarShortening;
    SymbolBuilder b(s.factor, static_cast<int>(x0));
    b.modulePattern(std::string_view(m).substr(0, 3), s.barHeight);
    b.modulePattern(std::string_view(m).substr(3, 42), shortBottom);
    b.modulePattern(std::string_view(m).substr(45, 6), s.barHeight);

    std::vector<TextItem> texts;
    if (digits) {
        const int f = s.factor, x = static_cast<int>(x0), y = s.barHeight - kEANDigitRise;
        const int small = outsidePointSize(pointSize);
        texts.push_back({centred(s.quietZone, kOutsideRoom * f, 1, small), y, small, Text(number.substr(0, 1))});
        texts.push_back({centred(x + 3 * f, 42 * f, 6, pointSize), y, pointSize, Text(number.substr(1, 6))});
        texts.push_back({centred(b.x(), kOutsideRoom * f, 1, small), y, small, Text(number.substr(7, 1))});
    }
    return b.build(size, std::move(texts));
}

Symbol encodeEAN13WithAddOn(TextView number, const DrawSettings& s, bool digits, TextView addOn) {
    return appendEAN13AddOn(encodeEAN13(number, s, digits), s, digits, addOn);
}

Symbol appendEAN13AddOn(Symbol sym, const DrawSettings& s, bool digits, TextView addOn) {
    if (addOn.empty()) return sym;
    // EAN-13's bars end 95 modules after the room for the leading digit.
    const int mainEnd = s.quietZone + (digits ? 9 * s.factor : 0) + 95 * s.factor;
    return appendAddOn(std::move(sym), mainEnd, addOn, s, digits);
}

}  // namespace tarvel
