#include "core/gs1/linters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace tarvel {

namespace {

// Linters of the dictionary that are not checked here: every data passes.
//   gcppos1, gcppos2  the GS1 Company Prefix at the start of a key (its
//                     allocation is not public as a list)
//   mediatype         the AIDC media type code list of AI (7241)
//   importeridx       the importer index character of AI (7040)
//   packagetype       the package type codes of AI (7041)
//   couponcode, couponposoffer  the coupon data of AIs (8110) and (8112)
// Any linter name a newer dictionary brings is not checked either until it
// is added to kLinters below.

// ISO 3166-1 country codes, numeric and alpha-2, and ISO 4217 currency
// codes, numeric (as in Debian's iso-codes 4.15).
constexpr std::uint16_t kIso3166Numeric[] =
    {4,   8,   10,  12,  16,  20,  24,  28,  31,  32,  36,  40,  44,  48,  50,  51,  52,  56,  60,  64,  68,  70,  72,
     74,  76,  84,  86,  90,  92,  96,  100, 104, 108, 112, 116, 120, 124, 132, 136, 140, 144, 148, 152, 156, 158, 162,
     166, 170, 174, 175, 178, 180, 184, 188, 191, 192, 196, 203, 204, 208, 212, 214, 218, 222, 226, 231, 232, 233, 234,
     238, 239, 242, 246, 248, 250, 254, 258, 260, 262, 266, 268, 270, 275, 276, 288, 292, 296, 300, 304, 308, 312, 316,
     320, 324, 328, 332, 334, 336, 340, 344, 348, 352, 356, 360, 364, 368, 372, 376, 380, 384, 388, 392, 398, 400, 404,
     408, 410, 414, 417, 418, 422, 426, 428, 430, 434, 438, 440, 442, 446, 450, 454, 458, 462, 466, 470, 474, 478, 480,
     484, 492, 496, 498, 499, 500, 504, 508, 512, 516, 520, 524, 528, 531, 533, 534, 535, 540, 548, 554, 558, 562, 566,
     570, 574, 578, 580, 581, 583, 584, 585, 586, 591, 598, 600, 604, 608, 612, 616, 620, 624, 626, 630, 634, 638, 642,
     643, 646, 652, 654, 659, 660, 662, 663, 666, 670, 674, 678, 682, 686, 688, 690, 694, 702, 703, 704, 705, 706, 710,
     716, 724, 728, 729, 732, 740, 744, 748, 752, 756, 760, 762, 764, 768, 772, 776, 780, 784, 788, 792, 795, 796, 798,
     800, 804, 807, 818, 826, 831, 832, 833, 834, 840, 850, 854, 858, 860, 862, 876, 882, 887, 894};
constexpr char kIso3166Alpha2[] =
    "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN "
    "BO BQ BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ "
    "DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL "
    "GM GN GP GQ GR GS GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM "
    "JO JP KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME "
    "MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP "
    "NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD "
    "SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO "
    "TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW";
constexpr std::uint16_t kIso4217Numeric[] =
    {8,   12,  32,  36,  44,  48,  50,  51,  52,  60,  64,  68,  72,  84,  90,  96,  104, 108, 116, 124, 132, 136, 144,
     152, 156, 170, 174, 188, 191, 192, 203, 208, 214, 222, 230, 232, 238, 242, 262, 270, 292, 320, 324, 328, 332, 340,
     344, 348, 352, 356, 360, 364, 368, 376, 388, 392, 398, 400, 404, 408, 410, 414, 417, 418, 422, 426, 430, 434, 446,
     454, 458, 462, 480, 484, 496, 498, 504, 512, 516, 524, 532, 533, 548, 554, 558, 566, 578, 586, 590, 598, 600, 604,
     608, 634, 643, 646, 654, 682, 690, 694, 702, 704, 706, 710, 728, 748, 752, 756, 760, 764, 776, 780, 784, 788, 800,
     807, 818, 826, 834, 840, 858, 860, 882, 886, 901, 925, 926, 927, 928, 929, 930, 931, 932, 933, 934, 936, 938, 940,
     941, 943, 944, 946, 947, 948, 949, 950, 951, 952, 953, 955, 956, 957, 958, 959, 960, 961, 962, 963, 964, 965, 967,
     968, 969, 970, 971, 972, 973, 975, 976, 977, 978, 979, 980, 981, 984, 985, 986, 990, 994, 997, 999};

std::string quoted(std::string_view s) { return "\xE2\x80\x9E" + std::string(s) + "\xE2\x80\x9C"; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool allDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), isDigit); }

// The value of digits that the component's character set has already made
// digits; at most 18 of them fit.
std::uint64_t number(std::string_view s) {
    std::uint64_t n = 0;
    for (char c : s) n = n * 10 + static_cast<std::uint64_t>(c - '0');
    return n;
}

int twoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// GS1 mod 10 (GS1 General Specifications, 7.9.1): weights 3 and 1 from the
// right, the last digit being the check digit.
std::string csum(std::string_view d) {
    int sum = 0;
    for (std::size_t i = 0; i + 1 < d.size(); ++i) {
        const std::size_t fromRight = d.size() - 2 - i;
        sum += (d[i] - '0') * (fromRight % 2 == 0 ? 3 : 1);
    }
    const char right = static_cast<char>('0' + (10 - sum % 10) % 10);
    if (d.back() == right) return "";
    return "Pr\xC3\xBC"
           "fziffer " +
           std::string(1, d.back()) + " falsch, richtig w\xC3\xA4re " + std::string(1, right);
}

// The check character pair of GS1 alphanumeric keys (GS1 General
// Specifications, 7.9.5): each character's value in CSET 82 weighted by the
// primes 2, 3, 5, … from the right, the sum modulo 1021 written as two
// characters of CSET 32, the quotient and the remainder of 32.
std::string csumalpha(std::string_view d) {
    static constexpr std::string_view kCset82 =
        "!\"%&'()*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";
    static constexpr std::string_view kCset32 = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr int kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31,  37,  41,  43,  47,
                                      53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 101, 103, 107, 109, 113};
    if (d.size() < 3)
        return "zu kurz f\xC3\xBCr Daten und das Pr\xC3\xBC"
               "fzeichenpaar";
    const std::string_view data = d.substr(0, d.size() - 2);
    if (data.size() > std::size(kPrimes))
        return "zu lang f\xC3\xBCr das Pr\xC3\xBC"
               "fzeichenpaar";
    int sum = 0;
    for (std::size_t i = 0; i < data.size(); ++i)
        sum += static_cast<int>(kCset82.find(data[data.size() - 1 - i])) * kPrimes[i];
    sum %= 1021;
    const std::string right{kCset32[static_cast<std::size_t>(sum / 32)], kCset32[static_cast<std::size_t>(sum % 32)]};
    if (d.substr(d.size() - 2) == right) return "";
    return "Pr\xC3\xBC"
           "fzeichen " +
           quoted(d.substr(d.size() - 2)) + " falsch, richtig w\xC3\xA4ren " + quoted(right);
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Month and day of a date whose year is given; day 00 stands for a date
// given by year and month only where dayZero allows it.
std::string date(int year, std::string_view monthDay, bool dayZero, const char* form) {
    const int month = twoDigits(monthDay, 0), day = twoDigits(monthDay, 2);
    const auto tail = [form] { return std::string(" (Datum ") + form + ")"; };
    if (month < 1 || month > 12) return "Monat " + std::string(monthDay.substr(0, 2)) + " gibt es nicht" + tail();
    if ((day == 0 && !dayZero) || day > daysInMonth(year, month))
        return "Tag " + std::string(monthDay.substr(2, 2)) + " gibt es im Monat " + std::string(monthDay.substr(0, 2)) +
               " nicht" + tail();
    return "";
}

// YYMMDD: years run within the century around today (GS1 General
// Specifications, 7.12), in which every year divisible by 4 is a leap year.
std::string yymmdd(std::string_view d, bool dayZero) {
    return date(2000 + twoDigits(d, 0), d.substr(2), dayZero, "JJMMTT");
}

std::string upTo(std::string_view d, int most, const char* what, const char* form) {
    if (twoDigits(d, 0) <= most) return "";
    return std::string(what) + " " + std::string(d.substr(0, 2)) + " gibt es nicht (" + form + ")";
}

std::string hhmi(std::string_view d) {
    std::string f = upTo(d, 23, "Stunde", "Uhrzeit HHMM");
    return f.empty() ? upTo(d.substr(2), 59, "Minute", "Uhrzeit HHMM") : f;
}

template <typename T, std::size_t N>
bool listed(const T (&list)[N], const T& value) {
    return std::binary_search(std::begin(list), std::end(list), value);
}

// The alpha-2 codes are two letters each, apart by a space (the array's
// closing zero takes the place of the last one), sorted: a char array
// rather than string_views, so that nothing in it is relocated when the
// program starts.
constexpr std::size_t kIso3166Alpha2Count = std::size(kIso3166Alpha2) / 3;
constexpr std::string_view iso3166Alpha2(std::size_t i) { return {&kIso3166Alpha2[3 * i], 2}; }

static_assert(std::size(kIso3166Alpha2) % 3 == 0);
static_assert([] {
    for (std::size_t i = 0; i < kIso3166Alpha2Count; ++i) {
        const std::string_view code = iso3166Alpha2(i);
        if (code[0] < 'A' || code[0] > 'Z' || code[1] < 'A' || code[1] > 'Z') return false;
        if (kIso3166Alpha2[3 * i + 2] != (i + 1 < kIso3166Alpha2Count ? ' ' : '\0')) return false;
        if (i > 0 && iso3166Alpha2(i - 1) >= code) return false;
    }
    return true;
}());

// A binary search over the codes' places.
bool isIso3166Alpha2(std::string_view d) {
    std::size_t low = 0, high = kIso3166Alpha2Count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (iso3166Alpha2(middle) < d) low = middle + 1;
        else high = middle;
    }
    return low < kIso3166Alpha2Count && iso3166Alpha2(low) == d;
}

std::string iso3166(std::string_view d, bool allow999) {
    const auto n = static_cast<std::uint16_t>(number(d));
    if (listed(kIso3166Numeric, n) || (allow999 && n == 999)) return "";
    return "L\xC3\xA4ndercode " + std::string(d) + " gibt es nicht (ISO 3166)";
}

std::string pieceOfTotal(std::string_view d) {
    const int piece = twoDigits(d, 0), total = twoDigits(d, 2);
    if (piece >= 1 && total >= 1 && piece <= total) return "";
    return "Teil " + std::string(d.substr(0, 2)) + " von " + std::string(d.substr(2, 2)) + " gibt es nicht";
}

bool isHex(char c) { return isDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

std::string pcenc(std::string_view d) {
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] != '%') continue;
        if (i + 2 >= d.size() || !isHex(d[i + 1]) || !isHex(d[i + 2]))
            return "nach " + quoted("%") + " an Stelle " + std::to_string(i + 1) +
                   " folgen nicht zwei Hexadezimalziffern (Prozentkodierung)";
        i += 2;
    }
    return "";
}

std::string coordinate(std::string_view d, std::uint64_t most, const char* what) {
    if (number(d) <= most) return "";
    return std::string(what) + " " + std::string(d) +
           " liegt \xC3\xBC"
           "ber " +
           std::to_string(most);
}

std::string positionInSequence(std::string_view d) {
    if (d.size() == 3 && isDigit(d[0]) && d[1] == '/' && isDigit(d[2]) && d[0] >= '1' && d[0] <= d[2]) return "";
    return quoted(d) + " ist keine Position einer Folge wie " + quoted("1/2");
}

// IBAN (ISO 13616): country letters, two check digits, the account; the
// whole, its first four characters moved to the end and letters counted
// as 10 to 35, leaves 1 divided by 97.
std::string iban(std::string_view d) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (d.size() < 5 || !upper(d[0]) || !upper(d[1]) || !isDigit(d[2]) || !isDigit(d[3]))
        return quoted(d) +
               " beginnt nicht mit Landeskennung und Pr\xC3\xBC"
               "fziffern einer IBAN";
    int rest = 0;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const char c = d[(i + 4) % d.size()];
        if (isDigit(c)) rest = (rest * 10 + (c - '0')) % 97;
        else if (upper(c)) rest = (rest * 100 + (c - 'A' + 10)) % 97;
        else return "das Zeichen " + quoted(std::string_view(&c, 1)) + " geh\xC3\xB6rt nicht in eine IBAN";
    }
    return rest == 1 ? ""
                     : "Pr\xC3\xBC"
                       "fziffern " +
                           std::string(d.substr(2, 2)) + " der IBAN falsch";
}

std::string oneOf(std::string_view d, std::string_view allowed, const char* what) {
    if (allowed.find(d) != std::string_view::npos) return "";
    return std::string(what) + " " + quoted(d) + " gibt es nicht";
}

using Linter = std::string (*)(std::string_view);

struct NamedLinter {
    std::string_view name;
    Linter check;
};

// Sorted by name.
constexpr NamedLinter kLinters[] = {
    {"csum", csum},
    {"csumalpha", csumalpha},
    {"hasnondigit",
     [](std::string_view d) -> std::string {
         return allDigits(d) ? quoted(d) + " besteht nur aus Ziffern, verlangt ist mindestens ein anderes Zeichen" : "";
     }},
    {"hh", [](std::string_view d) { return upTo(d, 23, "Stunde", "HH"); }},
    {"hhmi", hhmi},
    {"hyphen",
     [](std::string_view d) -> std::string {
         return d == "-" ? "" : quoted(d) + " ist kein Bindestrich " + quoted("-");
     }},
    {"iban", iban},
    {"iso3166", [](std::string_view d) { return iso3166(d, false); }},
    {"iso3166999", [](std::string_view d) { return iso3166(d, true); }},
    {"iso3166alpha2",
     [](std::string_view d) -> std::string {
         return isIso3166Alpha2(d) ? "" : "L\xC3\xA4ndercode " + std::string(d) + " gibt es nicht (ISO 3166)";
     }},
    {"iso4217",
     [](std::string_view d) -> std::string {
         return listed(kIso4217Numeric, static_cast<std::uint16_t>(number(d)))
                    ? ""
                    : "W\xC3\xA4hrungscode " + std::string(d) + " gibt es nicht (ISO 4217)";
     }},
    {"iso5218", [](std::string_view d) { return oneOf(d, "0129", "Geschlecht (ISO 5218: 0, 1, 2 oder 9)"); }},
    {"latitude", [](std::string_view d) { return coordinate(d, 1800000000, "Breite"); }},
    {"longitude", [](std::string_view d) { return coordinate(d, 3600000000, "L\xC3\xA4nge"); }},
    {"mi", [](std::string_view d) { return upTo(d, 59, "Minute", "MM"); }},
    {"nonzero",
     [](std::string_view d) -> std::string { return number(d) != 0 ? "" : quoted(d) + " darf nicht null sein"; }},
    {"nozeroprefix",
     [](std::string_view d) -> std::string {
         return d.size() > 1 && d[0] == '0' ? quoted(d) + " darf nicht mit 0 beginnen" : "";
     }},
    {"pcenc", pcenc},
    {"pieceoftotal", pieceOfTotal},
    {"posinseqslash", positionInSequence},
    {"ss", [](std::string_view d) { return upTo(d, 59, "Sekunde", "SS"); }},
    {"winding", [](std::string_view d) { return oneOf(d, "019", "Wickelrichtung (0, 1 oder 9)"); }},
    {"yesno", [](std::string_view d) { return oneOf(d, "01", "Ja/Nein-Angabe (0 oder 1)"); }},
    {"yymmd0", [](std::string_view d) { return yymmdd(d, true); }},
    {"yymmdd", [](std::string_view d) { return yymmdd(d, false); }},
    {"yyyymmdd",
     [](std::string_view d) { return date(static_cast<int>(number(d.substr(0, 4))), d.substr(4), false, "JJJJMMTT"); }},
    {"zero", [](std::string_view d) -> std::string { return d == "0" ? "" : quoted(d) + " muss 0 sein"; }},
};
static_assert(std::ranges::is_sorted(kLinters, {}, &NamedLinter::name));

// The linters of each first letter, a range of kLinters (its sort keeps
// them together): a name is compared only with those of its own letter.
struct LetterRange {
    std::uint8_t begin = 0, end = 0;
};

constexpr bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

static_assert(std::size(kLinters) < 256);
static_assert(std::ranges::all_of(kLinters,
                                  [](const NamedLinter& l) { return !l.name.empty() && isLowerLetter(l.name[0]); }));

constexpr std::array<LetterRange, 26> kLintersByLetter = [] {
    std::array<LetterRange, 26> ranges{};
    for (std::size_t i = 0; i < std::size(kLinters); ++i) {
        LetterRange& r = ranges[static_cast<std::size_t>(kLinters[i].name[0] - 'a')];
        if (r.begin == r.end) r.begin = static_cast<std::uint8_t>(i);
        r.end = static_cast<std::uint8_t>(i + 1);
    }
    return ranges;
}();

const NamedLinter* findLinter(std::string_view name) {
    if (name.empty() || !isLowerLetter(name[0])) return nullptr;
    const LetterRange r = kLintersByLetter[static_cast<std::size_t>(name[0] - 'a')];
    for (std::size_t i = r.begin; i < r.end; ++i)
        if (kLinters[i].name == name) return &kLinters[i];
    return nullptr;
}

}  // namespace

std::string gs1LinterFault(std::string_view linter, std::string_view data) {
    const NamedLinter* l = findLinter(linter);
    return l ? l->check(data) : "";
}

bool isGs1LinterEnforced(std::string_view linter) { return findLinter(linter) != nullptr; }

}  // namespace tarvel
