/*
 * Turns a wished module width into whole printer dots and back into the width those dots measure,
 * so 330 µm at 300 dpi gives 4 dots and 339 µm.
 */
#include "core/print_module.h"

#include <algorithm>

namespace tarvel {

long long roundedQuotient(long long numerator, long long denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

long long exactDotsPerModule(int micrometres, int dpi) {
    return roundedQuotient(static_cast<long long>(micrometres) * dpi, kMicrometresPerInch);
}

PrintModule printModule(int micrometres, int dpi) {
    PrintModule m;
    m.requestedMicrometres = std::clamp(micrometres, kMinModuleMicrometres, kMaxModuleMicrometres);
    m.dpi = std::max(dpi, 1);
    const long long dots = exactDotsPerModule(m.requestedMicrometres, m.dpi);
    // Needed at coarse resolutions: 50 µm at 203 dpi rounds to 0 dots, which would print nothing.
    m.dots = static_cast<int>(std::clamp<long long>(dots, 1, kMaxDotsPerModule));
    m.printedMicrometres = static_cast<int>(roundedQuotient(m.dots * kMicrometresPerInch, m.dpi));
    return m;
}

std::string millimetresUtf8(int micrometres) {
    std::string fraction = std::to_string(micrometres % 1000);
    // Restores the zeros to_string drops: 1050 leaves "50", padded to "050" and shown as "1,05
    // mm".
    fraction.insert(0, 3 - std::min<std::size_t>(fraction.size(), 3), '0');
    // Keep the hundredths, as the field shows them; drop a third zero.
    if (fraction.back() == '0') fraction.pop_back();
    if (fraction == "00") return std::to_string(micrometres / 1000) + " mm";
    return std::to_string(micrometres / 1000) + "," + fraction + " mm";
}

}  // namespace tarvel
