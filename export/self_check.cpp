#include "export/self_check.h"

#include <cstdio>
#include <utility>

#include "core/drawing_options.h"
#include "core/text.h"
#include "export/symbol_reader.h"

namespace tarvel {

namespace {

// Bytes as a message shows them: "00 FF 1D".
std::string hexBytes(const std::string& bytes) {
    std::string out;
    for (unsigned char b : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", b);
        if (!out.empty()) out += ' ';
        out += pair;
    }
    return out;
}

// Characters without a visible form named by their code, as messages do.
std::string shown(const std::string& utf8) { return shownValue(utf8); }

}  // namespace

ReadBack readBack(const GreyPixels& picture, Symbology symbology, bool withAddOn) {
    ReadBack out;
    if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return out;
    const SymbologyInfo& info = symbologyInfo(symbology);
    const std::string format(info.decoderFormat);
    // Code 128's characters above 127 are Latin-1 (ISO/IEC 15417); left to
    // guess, the decoder takes some runs of them for another character set.
    // A matrix symbol names its character set by its ECI, and is held
    // against its bytes.
    ReaderAnswer answer = readSymbol(
        {picture.pixels, picture.width, picture.height, picture.rowBytes, format.c_str(), withAddOn, !info.isMatrix()});
    out.readable = answer.readable;
    out.text = std::move(answer.text);
    if (info.isMatrix()) out.bytes = std::move(answer.bytes);
    return out;
}

ReadBack readBack(const MonoPicture& picture, Symbology symbology, bool withAddOn) {
    if (picture.empty()) return {};
    // One byte per pixel, a clear bit black and a set bit white.
    const auto width = static_cast<std::size_t>(picture.width());
    std::vector<std::uint8_t> grey(width * static_cast<std::size_t>(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* bits = picture.row(y);
        std::uint8_t* out = grey.data() + static_cast<std::size_t>(y) * width;
        for (std::size_t x = 0; x < width; ++x) out[x] = (bits[x >> 3] >> (7 - (x & 7))) & 1u ? 255 : 0;
    }
    return readBack(GreyPixels{grey.data(), picture.width(), picture.height(), picture.width()}, symbology, withAddOn);
}

ScanResult scanResult(ReadBack read, const DrawRequest& request, const DrawOutcome& outcome,
                      std::optional<int> moduleMicrometres) {
    ScanResult check;
    check.symbology = request.symbology;
    // What the symbol carries, where it is not the data as drawn (an
    // ISBN's EAN-13, GS1 element strings, an add-on's digits).
    check.expected = toUtf8(outcome.encoded ? *outcome.encoded : outcome.data);
    check.expectedBytes = outcome.encodedBytes;
    check.binary = request.dataIsHex;
    check.read = std::move(read);
    if (outcome.symbol) check.shortfalls = shortfalls(request, *outcome.symbol, moduleMicrometres);
    return check;
}

ScanResult checkScan(const MonoPicture& picture, const DrawRequest& request, const DrawOutcome& outcome,
                     std::optional<int> moduleMicrometres) {
    return scanResult(readBack(picture, request.symbology, !request.addOn.empty()), request, outcome,
                      moduleMicrometres);
}

std::string joinedShortfallsUtf8(const std::vector<Shortfall>& shortfalls) {
    std::string out;
    for (const Shortfall& s : shortfalls) {
        if (!out.empty()) out += "; ";
        out += s.message;
    }
    return out;
}

std::string ScanResult::verdictUtf8() const {
    const std::string name(symbologyInfo(symbology).name);
    const std::string shortfallText = joinedShortfallsUtf8(shortfalls);
    if (!read.readable)
        return shortfallText.empty() ? "Nicht lesbar, obwohl " + name +
                                           " die Mindestma\xC3\x9F"
                                           "e der Norm einh\xC3\xA4lt"
                                     : "Nicht lesbar: " + shortfallText;
    if (!readsAsExpected())
        return "Liest sich als \xC2\xBB" + (binary ? hexBytes(read.bytes) : shown(read.text)) +
               "\xC2\xAB statt \xC2\xBB" + shown(expected) + "\xC2\xAB";
    std::string text = "Lesbar: " + name + ' ' + shown(expected);
    if (!shortfallText.empty()) text += " \xE2\x80\x93 unter der Norm: " + shortfallText;
    return text;
}

}  // namespace tarvel
