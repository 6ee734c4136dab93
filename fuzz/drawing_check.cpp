#include "fuzz/drawing_check.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <ZXing/BarcodeFormat.h>

#include "core/errors.h"
#include "fuzz/fuzz_support.h"
#include "render/painter.h"
#include "tests/support/decode.h"

namespace fuzzsupport {

using tarvel::Symbology;
using tarvel::Text;

namespace {

// Pictures small enough to read back within the fuzzer's pace.
constexpr long long kDecodeMaxWidth = 2000;
constexpr long long kDecodeMaxBarHeight = 60;
constexpr long long kDecodeMaxHeight = 120;

// Characters outside printable ASCII as \u{...}, so that a finding reads
// the same in any terminal.
std::string escaped(const Text& text) {
    std::string out;
    for (char32_t c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char code[16];
            std::snprintf(code, sizeof code, "\\u{%X}", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

std::string describe(const tarvel::DrawRequest& r) {
    static const char* const kNames[] = {"Code 39", "I 2/5", "EAN-13", "EAN-8", "128 A", "128 B", "128 C", "128 GS1"};
    return std::string(kNames[static_cast<int>(r.symbology)]) + " data '" + escaped(r.data) +
           "' (" + std::to_string(r.data.size()) + " characters) barHeight '" + tarvel::toUtf8(r.barHeight) +
           "' factor " + std::to_string(r.factor) + " quietZone " + std::to_string(r.quietZone) + " textSize " +
           std::to_string(r.textSize) + " ratio12 " + std::to_string(r.ratio12) + " eanDigits " +
           std::to_string(r.eanDigits);
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

bool carries(Symbology s, char32_t c) {
    switch (s) {
        case Symbology::Code39:
            return (c >= U'A' && c <= U'Z') || isDigit(c) || Text(U"-. $/+%").find(c) != Text::npos;
        case Symbology::Code128A: return c >= 32 && c <= 95;
        case Symbology::Code128B:
        case Symbology::Code128GS1: return c >= 32 && c <= 127;
        default: return isDigit(c);
    }
}

// GS1 modulo 10: weight 3 on the rightmost digit, then 1 and 3 alternating.
char32_t checkDigit(const Text& digits) {
    int sum = 0, weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, weight = 4 - weight) sum += (*it - U'0') * weight;
    return static_cast<char32_t>(U'0' + (10 - sum % 10) % 10);
}

// The data as the symbology completes it, or nothing when it cannot be drawn.
// EAN cuts the text to its data digits first: what follows is never read.
std::optional<Text> completed(Symbology s, const Text& data) {
    if (s == Symbology::EAN13 || s == Symbology::EAN8) {
        const std::size_t length = s == Symbology::EAN13 ? 12 : 7;
        if (data.size() < length) return std::nullopt;
        const Text cut = data.substr(0, length);
        for (char32_t c : cut)
            if (!isDigit(c)) return std::nullopt;
        return cut + checkDigit(cut);
    }
    for (char32_t c : data)
        if (!carries(s, c)) return std::nullopt;
    switch (s) {
        case Symbology::Interleaved2of5: return data.size() % 2 ? data + checkDigit(data) : data;
        case Symbology::Code128C: return data.size() % 2 ? data + U'0' : data;
        default: return data;
    }
}

struct Size {
    long long width, height;
};

Size pictureSize(const tarvel::DrawRequest& r, const Text& done, int barHeight) {
    const long long f = r.factor, q = r.quietZone, n = static_cast<long long>(done.size());
    const long long textLine = r.textSize ? r.textSize + 7 : 0;
    switch (r.symbology) {
        case Symbology::Code39:
            return {2 * q + f * (r.ratio12 ? 13 * n + 26 : 16 * n + 31), barHeight + textLine};
        case Symbology::Interleaved2of5:
            return {2 * q + f * (r.ratio12 ? 8 + 14 * (n / 2) : 9 + 18 * (n / 2)), barHeight + textLine};
        case Symbology::EAN13:
        case Symbology::EAN8: {
            // The digits hang below the guards by 0, 5 or 10 rows at factor 1, 2, 3.
            const long long height = barHeight + 5 * (f - 1);
            if (r.symbology == Symbology::EAN8) return {67 * f + 2 * q, height};
            return {95 * f + 2 * (q + (r.eanDigits ? 9 * f : 0)), height};
        }
        case Symbology::Code128C: return {f * (11 * (n / 2) + 35) + 2 * q, barHeight + textLine};
        case Symbology::Code128GS1: return {f * (11 * (n + 1) + 35) + 2 * q, barHeight + textLine};
        default: return {f * (11 * n + 35) + 2 * q, barHeight + textLine};
    }
}

bool withinLimits(Size s) {
    return s.width >= 1 && s.height >= 1 && s.width <= tarvel::kMaxPictureSide &&
           s.height <= tarvel::kMaxPictureSide && s.width * s.height <= tarvel::kMaxPictureArea;
}

std::optional<int> barHeightOf(const tarvel::DrawRequest& r) {
    try {
        return tarvel::strToInt(r.barHeight);
    } catch (const tarvel::ConvertError&) {
        return std::nullopt;
    }
}

// What a reader needs besides a small picture: a few rows of bars (EAN data
// bars are 13 rows shorter than the guards) and, for the symbologies
// without a fixed length, data enough to tell a symbol from noise.
bool readable(const tarvel::DrawRequest& r, const Text& done, int barHeight) {
    switch (r.symbology) {
        case Symbology::Code39: return barHeight >= 8 && !done.empty();
        case Symbology::Interleaved2of5: return barHeight >= 8 && done.size() >= 6;
        case Symbology::EAN13:
        case Symbology::EAN8: return barHeight >= 13 + 8;
        case Symbology::Code128GS1: return barHeight >= 8;
        // zxing-cpp reads no Code 128 symbol without a data character.
        default: return barHeight >= 8 && !done.empty();
    }
}

// The Code 128 check value (modulo 103, start character and first value
// weighing 1).
int code128Check(Symbology s, const Text& done) {
    std::vector<int> values;
    if (s == Symbology::Code128GS1) values.push_back(102);  // FNC1
    if (s == Symbology::Code128C) {
        for (std::size_t i = 0; i + 1 < done.size(); i += 2)
            values.push_back(static_cast<int>((done[i] - U'0') * 10 + (done[i + 1] - U'0')));
    } else {
        for (char32_t c : done) values.push_back(static_cast<int>(c) - 32);
    }
    int sum = s == Symbology::Code128A ? 103 : s == Symbology::Code128C ? 105 : 104;
    for (std::size_t i = 0; i < values.size(); ++i) sum += values[i] * static_cast<int>(i + 1);
    return sum % 103;
}

void checkSymbol(const tarvel::DrawRequest& r, const tarvel::DrawOutcome& out, const std::string& what) {
    const tarvel::Symbol& s = *out.symbol;
    const std::optional<Text> done = completed(r.symbology, r.data);
    require(done.has_value(), "accepted data the symbology cannot carry: " + what);
    require(out.data == *done, "completed data '" + tarvel::toUtf8(out.data) + "' instead of '" +
                                   tarvel::toUtf8(*done) + "': " + what);
    const std::optional<int> barHeight = barHeightOf(r);
    require(barHeight && *barHeight == out.barHeight, "bar height read as " + std::to_string(out.barHeight) + ": " + what);
    const Size expected = pictureSize(r, *done, *barHeight);
    require(s.width == expected.width && s.height == expected.height,
            "picture " + std::to_string(s.width) + " x " + std::to_string(s.height) + " instead of " +
                std::to_string(expected.width) + " x " + std::to_string(expected.height) + ": " + what);
    require(withinLimits(expected), "picture beyond the limits accepted: " + what);
    for (const tarvel::Bar& b : s.bars)
        if (!(0 <= b.x1 && b.x1 < b.x2 && b.x2 <= s.width && 0 < b.bottom && b.bottom <= s.height))
            fail("bar " + std::to_string(b.x1) + ".." + std::to_string(b.x2) + " bottom " + std::to_string(b.bottom) +
                 " outside the picture: " + what);

    if (s.width > kDecodeMaxWidth || *barHeight > kDecodeMaxBarHeight || s.height > kDecodeMaxHeight) return;
    const QImage picture = tarvel::paintSymbol(s, 96);
    require(picture.width() == s.width && picture.height() == s.height, "painted at another size: " + what);
    if (!readable(r, *done, *barHeight)) return;
    // A reader wants ten narrow modules of quiet zone on each side.
    const testsupport::Decoded d = testsupport::decode(picture, testsupport::zxingFormat(r.symbology), 10 * 3 * r.factor);
    const bool gs1 = r.symbology == Symbology::Code128GS1;
    require(d.valid, "symbol not readable: " + what);
    require(d.text == tarvel::toUtf8(*done), "read back as '" + d.text + "': " + what);
    // zxing-cpp 1.4 takes a check character of value 102 for an FNC1 and
    // may then report "]C2" for a symbol of one letter.
    if (r.symbology >= Symbology::Code128A && code128Check(r.symbology, *done) != 102)
        require(d.symbologyId == (gs1 ? "]C1" : "]C0"), "read back with identifier " + d.symbologyId + ": " + what);
}

}  // namespace

tarvel::DrawRequest requestFrom(FuzzedDataProvider& in, std::initializer_list<Symbology> symbologies,
                                std::u32string_view alphabet) {
    tarvel::DrawRequest r;
    r.symbology = symbologies.begin()[in.ConsumeIntegralInRange<std::size_t>(0, symbologies.size() - 1)];
    r.factor = setting(in, tarvel::kMinFactor, tarvel::kMaxFactor);
    r.quietZone = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 12) : setting(in, tarvel::kMinQuietZone, tarvel::kMaxQuietZone);
    r.textSize = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 12) : setting(in, tarvel::kMinTextSize, tarvel::kMaxTextSize);
    r.ratio12 = in.ConsumeBool();
    r.eanDigits = in.ConsumeBool();
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: r.barHeight = text(in, U" +-$0123456789aFx", 12, 20); break;
        case 1: r.barHeight = tarvel::fromAscii(std::to_string(setting(in, tarvel::kMinBarHeight, tarvel::kMaxBarHeight))); break;
        default: r.barHeight = tarvel::fromAscii(std::to_string(in.ConsumeIntegralInRange(0, 70))); break;
    }
    r.data = text(in, alphabet, 40, 3000);
    return r;
}

void drawAndCheck(const tarvel::DrawRequest& r) {
    const tarvel::DrawOutcome out = tarvel::draw(r);
    const std::string what = describe(r);
    require(out.symbol.has_value() != out.refusal.has_value(), "neither or both of symbol and refusal: " + what);
    // The named changes account for the field's text: none exactly when it
    // stays as typed, each with a text, and a refusal's text for all but
    // the appended check digit.
    require(out.changes.empty() == (out.data == r.data),
            std::to_string(out.changes.size()) + " changes named for '" + tarvel::toUtf8(out.data) + "': " + what);
    for (const tarvel::DataChange& c : out.changes) {
        require(!c.description.empty(), "a change without a description: " + what);
        require(c.refusal.empty() == (c.kind == tarvel::DataChangeKind::CheckDigitAppended),
                "change '" + c.description + "' with the wrong refusal text '" + c.refusal + "': " + what);
    }

    // The model's verdict where it is sure: every setting in range, data the
    // symbology carries and a picture within the limits must be drawn; a
    // setting out of range, data it cannot carry or a picture beyond the
    // limits must be refused.
    const std::optional<int> barHeight = barHeightOf(r);
    const std::optional<Text> done = completed(r.symbology, r.data);
    const bool settingsInRange =
        r.factor >= tarvel::kMinFactor && r.factor <= tarvel::kMaxFactor && r.quietZone >= tarvel::kMinQuietZone &&
        r.quietZone <= tarvel::kMaxQuietZone && r.textSize >= tarvel::kMinTextSize &&
        r.textSize <= tarvel::kMaxTextSize && barHeight && *barHeight >= tarvel::kMinBarHeight &&
        *barHeight <= tarvel::kMaxBarHeight;
    const bool fits = settingsInRange && done && withinLimits(pictureSize(r, *done, *barHeight));
    if (!fits) require(out.refusal.has_value(), "drawn although it cannot be: " + what);

    if (out.refusal) {
        require(!out.refusal->message.empty(), "refused without a message: " + what);
        require(!out.symbol, "refused with a symbol: " + what);
        require(!fits, "refused (" + out.refusal->message + "): " + what);
        return;
    }
    checkSymbol(r, out, what);
}

int fuzzDrawing(const std::uint8_t* data, std::size_t size, std::initializer_list<Symbology> symbologies,
                std::u32string_view alphabet) {
    FuzzedDataProvider in(data, size);
    drawAndCheck(requestFrom(in, symbologies, alphabet));
    return 0;
}

}  // namespace fuzzsupport
