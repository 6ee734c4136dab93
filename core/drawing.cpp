#include "core/drawing.h"

#include <string>

#include "core/code128.h"
#include "core/code39.h"
#include "core/ean.h"
#include "core/errors.h"
#include "core/interleaved2of5.h"

namespace tarvel {

namespace {

void requireInRange(int value, int low, int high, const char* setting) {
    if (value >= low && value <= high) return;
    throw InputRejected(std::string(setting) + " muss zwischen " + std::to_string(low) + " und " +
                        std::to_string(high) + " liegen.");
}

// The settings that come as numbers are checked before any step, so that no
// completion is written back for a request that can never be drawn.
void requireSettings(const DrawRequest& r) {
    requireInRange(r.factor, kMinFactor, kMaxFactor, "Der Faktor");
    requireInRange(r.quietZone, kMinQuietZone, kMaxQuietZone, "Die Ruhezone");
    requireInRange(r.textSize, kMinTextSize, kMaxTextSize, "Die Textgr\xC3\xB6\xC3\x9F" "e");
}

// Every drawing reads the bar height at one step of its own: the steps of
// the completion before it stay done when the field holds no integer.
DrawSettings readSettings(const DrawRequest& r, DrawOutcome& out) {
    const int barHeight = strToInt(r.barHeight);
    requireInRange(barHeight, kMinBarHeight, kMaxBarHeight, "Die Barcode-H\xC3\xB6he");
    out.barHeight = barHeight;
    DrawSettings s;
    s.factor = r.factor;
    s.quietZone = r.quietZone;
    s.textSize = r.textSize;
    s.barHeight = barHeight;
    s.ratio12 = r.ratio12;
    return s;
}

Symbol drawCode39(const DrawRequest& r, DrawOutcome& out) {
    requireCode39Data(out.data);
    return encodeCode39(out.data, readSettings(r, out));
}

// An odd count of digits gets its check digit before anything else; the
// digits of an even count are checked only after the bar height is read.
Symbol drawInterleaved(const DrawRequest& r, DrawOutcome& out) {
    out.data = completeInterleaved(out.data);
    const DrawSettings s = readSettings(r, out);
    return encodeInterleaved(out.data, s);
}

// Each step of the completion is kept when a later one refuses.
Symbol drawEAN(const DrawRequest& r, DrawOutcome& out, EANKind kind) {
    completeEAN(Text(out.data), kind, [&out](TextView step) { out.data = Text(step); });
    const DrawSettings s = readSettings(r, out);
    return kind == EANKind::EAN13 ? encodeEAN13(out.data, s, r.eanDigits, r.eanDigits)
                                  : encodeEAN8(out.data, s, r.eanDigits);
}

Code128Variant code128Variant(Symbology symbology) {
    switch (symbology) {
        case Symbology::Code128A: return Code128Variant::A;
        case Symbology::Code128C: return Code128Variant::C;
        case Symbology::Code128GS1: return Code128Variant::Ean;
        default: return Code128Variant::B;
    }
}

// Subset C refuses anything but digits before the data changes, then pads
// an odd count; the symbol text (with its check character) is made before
// the bar height is read.
Symbol drawCode128(const DrawRequest& r, DrawOutcome& out) {
    const Code128Variant variant = code128Variant(r.symbology);
    Text values = out.data;
    if (variant == Code128Variant::C) {
        out.data = completeCode128C(out.data);
        values = code128Pairs(out.data);
        out.code128Pairs = values;
    }
    out.code128SymbolText = code128SymbolText(variant, values);
    const DrawSettings s = readSettings(r, out);
    return drawCode128(variant, *out.code128SymbolText, out.data, s);
}

Symbol drawSymbol(const DrawRequest& r, DrawOutcome& out) {
    switch (r.symbology) {
        case Symbology::Code39: return drawCode39(r, out);
        case Symbology::Interleaved2of5: return drawInterleaved(r, out);
        case Symbology::EAN13: return drawEAN(r, out, EANKind::EAN13);
        case Symbology::EAN8: return drawEAN(r, out, EANKind::EAN8);
        case Symbology::Code128A:
        case Symbology::Code128B:
        case Symbology::Code128C:
        case Symbology::Code128GS1: return drawCode128(r, out);
    }
    throw InputRejected("Diese Strichcodeart gibt es nicht.");
}

}  // namespace

bool readsRatio(Symbology symbology) {
    return symbology == Symbology::Code39 || symbology == Symbology::Interleaved2of5;
}

bool readsTextSize(Symbology symbology) {
    return symbology != Symbology::EAN13 && symbology != Symbology::EAN8;
}

DrawOutcome draw(const DrawRequest& request) {
    DrawOutcome out;
    out.data = request.data;
    try {
        requireSettings(request);
        out.symbol = drawSymbol(request, out);
    } catch (const InputRejected& e) {
        out.refusal = Refusal{RefusalKind::Warning, e.what()};
    } catch (const ConvertError& e) {
        out.refusal = Refusal{RefusalKind::Error, e.what()};
    }
    return out;
}

}  // namespace tarvel
