#include "core/linear/ean_addon.h"

#include <vector>

#include "core/linear/ean.h"
#include "core/errors.h"

namespace tarvel {

namespace {

// The height of the band the add-on's digits take above its bars.
int digitBand(int pointSize) { return pointSize * 3 / 2 + 2; }

}  // namespace

void requireAddOn(TextView digits) {
    if (digits.size() != 2 && digits.size() != 5)
        throw InputRejected("Die Zusatzzahl hat 2 oder 5 Ziffern, hier sind es " + std::to_string(digits.size()) +
                            ".");
    for (char32_t c : digits)
        if (c < U'0' || c > U'9')
            throw InputRejected("Die Zusatzzahl darf nur Ziffern enthalten, nicht " + namedCharacter(c) + ".");
}

int addOn5CheckValue(TextView digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) sum += digitValue(digits[i]) * (i % 2 == 0 ? 3 : 9);
    return sum % 10;
}

std::string addOnModules(TextView digits) {
    requireAddOn(digits);
    const std::string_view sets =
        digits.size() == 2 ? kAddOn2Sets[static_cast<std::size_t>(
                                 (digitValue(digits[0]) * 10 + digitValue(digits[1])) % 4)]
                           : kAddOn5Sets[static_cast<std::size_t>(addOn5CheckValue(digits))];
    std::string modules(kAddOnStart);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0) modules += kAddOnSeparator;
        const int set = sets[i] == '1' ? kEANSetB : kEANSetA;
        modules += EANSets[static_cast<std::size_t>(set) + static_cast<std::size_t>(digitValue(digits[i]))];
    }
    return modules;
}

Symbol appendAddOn(Symbol main, int mainEnd, TextView digits, const DrawSettings& s, bool showDigits) {
    const std::string modules = addOnModules(digits);
    const int pointSize = eanPointSize(s.factor);
    const int band = showDigits ? digitBand(pointSize) : 0;
    if (s.barHeight < band + 8)
        throw InputRejected("Die Barcode-H\xC3\xB6he ist zu klein f\xC3\xBCr die Zusatzzahl: sie braucht "
                            "mindestens " + std::to_string(band + 8) + " Pixel.");
    const long long x = static_cast<long long>(mainEnd) + static_cast<long long>(kAddOnGap) * s.factor;
    // The quiet zone setting is all the white right of the add-on: the
    // standard's 5 modules there are what the standard quiet zone gives.
    const long long width = x + static_cast<long long>(modules.size()) * s.factor + s.whiteRight();
    requirePictureSize(PictureSize{width, main.height, s.quietZone + s.whiteRight(), 0});

    SymbolBuilder b(s.factor, static_cast<int>(x));
    b.modulePattern(modules, band, s.barHeight);
    Symbol add = b.build(PictureSize{width, main.height, 0, 0}, {});
    main.bars.insert(main.bars.end(), add.bars.begin(), add.bars.end());
    main.width = static_cast<int>(width);
    if (!showDigits) return main;
    const int textWidth = eanDigitWidth(pointSize) * static_cast<int>(digits.size());
    const int room = static_cast<int>(modules.size()) * s.factor;
    main.texts.push_back(TextItem{static_cast<int>(x) + std::max(0, (room - textWidth) / 2), 0, pointSize, Text(digits)});
    return main;
}

}  // namespace tarvel
