#include "core/symbologies.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "core/errors.h"
#include "core/linear/ean.h"
#include "core/linear/ean_addon.h"
#include "core/linear/upc.h"
#include "core/symbology_drawings.h"

namespace tarvel {

namespace {

// Code 39: quiet zones of at least 10 modules (ISO/IEC 16388, 4.4
// Dimensions); bars at least 15 % of the symbol's length or 6.35 mm
// (0.25 in), whichever is greater (ISO/IEC 16388, annex on application
// guidelines). The module width is left to the application.
constexpr StandardMinimums kCode39Minimums{10, 10, 0, 0, 0, 15, 6350, 0, 0};

// Interleaved 2 of 5: the same quiet zones and height rule (ISO/IEC 16390,
// 4.4 Dimensions and its annex on application guidelines).
constexpr StandardMinimums kInterleavedMinimums{10, 10, 0, 0, 0, 15, 6350, 0, 0};

// EAN-13 and EAN-8: quiet zones of 11 and 7 modules left and right of
// EAN-13, 7 and 7 of EAN-8 (ISO/IEC 15420, 4.3 Dimensions; GS1 General
// Specifications 5.2.3.4). The GS1 symbol specification table for
// point-of-sale scanning (GS1 General Specifications 5.12.3, table 1):
// X from 0.264 to 0.660 mm, and bars of 22.85 mm for EAN-13 and 18.23 mm
// for EAN-8 at the nominal X of 0.330 mm, scaled with X; in modules that is
// 69.24 and 55.24.
constexpr StandardMinimums kEAN13Minimums{11, 7, 0, 0, 6924, 0, 0, 264, 660};
constexpr StandardMinimums kEAN8Minimums{7, 7, 0, 0, 5524, 0, 0, 264, 660};

// Code 128: quiet zones of at least 10 modules (ISO/IEC 15417, 4.3.3);
// bars at least 15 % of the symbol's length or 5 mm, whichever is greater
// (ISO/IEC 15417, annex H, guidelines for the use of Code 128).
constexpr StandardMinimums kCode128Minimums{10, 10, 0, 0, 0, 15, 5000, 0, 0};

// GS1-128 adds the GS1 range of X, 0.250 to 1.016 mm (GS1 General
// Specifications 5.4.4.2), to the rules of Code 128.
constexpr StandardMinimums kGS1128Minimums{10, 10, 0, 0, 0, 15, 5000, 250, 1016};

// UPC-A: quiet zones of 9 modules on both sides; UPC-E: 9 left and 7
// right (GS1 General Specifications, the EAN/UPC quiet zone table); bars
// and module widths as EAN-13's in the point-of-sale symbol specification
// table. The drawings put the digits outside the bars in 9 modules of
// their own, which count towards the quiet zones.
constexpr StandardMinimums kUPCAMinimums{9, 9, 0, 0, 6924, 0, 0, 264, 660};
constexpr StandardMinimums kUPCEMinimums{9, 7, 0, 0, 6924, 0, 0, 264, 660};

// ITF-14: its quiet zones of 10 modules lie inside the bearer bar and are
// part of the drawing, so nothing is asked of the white outside it; X from
// 0.495 to 1.016 mm and bars of at least 32 mm (GS1 General
// Specifications, the symbol specification table for ITF-14 in general
// distribution).
constexpr StandardMinimums kITF14Minimums{0, 0, 0, 0, 0, 0, 32000, 495, 1016};

// QR Code: a quiet zone of 4 modules on all four sides (ISO/IEC
// 18004:2015, 6.3, the quiet zone); the module size is left to the
// application.
constexpr StandardMinimums kQRMinimums{4, 4, 4, 4, 0, 0, 0, 0, 0};

constexpr unsigned kWidthPattern = Reads::BarHeight | Reads::Ratio | Reads::TextLine;
constexpr unsigned kBarsAndText = Reads::BarHeight | Reads::TextLine;
constexpr unsigned kEanDigits = Reads::BarHeight | Reads::EanDigits;
constexpr unsigned kQR = Reads::ErrorCorrection | Reads::QrVersion | Reads::Bytes;

// Data Matrix: a quiet zone of 1 module on all four sides (ISO/IEC
// 16022:2006, 7.1, the quiet zone); the module size is left to the
// application.
constexpr StandardMinimums kDataMatrixMinimums{1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr unsigned kDataMatrix = Reads::MatrixSize | Reads::Shape;

// The reader's names are zxing-cpp's (BarcodeFormatFromString). The menu
// groups: the four symbologies with radio buttons, the other linear ones,
// the matrix symbols.
constexpr std::array kSymbologies = {
    SymbologyInfo{Symbology::Code39, "code39", "Code 39", "Code 39", "Code39", SymbolShape::Linear, kWidthPattern, 1,
                  kCode39Minimums, drawings::code39},
    SymbologyInfo{Symbology::Interleaved2of5, "i25", "2/5 Interleaved", "Interleaved 2 of 5", "ITF",
                  SymbolShape::Linear, kWidthPattern, 1, kInterleavedMinimums, drawings::interleaved2of5},
    SymbologyInfo{Symbology::EAN13, "ean13", "EAN 13", "EAN-13", "EAN-13", SymbolShape::Linear,
                  kEanDigits | Reads::AddOn, 1, kEAN13Minimums, drawings::ean13, kEAN13LeadingDigitRoom, true},
    SymbologyInfo{Symbology::EAN8, "ean8", "EAN 8", "EAN-8", "EAN-8", SymbolShape::Linear, kEanDigits, 1, kEAN8Minimums,
                  drawings::ean8},
    SymbologyInfo{Symbology::Code128A, "code128a", "Code 128 A", "Code 128 A", "Code128", SymbolShape::Linear,
                  kBarsAndText, 0, kCode128Minimums, drawings::code128Subset},
    SymbologyInfo{Symbology::Code128B, "code128b", "Code 128 B", "Code 128 B", "Code128", SymbolShape::Linear,
                  kBarsAndText, 0, kCode128Minimums, drawings::code128Subset},
    SymbologyInfo{Symbology::Code128C, "code128c", "Code 128 C", "Code 128 C", "Code128", SymbolShape::Linear,
                  kBarsAndText, 0, kCode128Minimums, drawings::code128Subset},
    SymbologyInfo{Symbology::Code128GS1, "code128-gs1", "Code 128 EAN", "Code 128 GS1", "Code128", SymbolShape::Linear,
                  kBarsAndText, 0, kGS1128Minimums, drawings::code128Subset},
    SymbologyInfo{Symbology::Code128Auto, "code128", "Code 128 (automatisch)", "Code 128", "Code128",
                  SymbolShape::Linear, kBarsAndText, 2, kCode128Minimums, drawings::code128Auto},
    SymbologyInfo{Symbology::GS1_128, "gs1-128", "GS1-128", "GS1-128", "Code128", SymbolShape::Linear, kBarsAndText, 2,
                  kGS1128Minimums, drawings::gs1128},
    SymbologyInfo{Symbology::UPCA, "upca", "UPC-A", "UPC-A", "UPC-A", SymbolShape::Linear, kEanDigits | Reads::AddOn, 2,
                  kUPCAMinimums, drawings::upcA, kUPCOutsideRoom, true, false, true},
    SymbologyInfo{Symbology::UPCE, "upce", "UPC-E", "UPC-E", "UPC-E", SymbolShape::Linear, kEanDigits, 2, kUPCEMinimums,
                  drawings::upcE, kUPCOutsideRoom, true, false, true},
    SymbologyInfo{Symbology::ISBN, "isbn", "ISBN", "ISBN", "EAN-13", SymbolShape::Linear, kEanDigits | Reads::AddOn, 2,
                  kEAN13Minimums, drawings::isbn, kEAN13LeadingDigitRoom, true},
    SymbologyInfo{Symbology::ITF14, "itf14", "ITF-14", "ITF-14", "ITF", SymbolShape::Linear, kBarsAndText, 2,
                  kITF14Minimums, drawings::itf14},
    SymbologyInfo{Symbology::QRCode, "qr", "QR-Code", "QR-Code", "QRCode", SymbolShape::Matrix, kQR, 3, kQRMinimums,
                  drawings::qrCode},
    SymbologyInfo{Symbology::GS1QRCode, "gs1-qr", "GS1 QR-Code", "GS1 QR-Code", "QRCode", SymbolShape::Matrix,
                  Reads::ErrorCorrection | Reads::QrVersion, 3, kQRMinimums, drawings::qrCode},
    SymbologyInfo{Symbology::DataMatrix, "datamatrix", "Data Matrix", "Data Matrix", "DataMatrix", SymbolShape::Matrix,
                  kDataMatrix | Reads::Bytes, 3, kDataMatrixMinimums, drawings::dataMatrix},
    SymbologyInfo{Symbology::GS1DataMatrix, "gs1-datamatrix", "GS1 DataMatrix", "GS1 DataMatrix", "DataMatrix",
                  SymbolShape::Matrix, kDataMatrix, 3, kDataMatrixMinimums, drawings::dataMatrix},
    SymbologyInfo{Symbology::DigitalLink, "digital-link", "GS1 Digital Link (QR-Code)", "GS1 Digital Link", "QRCode",
                  SymbolShape::Matrix, Reads::ErrorCorrection | Reads::QrVersion | Reads::DigitalLink, 3, kQRMinimums,
                  drawings::digitalLink, 0, false, true},
    SymbologyInfo{Symbology::IfaPpn, "ifa-ppn", "IFA-PPN (Data Matrix)", "IFA-PPN", "DataMatrix", SymbolShape::Matrix,
                  kDataMatrix, 3, kDataMatrixMinimums, drawings::dataMatrix},
};

constexpr bool rowsFollowTheEnum() {
    for (std::size_t i = 0; i < kSymbologies.size(); ++i)
        if (static_cast<std::size_t>(kSymbologies[i].symbology) != i) return false;
    return true;
}
static_assert(rowsFollowTheEnum(), "one row per symbology, in the enum's order");

long long ceilDiv(long long n, long long d) { return (n + d - 1) / d; }

// "0,264 mm", "6,35 mm", "5 mm": a decimal comma and no trailing zeros.
std::string millimetres(long long micrometres) {
    std::string text = std::to_string(micrometres / 1000);
    std::string fraction = std::to_string(1000 + micrometres % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) {
        text += ',';
        text += fraction;
    }
    return text + " mm";
}

// "69,24", "10": hundredths with a decimal comma.
std::string centimodules(int hundredths) {
    std::string text = std::to_string(hundredths / 100);
    if (hundredths % 100 != 0) {
        text += ',';
        text += std::to_string(100 + hundredths % 100).substr(1);
    }
    return text;
}

std::string pixels(long long n) { return std::to_string(n) + " Pixel"; }

std::string modules(long long n) { return std::to_string(n) + (n == 1 ? " Modul" : " Module"); }

// Where the module's printed width is known the drawing is made at one
// pixel a module and the user's figures count modules (a module width on
// paper); otherwise they count pixels (the window, a factor).
bool figuresInModules(const DrawRequest& request, std::optional<int> moduleMicrometres) {
    return moduleMicrometres && request.factor == 1;
}

// The setting a quiet zone in modules needs where the drawing has white of
// its own: " (neben dem Platz für die Ziffern außerhalb der Balken also
// mindestens 2 Module)".
constexpr std::string_view kBesideOwnWhite =
    " (neben dem Platz f\xC3\xBCr die Ziffern au\xC3\x9F"
    "erhalb der Balken also mindestens ";

// A figure of the drawing in the unit the user's figures count.
std::string inUnit(long long n, bool inModules) { return inModules ? modules(n) : pixels(n); }

// The white the drawing has beyond its quiet zone setting on each side.
int ownWhite(const DrawRequest& request, const SymbologyInfo& info) {
    if (info.ownWhiteOnlyWithDigits && !request.eanDigits) return 0;
    return info.ownWhiteModules * request.factor;
}

bool describes(unsigned described, ShortfallKind kind) { return (described & shortfallBit(kind)) != 0; }

void checkQuietZones(const DrawRequest& request, const Symbol& symbol, const SymbologyInfo& info, bool inModules,
                     unsigned described, std::vector<Shortfall>& out) {
    int left = symbol.width, right = 0, top = symbol.height, bottom = 0;
    for (const Bar& bar : symbol.bars) {
        left = std::min(left, bar.x1);
        right = std::max(right, bar.x2);
        top = std::min(top, bar.top);
        bottom = std::max(bottom, bar.bottom);
    }
    const StandardMinimums& m = info.minimums;
    const long long factor = request.factor;
    // An add-on ends the symbol, with a quiet zone of its own.
    const int rightModules = request.addOn.empty() ? m.quietZoneRight : kAddOnRightQuietZone;
    if (left >= m.quietZoneLeft * factor && symbol.width - right >= rightModules * factor &&
        top >= m.quietZoneTop * factor && symbol.height - bottom >= m.quietZoneBottom * factor)
        return;
    if (!describes(described, ShortfallKind::QuietZone)) {
        out.push_back({ShortfallKind::QuietZone, {}});
        return;
    }
    std::string needed = m.quietZoneLeft == rightModules
                             ? modules(m.quietZoneLeft)
                             : "links " + std::to_string(m.quietZoneLeft) + " und rechts " + modules(rightModules);
    if (info.isMatrix()) needed += " auf jeder Seite";
    // The setting that meets the standard: in pixels always worth naming; in
    // modules only where it is not the figure just named, because the
    // drawing's own white (the room for digits outside the bars) counts.
    const int setting = standardQuietZone(request);
    std::string also;
    if (!inModules) {
        also = " (also mindestens " + pixels(setting) + ")";
    } else if (ownWhite(request, info) > 0) {
        also = std::string(kBesideOwnWhite) + modules(setting) + ")";
    } else if (setting != std::max(m.quietZoneLeft, rightModules)) {
        also = " (also mindestens " + modules(setting) + ")";
    }
    out.push_back({ShortfallKind::QuietZone, "Ruhezone " + inUnit(request.quietZone, inModules) + ": " +
                                                 std::string(info.name) + " braucht " + needed + also});
}

void checkBarHeight(const DrawRequest& request, const Symbol& symbol, const SymbologyInfo& info,
                    std::optional<int> moduleMicrometres, bool inModules, unsigned described,
                    std::vector<Shortfall>& out) {
    if (symbol.bars.empty()) return;
    int shortest = std::numeric_limits<int>::max();
    int left = symbol.bars.front().x1, right = symbol.bars.front().x2;
    for (const Bar& bar : symbol.bars) {
        // A bearer bar runs across the symbol; it is no bar of the code.
        if (bar.x2 - bar.x1 <= bar.bottom - bar.top) shortest = std::min(shortest, bar.bottom - bar.top);
        left = std::min(left, bar.x1);
        right = std::max(right, bar.x2);
    }
    if (shortest == std::numeric_limits<int>::max()) return;
    const StandardMinimums& m = info.minimums;
    const long long factor = request.factor;
    // Each rule's need in pixels; the one that needs most is named.
    enum class Rule { Modules, Length, Absolute };
    long long need = 0;
    Rule rule = Rule::Modules;
    const auto consider = [&](long long pixelsNeeded, Rule r) {
        if (pixelsNeeded > need) {
            need = pixelsNeeded;
            rule = r;
        }
    };
    if (m.barHeightCentimodules > 0) consider(ceilDiv(m.barHeightCentimodules * factor, 100), Rule::Modules);
    if (m.barHeightPercentOfLength > 0)
        consider(ceilDiv(static_cast<long long>(right - left) * m.barHeightPercentOfLength, 100), Rule::Length);
    if (m.barHeightMicrometres > 0 && moduleMicrometres && *moduleMicrometres > 0)
        consider(ceilDiv(static_cast<long long>(m.barHeightMicrometres) * factor, *moduleMicrometres), Rule::Absolute);
    if (shortest >= need) return;
    if (!describes(described, ShortfallKind::BarHeight)) {
        out.push_back({ShortfallKind::BarHeight, {}});
        return;
    }
    const std::string reason = rule == Rule::Modules  ? centimodules(m.barHeightCentimodules) + " Module"
                               : rule == Rule::Length ? std::to_string(m.barHeightPercentOfLength) + " % der Symbollänge"
                                                      : millimetres(m.barHeightMicrometres);
    // In modules the standard's own figure in modules is the need itself,
    // more exact than the whole modules it is rounded up to.
    const std::string needed = !inModules              ? pixels(need) + " (" + reason + ")"
                               : rule == Rule::Modules ? reason
                                                       : modules(need) + " (" + reason + ")";
    out.push_back({ShortfallKind::BarHeight, "k\xC3\xBCrzeste Balken " + inUnit(shortest, inModules) + ": " +
                                                 std::string(info.name) + " braucht mindestens " + needed});
}

void checkModuleWidth(const DrawRequest& request, const SymbologyInfo& info, int moduleMicrometres,
                      unsigned described, std::vector<Shortfall>& out) {
    const StandardMinimums& m = info.minimums;
    const bool tooThin = m.minModuleMicrometres > 0 && moduleMicrometres < m.minModuleMicrometres;
    const bool tooWide = m.maxModuleMicrometres > 0 && moduleMicrometres > m.maxModuleMicrometres;
    if (tooThin || tooWide) {
        std::string message;
        if (describes(described, ShortfallKind::ModuleWidth)) {
            std::string lowest = millimetres(m.minModuleMicrometres);
            lowest.resize(lowest.size() - 3);  // "0,264 bis 0,66 mm"
            message = "Modulbreite " + millimetres(moduleMicrometres) + ": " + std::string(info.name) + " erlaubt " +
                      lowest + " bis " + millimetres(m.maxModuleMicrometres);
        }
        out.push_back({ShortfallKind::ModuleWidth, std::move(message)});
    }
    // Wide elements of only twice the narrow one need modules of at least
    // 0.5 mm; thinner modules need a ratio of at least 1 : 2.2 (ISO/IEC
    // 16388 and ISO/IEC 16390, 4.4 Dimensions).
    if (readsRatio(request.symbology) && request.ratio12 && moduleMicrometres < 500)
        out.push_back({ShortfallKind::Ratio, describes(described, ShortfallKind::Ratio)
                                                 ? "Verh\xC3\xA4ltnis 1:2 bei " + millimetres(moduleMicrometres) +
                                                       " Modulbreite: " + std::string(info.name) +
                                                       " braucht unter 0,5 mm mindestens 1:2,2 (also 1:3 w\xC3\xA4hlen)"
                                                 : std::string()});
}

}  // namespace

std::span<const SymbologyInfo> symbologyTable() { return kSymbologies; }

const SymbologyInfo& symbologyInfo(Symbology symbology) {
    const auto row = static_cast<std::size_t>(symbology);
    if (row >= kSymbologies.size()) throw InputRejected("Diese Strichcodeart gibt es nicht.");
    return kSymbologies[row];
}

std::string commandLineNames() {
    std::string names;
    for (const SymbologyInfo& s : kSymbologies) {
        if (!names.empty()) names += ", ";
        names += s.commandLineName;
    }
    return names;
}

std::string namesReading(Reads setting) {
    std::vector<std::string_view> names;
    for (const SymbologyInfo& info : kSymbologies)
        if (info.readsSetting(setting)) names.push_back(info.name);
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " und " : ", ";
        out += names[i];
    }
    return out;
}

std::optional<Symbology> symbologyByCommandLineName(std::string_view name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (const SymbologyInfo& info : kSymbologies) {
        if (info.commandLineName.size() != name.size()) continue;
        if (std::equal(name.begin(), name.end(), info.commandLineName.begin(),
                       [&](char a, char b) { return lower(a) == b; }))
            return info.symbology;
    }
    return std::nullopt;
}

int standardQuietZone(const DrawRequest& request) {
    const SymbologyInfo& info = symbologyInfo(request.symbology);
    const StandardMinimums& m = info.minimums;
    const int f = request.factor;
    const int own = ownWhite(request, info);
    const int widest = std::max({m.quietZoneLeft, m.quietZoneRight, m.quietZoneTop, m.quietZoneBottom});
    int needed = widest * f - own;
    if (!request.addOn.empty()) needed = std::max(m.quietZoneLeft * f - own, kAddOnRightQuietZone * f);
    return std::clamp(needed, kMinQuietZone, kMaxQuietZone);
}

QuietZoneSettings standardQuietZones(const DrawRequest& request) {
    const SymbologyInfo& info = symbologyInfo(request.symbology);
    const StandardMinimums& m = info.minimums;
    const int f = request.factor;
    const auto clamped = [](int pixels) { return std::clamp(pixels, kMinQuietZone, kMaxQuietZone); };
    if (info.isMatrix()) {
        const int widest = std::max({m.quietZoneLeft, m.quietZoneRight, m.quietZoneTop, m.quietZoneBottom});
        return {clamped(widest * f), clamped(widest * f)};
    }
    const int own = ownWhite(request, info);
    // An add-on ends the symbol with a quiet zone of its own and no room
    // of the drawing after it.
    int right = request.addOn.empty() ? m.quietZoneRight * f : kAddOnRightQuietZone * f;
    if (request.addOn.empty() && info.digitRightOfBars) right = std::max(right, own);
    return {clamped(m.quietZoneLeft * f - own), clamped(right)};
}

std::optional<NominalSize> nominalSize(Symbology symbology) {
    const SymbologyInfo& info = symbologyInfo(symbology);
    if (!info.readsSetting(Reads::EanDigits)) return std::nullopt;
    const int dataBarModules = static_cast<int>(ceilDiv(info.minimums.barHeightCentimodules, 100));
    return NominalSize{kNominalEanModuleMicrometres, dataBarModules + kEANDataBarShortening};
}

std::string namesWithNominalSize() { return namesReading(Reads::EanDigits); }

void useNominalSize(DrawRequest& request) {
    const std::optional<NominalSize> size = nominalSize(request.symbology);
    if (!size) throw InputRejected(std::string(symbologyInfo(request.symbology).name) + " hat kein Nennma\xC3\x9F.");
    request.factor = 1;
    request.barHeight = fromAscii(std::to_string(size->barHeightModules));
    useStandardQuietZones(request);
}

void useStandardQuietZones(DrawRequest& request) {
    const QuietZoneSettings q = standardQuietZones(request);
    request.quietZone = q.left;
    request.quietZoneRight = q.right;
    if (symbologyInfo(request.symbology).isMatrix()) request.quietZoneRight.reset();
}

std::vector<Shortfall> shortfalls(const DrawRequest& request, const Symbol& symbol,
                                  std::optional<int> moduleMicrometres, unsigned described) {
    const SymbologyInfo& info = symbologyInfo(request.symbology);
    std::vector<Shortfall> out;
    const bool inModules = figuresInModules(request, moduleMicrometres);
    checkQuietZones(request, symbol, info, inModules, described, out);
    checkBarHeight(request, symbol, info, moduleMicrometres, inModules, described, out);
    if (moduleMicrometres) checkModuleWidth(request, info, *moduleMicrometres, described, out);
    return out;
}

}  // namespace tarvel
