/*
 * Turns option texts, keyed by name without the leading dashes, into a drawing request and draws
 * it. readDrawingOptions checks the encoding of the values and fills in the settings;
 * readDataOption then adds the data and relies on the symbology already set; drawData draws the
 * result. Bad options are reported by throwing OptionError, while drawData puts a refused drawing
 * into the outcome it returns. Options left out take their text from one table of defaults and
 * mostly pass through the same parsing as typed ones, so each default there has to be valid for
 * its reader, or empty where the reader first asks whether the option is set.
 */
#include "core/drawing_options.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <regex>
#include <utility>

#include "core/symbologies.h"
#include "core/text.h"

namespace tarvel {

namespace {

// Char arrays rather than string_views: the table holds no pointers, so
// nothing of it is relocated when the program starts.
struct OptionDefault {
    // The arrays must hold the longest name and value with their terminating zero; a literal that
    // does not fit fails to compile.
    char name[16];
    char value[8];
};

// In the order of the command line's help.
constexpr std::array<OptionDefault, 18> kOptions = {{
    {"symbology", "code39"},
    {"data", ""},
    {"addon", ""},
    {"bar-height", "50"},
    {"data-hex", ""},
    {"factor", "1"},
    {"ec", "M"},
    {"qr-version", ""},
    {"shape", "square"},
    {"size", ""},
    {"dl-base", ""},
    {"dl-uppercase", ""},
    {"module-width", ""},
    {"dpi", ""},
    {"ratio", "1:3"},
    {"quiet-zone", "1"},
    {"text-size", "8"},
    {"complete", ""},
}};

// The names as string_views, made once on first use (thread-safe as a
// function's static).
class OptionNames {
public:
    // Each view points into kOptions, which lives as long as the program, and ends at the entry's
    // terminating zero, not at the array's full 16 characters.
    OptionNames() {
        for (std::size_t i = 0; i < kOptions.size(); ++i) names_[i] = kOptions[i].name;
    }
    std::span<const std::string_view> names() const { return names_; }

private:
    std::array<std::string_view, kOptions.size()> names_{};
};

// The span refers to the array inside the static object, so callers may keep it.
std::span<const std::string_view> optionNames() {
    static const OptionNames names;
    return names.names();
}

// The text of a UTF-8 string, each ill-formed sequence one U+FFFD.
Text decoded(std::string_view utf8) {
    Text out;
    // A code point takes at least one byte, so the byte count is enough room for every character
    // and the loop does not reallocate.
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT steps i past at least one byte even on ill-formed input, so the loop always
        // ends; c is negative then.
        U8_NEXT(bytes, i, length, c);
        out += c < 0 ? U'\uFFFD' : static_cast<char32_t>(c);
    }
    return out;
}

// Unlike decoded, which replaces ill-formed sequences, this reports them, so that a caller can
// refuse the text before any replacement character gets into it.
bool validUtf8(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::string shown(std::string_view utf8) { return shownValue(utf8); }

// Without the white space (Unicode's White_Space) at either end.
std::string trimmed(std::string_view utf8) {
    const Text text = decoded(utf8);
    const auto space = [](char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), space);
    // The search from the end stops at first. For a text of white space alone both iterators meet
    // at the end, and the result is empty.
    const auto last = std::find_if_not(text.rbegin(), Text::const_reverse_iterator(first), space).base();
    // With nothing to trim the original bytes are returned, without a round trip through code
    // points.
    if (first == text.begin() && last == text.end()) return std::string(utf8);
    return toUtf8(TextView(text.data() + (first - text.begin()), static_cast<std::size_t>(last - first)));
}

// Whether two texts are equal when their case is folded.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const Text x = decoded(a), y = decoded(b);
    // Compares one code point with one code point using simple folding, so "STANDARD" equals
    // "standard" but "ß" does not equal "ss". The four-iterator form also makes texts of different
    // length unequal.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char32_t c, char32_t d) {
        return u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT) ==
               u_foldCase(static_cast<UChar32>(d), U_FOLD_CASE_DEFAULT);
    });
}

// Changes A to Z only, whatever the locale; bytes of multi-byte UTF-8 characters are 0x80 or above
// and stay as they are.
std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string asciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string number(long long value) { return std::to_string(value); }

// The options given, with their defaults.
class Given {
public:
    // Keeps a reference, not a copy: the map must outlive this object.
    explicit Given(const OptionValues& values) : values_(values) {}

    bool isSet(std::string_view name) const { return values_.find(name) != values_.end(); }

    // An option given with an empty text returns that empty text, not the default. So an empty
    // "ec" is refused later, while a missing one becomes "M".
    std::string value(std::string_view name) const {
        const auto it = values_.find(name);
        return it != values_.end() ? it->second : std::string(drawingOptionDefault(name));
    }

    // A flag: on when given as "", "1" or "true".
    bool flag(std::string_view name) const {
        // Reads the map directly and skips the table of defaults: a missing flag is off, but one
        // given with an empty value is on.
        const auto it = values_.find(name);
        if (it == values_.end()) return false;
        const std::string v = asciiLower(trimmed(it->second));
        if (v.empty() || v == "1" || v == "true") return true;
        if (v == "0" || v == "false") return false;
        throw OptionError("--" + std::string(name) + ": »" + shown(it->second) +
                          "« ist kein Schalterwert (erlaubt: leer, 1 oder true für an, 0 oder false für aus)");
    }

    // A missing option has its default parsed and range-checked like typed text. "dpi" and
    // "qr-version" have an empty default, which is no integer, so callers ask isSet before they
    // read those.
    int integer(std::string_view name, int min, int max) const {
        return integerOptionValue(name, value(name), min, max);
    }

private:
    const OptionValues& values_;
};

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view withoutAsciiSpace(std::string_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Gives 0 when the text is empty or starts with something else, and the full length when it is
// digits throughout.
std::size_t leadingDigits(std::string_view text) {
    return static_cast<std::size_t>(
        std::find_if_not(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) - text.begin());
}

// Has no overflow check and expects digits only. The callers limit the length first, to at most
// six digits; an empty text gives 0, which the whole part of ".5" relies on.
long long digitsValue(std::string_view digits) {
    long long value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// A module width as typed, with a decimal point or comma and up to a
// micrometre: "0.33", "0,33", "1"; nothing but blanks around it.
std::optional<long long> micrometresOf(std::string_view text) {
    text = withoutAsciiSpace(text);
    const std::size_t whole = leadingDigits(text);
    // Six whole digits keep the result at or below 999,999,999 micrometres, which also fits an
    // int.
    if (whole > 6) return std::nullopt;
    std::string_view fraction;
    if (whole < text.size()) {
        if (text[whole] != '.' && text[whole] != ',') return std::nullopt;
        fraction = text.substr(whole + 1);
        // Refuses a separator with nothing behind it ("1."), more than three decimals ("0.3333")
        // and trailing text such as a unit ("0.33mm").
        if (fraction.empty() || fraction.size() > 3 || leadingDigits(fraction) != fraction.size()) return std::nullopt;
    }
    // Only an empty text gets here without any digit; ".5" has a fraction and passes.
    if (whole == 0 && fraction.empty()) return std::nullopt;
    std::string thousandths(fraction);
    // Padding on the right gives the decimals their place value: "0,33" has the fraction "33",
    // which becomes "330", so the result is 0 * 1000 + 330 = 330 micrometres.
    thousandths.resize(3, '0');
    return digitsValue(text.substr(0, whole)) * 1000 + digitsValue(thousandths);
}

int micrometresOption(const Given& given) {
    const std::string text = given.value("module-width");
    const std::optional<long long> micrometres = micrometresOf(text);
    if (!micrometres)
        throw OptionError("--module-width: »" + shown(text) +
                          "« ist keine Breite in Millimetern (erlaubt: " + millimetresUtf8(kMinModuleMicrometres) +
                          " bis " + millimetresUtf8(kMaxModuleMicrometres) + ", z. B. 0.33 oder 0,33)");
    // A well-formed width outside the limits gets its own message, apart from text that is no
    // width at all.
    if (*micrometres < kMinModuleMicrometres || *micrometres > kMaxModuleMicrometres)
        throw OptionError(
            "--module-width: " + millimetresUtf8(static_cast<int>(std::min<long long>(*micrometres, 1000000000))) +
            " liegt nicht im erlaubten Bereich " + millimetresUtf8(kMinModuleMicrometres) + " bis " +
            millimetresUtf8(kMaxModuleMicrometres));
    return static_cast<int>(*micrometres);
}

// --module-width and --dpi, which only make sense together; the module
// width rounded to whole pixels the way printing rounds it to dots.
std::optional<PrintModule> moduleOptions(const Given& given) {
    const bool hasWidth = given.isSet("module-width");
    const bool hasDpi = given.isSet("dpi");
    // No result means the drawing keeps its plain pixel factor; this is the usual case when
    // neither option is given.
    if (!hasWidth && !hasDpi) return std::nullopt;
    if (hasWidth != hasDpi)
        throw OptionError(
            "--module-width und --dpi gehören zusammen: die Modulbreite in Millimetern "
            "und die Auflösung der Dateien, z. B. --module-width 0.33 --dpi 300");
    // Tests whether the option was given, not its value, so even an explicit factor of 1 is
    // refused beside a module width.
    if (given.isSet("factor"))
        throw OptionError(
            "--factor gilt nicht mit --module-width: die Modulbreite bestimmt, "
            "wie viele Pixel ein Modul bei --dpi breit ist");
    // The width is read before the resolution, so if both are wrong the message is about the
    // width. For scale, 0.33 mm at 300 dpi is 0.33 / 25.4 * 300, about 3.9 pixels.
    const int micrometres = micrometresOption(given);
    const int dpi = given.integer("dpi", kMinFileDpi, kMaxFileDpi);
    // printModule keeps at least one and at most kMaxDotsPerModule pixels;
    // here a width that needs either is refused, not silently changed.
    const long long exact = exactDotsPerModule(micrometres, dpi);
    if (exact < 1)
        throw OptionError("--module-width: " + millimetresUtf8(micrometres) + " ist bei " + number(dpi) +
                          " dpi schmaler als ein halbes Pixel; bitte eine größere Modulbreite oder Auflösung wählen");
    if (exact > kMaxDotsPerModule)
        throw OptionError("--module-width: " + millimetresUtf8(micrometres) + " ergäbe bei " + number(dpi) + " dpi " +
                          number(exact) + " Pixel je Modul, höchstens " + number(kMaxDotsPerModule) +
                          " sind möglich; bitte eine kleinere Modulbreite oder Auflösung wählen");
    return printModule(micrometres, dpi);
}

// --size standard: the nominal size of EAN and UPC, not a Data Matrix's.
bool asksNominalSize(const Given& given) {
    // The "size" option has two meanings, this word or a Data Matrix's rows and columns. Code that
    // reads it as rows and columns has to rule out this one first.
    return given.isSet("size") && equalIgnoringCase(trimmed(given.value("size")), "standard");
}

// --size standard sets what the standard calls nominal: the module nearest
// 0.33 mm in whole pixels at --dpi, the bar height and the quiet zones; so
// it takes no option that sets one of them.
void readNominalSize(const Given& given, const SymbologyInfo& info, DrawingOptions& options) {
    const std::optional<NominalSize> nominal = nominalSize(info.symbology);
    if (!nominal)
        throw OptionError("--size standard gilt nur für " + namesWithNominalSize() +
                          ": nur ihre Norm nennt ein Nennmaß");
    for (const char* option : {"module-width", "factor", "bar-height"})
        if (given.isSet(option))
            throw OptionError("--" + std::string(option) +
                              " gilt nicht mit --size standard: das Nennmaß legt Modulbreite und Balkenhöhe fest");
    // "standard" asks for the same quiet zones as the nominal size does, so it is the one value
    // accepted here.
    if (given.isSet("quiet-zone") && !equalIgnoringCase(trimmed(given.value("quiet-zone")), "standard"))
        throw OptionError("--quiet-zone gilt nicht mit --size standard: das Nennmaß hat die Ruhezonen der Norm");
    if (!given.isSet("dpi"))
        throw OptionError(
            "--size standard braucht --dpi: das Modul von 0,33 mm wird auf ganze Pixel "
            "bei dieser Auflösung gerundet, z. B. --size standard --dpi 300");
    const int dpi = given.integer("dpi", kMinFileDpi, kMaxFileDpi);
    // The resolution affects only this module; the request below stays in units of modules.
    options.module = printModule(nominal->moduleMicrometres, dpi);
    options.standardQuietZone = true;
    // One pixel per module, so the bar height counted in modules can go straight into the request.
    // It replaces the height the caller read earlier, which can only be the default, as a given
    // one was refused above.
    options.request.factor = 1;
    options.request.barHeight = fromAscii(number(nominal->barHeightModules));
}

// ROWSxCOLUMNS, up to three digits each, blanks allowed around the parts.
std::optional<std::pair<int, int>> matrixSizeOf(std::string_view text) {
    text = withoutAsciiSpace(text);
    // Counts all leading digits before testing the limit, so "1234x5" is refused rather than cut
    // to three digits.
    const std::size_t rows = leadingDigits(text);
    if (rows < 1 || rows > 3) return std::nullopt;
    std::string_view rest = withoutAsciiSpace(text.substr(rows));
    // The separator may also be the multiplication sign. It takes more than one byte in UTF-8, so
    // its whole encoded length is removed.
    if (rest.starts_with("x") || rest.starts_with("X")) rest.remove_prefix(1);
    else if (rest.starts_with("\u00D7")) rest.remove_prefix(std::string_view("\u00D7").size());
    else return std::nullopt;
    rest = withoutAsciiSpace(rest);
    const std::size_t columns = leadingDigits(rest);
    // The columns must reach the end of the text, so "16x48x2" fails. "16 x 48" passes: two digits
    // for the rows, then the separator and blanks are dropped, leaving "48", which gives (16, 48).
    if (columns < 1 || columns > 3 || columns != rest.size()) return std::nullopt;
    return std::pair(static_cast<int>(digitsValue(text.substr(0, rows))), static_cast<int>(digitsValue(rest)));
}

// --shape square|rect|dmre and --size ROWSxCOLUMNS of a Data Matrix; the
// core refuses a size that does not exist, naming the sizes.
void readDataMatrixOptions(const Given& given, DrawRequest& r) {
    // Runs for each symbology. Where a shape does not apply, the caller has already refused a
    // given one, and the default "square" passes.
    const std::string shape = asciiLower(trimmed(given.value("shape")));
    if (shape == "square") r.shape = MatrixShape::Square;
    else if (shape == "rect") r.shape = MatrixShape::Rectangle;
    else if (shape == "dmre") r.shape = MatrixShape::Dmre;
    else
        throw OptionError("--shape: »" + shown(given.value("shape")) +
                          "« ist keine Form (erlaubt: square, rect oder dmre)");
    // Leaves rows and columns at 0, which stands for the smallest size that holds the data.
    if (!given.isSet("size") || asksNominalSize(given)) return;
    const std::optional<std::pair<int, int>> size = matrixSizeOf(given.value("size"));
    if (!size)
        throw OptionError("--size: »" + shown(given.value("size")) +
                          "« ist keine Größe der Form ZEILENxSPALTEN (z. B. 16x48)");
    r.symbolRows = size->first;
    r.symbolColumns = size->second;
}

// --ec, --qr-version, the Data Matrix's shape and size and the GS1 Digital
// Link's domain, for the symbologies that read them.
void readMatrixOptions(const Given& given, const SymbologyInfo& info, DrawRequest& r) {
    const auto onlyFor = [&](std::string_view option, Reads setting) {
        // For the flag the value counts: switched off explicitly, it is accepted with any
        // symbology. The other options are refused by being present, whatever their value.
        const bool set = option == "dl-uppercase" ? given.flag(option) : given.isSet(option);
        if (set && !info.readsSetting(setting))
            throw OptionError("--" + std::string(option) + " gilt nur für " + namesReading(setting));
    };
    onlyFor("ec", Reads::ErrorCorrection);
    onlyFor("qr-version", Reads::QrVersion);
    onlyFor("shape", Reads::Shape);
    // The nominal size is not a matrix size; readNominalSize has already checked whether the
    // symbology has one.
    if (!asksNominalSize(given)) onlyFor("size", Reads::MatrixSize);
    onlyFor("dl-base", Reads::DigitalLink);
    onlyFor("dl-uppercase", Reads::DigitalLink);
    const std::string level = asciiUpper(trimmed(given.value("ec")));
    // The length is tested first because front() needs a character. The default "M" passes, so
    // symbologies without error correction are not refused here.
    if (level.size() != 1 || std::string_view("LMQH").find(level.front()) == std::string_view::npos)
        throw OptionError("--ec: »" + shown(given.value("ec")) +
                          "« ist keine Stufe der Fehlerkorrektur (erlaubt: L, M, Q oder H)");
    r.errorCorrection = level.front();
    // Left at 0, the smallest version that fits, unless given.
    if (given.isSet("qr-version")) r.symbolVersion = given.integer("qr-version", 1, 40);
    readDataMatrixOptions(given, r);
    if (given.isSet("dl-base")) {
        const std::string base = trimmed(given.value("dl-base"));
        // Compiled once and matched against the whole text. It allows http or https, a host, a
        // port and a path of plain characters; a query, a fragment or a percent sign does not
        // match.
        static const std::regex form("^https?://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/-]*)?$", std::regex::icase);
        if (!std::regex_match(base, form))
            throw OptionError("--dl-base: »" + shown(base) +
                              "« ist keine Adresse der Form https://example.com (oder mit einem Pfad)");
        // Drops one slash at the end, so that a base typed with or without it gives the same text.
        r.digitalLinkBase = base.ends_with('/') ? base.substr(0, base.size() - 1) : base;
    }
    r.digitalLinkUppercase = given.flag("dl-uppercase");
}

Symbology symbologyOption(const Given& given) {
    const std::string symbology = given.value("symbology");
    const std::optional<Symbology> known = symbologyByCommandLineName(symbology);
    if (!known)
        throw OptionError("--symbology: unbekannte Symbologie »" + shown(symbology) +
                          "« (erlaubt: " + commandLineNames() + ")");
    return *known;
}

// The quiet zone of a drawing in pixels (modules on paper): a number, or
// "standard" for the one each symbol's standard asks for; a matrix symbol
// gets the standard's unless another is given.
void readQuietZone(const Given& given, const SymbologyInfo& info, DrawingOptions& options) {
    const std::string quietZone = trimmed(given.value("quiet-zone"));
    // The table's default of "1" therefore counts only for linear symbols; a matrix symbol without
    // the option takes the standard's zone.
    options.standardQuietZone = equalIgnoringCase(quietZone, "standard") ||
                                (info.isMatrix() && !given.isSet("quiet-zone"));
    // With the standard zone the request keeps its initial margin here, and drawData sets the real
    // ones just before drawing.
    if (!options.standardQuietZone)
        options.request.quietZone = given.integer("quiet-zone", kMinQuietZone, kMaxQuietZone);
}

}  // namespace

std::span<const std::string_view> drawingOptionNames() { return optionNames(); }

std::string shownValue(std::string_view utf8) { return shownText(decoded(utf8)); }

// Parses into a long long and then applies two tests with different messages: text that is no int,
// and an int outside min to max. For a range of 1 to 3, "7" is reported as out of range, but
// "3000000000", above the largest int, as no whole number.
int integerOptionValue(std::string_view name, std::string_view text, int min, int max) {
    const std::string digits = trimmed(text);
    // A sign, then decimal digits, and nothing after them.
    std::string_view rest = digits;
    // std::from_chars accepts a minus sign but no plus sign, so the plus is removed by hand.
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    long long parsed = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), parsed, 10);
    // With the plus gone, "+-5" would be parsed as -5. The length difference shows that a plus was
    // removed, and a minus right behind it is refused.
    const bool signTwice = digits.size() > rest.size() && !rest.empty() && rest.front() == '-';
    // The end pointer catches trailing text such as "12px", and the error code catches missing
    // digits and values too large even for a long long.
    if (rest.empty() || signTwice || error != std::errc() || end != rest.data() + rest.size() ||
        parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
        throw OptionError("--" + std::string(name) + ": »" + shown(text) +
                          "« ist keine ganze Zahl (erlaubt: " + number(min) + " bis " + number(max) + ")");
    if (parsed < min || parsed > max)
        throw OptionError("--" + std::string(name) + ": " + number(parsed) + " liegt nicht im erlaubten Bereich " +
                          number(min) + " bis " + number(max));
    return static_cast<int>(parsed);
}

bool isDrawingOption(std::string_view name) { return std::ranges::find(optionNames(), name) != optionNames().end(); }

// An unknown name and an option whose default is empty both give an empty view; isDrawingOption
// tells them apart. The view points into the static table and stays valid.
std::string_view drawingOptionDefault(std::string_view name) {
    for (const OptionDefault& option : kOptions)
        if (std::string_view(option.name) == name) return option.value;
    return {};
}

// The settings of the drawing: sizes, quiet zone, text, add-on, ratio and
// the matrix symbols' own.
DrawingOptions readDrawingOptions(const OptionValues& values) {
    // Has to come before any decoding, which would otherwise turn ill-formed bytes into U+FFFD
    // without a word. readDataOption makes no such check itself, so the same values should pass
    // through here first.
    for (const auto& [name, value] : values)
        if (!validUtf8(value)) throw OptionError("--" + name + ": kein gültiger UTF-8-Text");
    const Given given(values);
    DrawingOptions options;
    DrawRequest& r = options.request;
    // The symbology comes first, because the limit of the factor and the options allowed below
    // depend on it.
    r.symbology = symbologyOption(given);
    const SymbologyInfo& info = symbologyInfo(r.symbology);
    // Parsed here and written back in plain decimal, so a typed "+50" reaches the request as "50"
    // and the drawing's own reading of the text finds an integer.
    const int barHeight = given.integer("bar-height", kMinBarHeight, kMaxBarHeight);
    r.barHeight = fromAscii(number(barHeight));
    r.factor = given.integer("factor", kMinFactor, info.isMatrix() ? kMaxMatrixFactor : kMaxFactor);
    // The two ways of setting the size exclude each other: the nominal size brings its own module,
    // bar height and quiet zones, so the module width and quiet zone options are read only in the
    // other branch.
    if (asksNominalSize(given)) {
        readNominalSize(given, info, options);
    } else {
        options.module = moduleOptions(given);
        // A drawing at a module width on paper starts from one pixel per module.
        if (options.module) r.factor = 1;
        readQuietZone(given, info, options);
    }
    // A size of 0 means no text, and the EAN digits follow it.
    r.textSize = given.integer("text-size", kMinTextSize, kMaxTextSize);
    // As the window's "ja" and "nein": EAN digits are on exactly when there
    // is a text size.
    r.eanDigits = r.textSize > 0;
    // Checked by the drawing, which names what is wrong with it.
    r.addOn = decoded(given.value("addon"));

    readMatrixOptions(given, info, r);

    // Compared exactly as typed, without trimming or folding case.
    const std::string ratio = given.value("ratio");
    if (ratio == "1:2") r.ratio12 = true;
    else if (ratio != "1:3")
        throw OptionError("--ratio: »" + shown(ratio) + "« ist kein Verhältnis (erlaubt: 1:3 oder 1:2)");
    options.complete = given.flag("complete");
    return options;
}

void readDataOption(const OptionValues& values, DrawingOptions& options) {
    const Given given(values);
    const bool hasHex = given.isSet("data-hex");
    // Presence alone decides, so two empty values conflict as well.
    if (given.isSet("data") && hasHex) throw OptionError("--data und --data-hex schließen einander aus");
    if (hasHex && !symbologyInfo(options.request.symbology).readsSetting(Reads::Bytes))
        throw OptionError("--data-hex gilt nur für " + namesReading(Reads::Bytes));
    // The hexadecimal digits are passed on as text; the flag set next tells the drawing to read
    // them as bytes.
    options.request.data = decoded(given.value(hasHex ? "data-hex" : "data"));
    options.request.dataIsHex = hasHex;
}

// Takes the request by value, since the quiet zones may be changed; the request as drawn is
// returned in the result. Callers should test the refusal and not the symbol, because a drawing
// refused for a change to its data still holds its symbol.
DataDrawing drawData(DrawRequest request, bool standardQuietZone, bool complete) {
    DataDrawing out;
    out.request = std::move(request);
    if (out.request.data.empty()) {
        out.refusal = "keine Daten";
        return out;
    }
    // Must come before draw, which reads the margins from the request.
    if (standardQuietZone) useStandardQuietZones(out.request);
    out.outcome = draw(out.request);
    if (!out.outcome.symbol) {
        out.refusal = out.outcome.refusal ? out.outcome.refusal->message : std::string("Keine Zeichnung");
        return out;
    }
    // Prefers the text a scanner reads over the data field's text, but only if the symbology asks
    // for it and the drawing supplied one.
    const bool carried = symbologyInfo(out.request.symbology).showsCarriedText && out.outcome.encoded;
    out.completed = toUtf8(carried ? *out.outcome.encoded : out.outcome.data);
    for (const DataChange& change : out.outcome.changes) {
        // A change without a refusal text, such as an appended check digit, loses nothing typed.
        // It is accepted in both modes and leaves no note.
        if (change.refusal.empty()) continue;
        // Without complete, the first change that alters typed data ends the call: an EAN-13 with
        // a wrong check digit is refused with the right digit named. With complete, the corrected
        // symbol stands and the change becomes a note.
        if (!complete) {
            out.refusal = change.refusal;
            return out;
        }
        out.notes.push_back(change.description);
    }
    return out;
}

DataDrawing drawData(const DrawingOptions& options) {
    return drawData(options.request, options.standardQuietZone, options.complete);
}

}  // namespace tarvel
