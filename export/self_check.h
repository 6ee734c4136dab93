#pragma once
// Reads a drawn picture back with an independent decoder (zxing-cpp),
// exactly as it is drawn: no white margin is added, so a quiet zone that is
// too narrow or bars that are too short show up as what they are, a symbol
// a scanner may not read. The reading is held against the standard's
// minimums, so that a symbol that reads here by luck is still named as
// falling short.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/drawing.h"
#include "core/symbologies.h"
#include "render/picture.h"

namespace tarvel {

struct ReadBack {
    bool readable = false;
    std::string text;  // UTF-8, what the decoder read
    std::string bytes;  // a matrix symbol's bytes as read, after its ECI
};

// A picture of 8 bits per pixel, 0 black to 255 white, rows `rowBytes`
// apart: the decoder's own form, borrowed, not copied.
struct GreyPixels {
    const std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int rowBytes = 0;
};

// `withAddOn`: the picture holds an EAN-2 or EAN-5 add-on, read with it.
// An empty picture reads as nothing.
ReadBack readBack(const GreyPixels& picture, Symbology symbology, bool withAddOn = false);
// The 1-bit picture, each pixel 0 or 255.
ReadBack readBack(const MonoPicture& picture, Symbology symbology, bool withAddOn = false);

struct ScanResult {
    Symbology symbology = Symbology::Code39;
    std::string expected;  // UTF-8, the completed data the symbol holds
    // A matrix symbol's exact bytes, which the reading must give.
    std::optional<std::string> expectedBytes;
    bool binary = false;  // the data are bytes, shown in hexadecimal
    ReadBack read;
    std::vector<Shortfall> shortfalls;

    bool readsAsExpected() const {
        return read.readable && (expectedBytes ? read.bytes == *expectedBytes : read.text == expected);
    }
    // "Lesbar: EAN-13 4006381333931", "Nicht lesbar: Ruhezone 1 Pixel: …",
    // "Liest sich als »X« statt »Y«" (UTF-8); a symbol that reads but falls
    // short of its standard says so after the verdict.
    std::string verdictUtf8() const;
};

// What reading `read` back means for the symbol of `outcome`, drawn for
// `request`. `moduleMicrometres` is the module's printed width where it is
// known.
ScanResult scanResult(ReadBack read, const DrawRequest& request, const DrawOutcome& outcome,
                      std::optional<int> moduleMicrometres = std::nullopt);

// Reads `picture`, painted from `outcome`'s symbol, drawn for `request`.
ScanResult checkScan(const MonoPicture& picture, const DrawRequest& request, const DrawOutcome& outcome,
                     std::optional<int> moduleMicrometres = std::nullopt);

// The shortfalls' messages, joined for one line (UTF-8).
std::string joinedShortfallsUtf8(const std::vector<Shortfall>& shortfalls);

}  // namespace tarvel

// The same for callers that hold Qt's pictures and strings.
#ifdef QT_GUI_LIB
#include "export/self_check_qt.h"
#endif
