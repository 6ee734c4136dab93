#include "core/drawing.h"

#include <string>
#include <utility>

#include "core/linear/code128.h"
#include "core/linear/code128_auto.h"
#include "core/linear/ean_addon.h"
#include "core/linear/gs1_128.h"
#include "core/linear/isbn.h"
#include "core/linear/itf14.h"
#include "core/linear/upc.h"
#include "core/linear/code39.h"
#include "core/linear/ean.h"
#include "core/errors.h"
#include "core/linear/interleaved2of5.h"
#include "core/symbologies.h"
#include "core/symbology_drawings.h"

namespace tarvel {

namespace {

void requireInRange(int value, int low, int high, const char* setting) {
    if (value >= low && value <= high) return;
    throw InputRejected(std::string(setting) + " muss zwischen " + std::to_string(low) + " und " +
                        std::to_string(high) + " liegen.");
}

// The settings that come as numbers are checked before any step, so that no
// completion is written back for a request that can never be drawn.
void requireSettings(const DrawRequest& r, const SymbologyInfo& info) {
    requireInRange(r.factor, kMinFactor, info.isMatrix() ? kMaxMatrixFactor : kMaxFactor, "Der Faktor");
    requireInRange(r.quietZone, kMinQuietZone, kMaxQuietZone, "Die Ruhezone");
    if (r.quietZoneRight) requireInRange(*r.quietZoneRight, kMinQuietZone, kMaxQuietZone, "Die Ruhezone rechts");
    requireInRange(r.textSize, kMinTextSize, kMaxTextSize, "Die Textgr\xC3\xB6\xC3\x9F" "e");
}

// A character in a change's text: a digit as it is, anything else as a
// message names a character.
std::string shownDigit(char32_t c) {
    return c >= U'0' && c <= U'9' ? std::string(1, static_cast<char>(c)) : namedCharacter(c);
}

std::string quoted(TextView text) { return "\xE2\x80\x9E" + shownText(text) + "\xE2\x80\x9C"; }

DataChange checkDigitAppended(char32_t digit) {
    return {DataChangeKind::CheckDigitAppended, "Pr\xC3\xBC" "fziffer " + shownDigit(digit) + " angeh\xC3\xA4ngt", ""};
}

const char* eanName(EANKind kind) { return kind == EANKind::EAN13 ? "EAN-13" : "EAN-8"; }

// What the cut dropped from the typed text: everything from `from` on.
DataChange cutChange(EANKind kind, TextView typed, std::size_t from, const char* kept) {
    DataChange change{DataChangeKind::CutToLength,
                      "auf " + std::to_string(from) + " " + kept + " gek\xC3\xBCrzt, " + quoted(typed.substr(from)) +
                          " gestrichen",
                      ""};
    const std::size_t places = eanDataLength(kind) + 1;
    if (typed.size() > places)
        change.refusal = std::string(eanName(kind)) + " hat " + std::to_string(places) + " Ziffern, hier sind es " +
                         std::to_string(typed.size());
    else
        change.refusal = "Pr\xC3\xBC" "fziffer " + shownDigit(typed[from]) + " w\xC3\xBCrde gestrichen";
    return change;
}

// The check digit step against what stood in the check digit's place.
void noteCheckDigit(TextView typed, std::size_t place, char32_t computed, std::vector<DataChange>& changes) {
    if (typed.size() <= place) {
        changes.push_back(checkDigitAppended(computed));
    } else if (typed[place] != computed) {
        const std::string wrong = shownDigit(typed[place]);
        const std::string right = shownDigit(computed);
        changes.push_back({DataChangeKind::CheckDigitReplaced,
                           "Pr\xC3\xBC" "fziffer " + wrong + " ersetzt durch " + right,
                           "Pr\xC3\xBC" "fziffer " + wrong + " falsch, richtig w\xC3\xA4re " + right});
    }
}

// Each step of the completion is kept when a later one refuses, and so is
// its change.
Symbol drawEAN(const DrawRequest& r, DrawOutcome& out, EANKind kind) {
    const Text typed = out.data;
    const std::size_t place = eanDataLength(kind);  // of the check digit
    try {
        completeEAN(typed, kind, [&](TextView step) {
            out.data = Text(step);
            if (step.size() > place)
                noteCheckDigit(typed, place, step.back(), out.changes);
            else if (typed.size() > place + 1)
                out.changes.push_back(cutChange(kind, typed, place + 1, "Ziffern"));
        });
    } catch (const ConvertError&) {
        // No check digit comes back for the one the cut dropped, so the cut
        // took it too.
        if (typed.size() > place) {
            if (!out.changes.empty()) out.changes.pop_back();
            out.changes.push_back(cutChange(kind, typed, place, "Zeichen"));
        }
        throw;
    }
    const DrawSettings s = drawings::readSettings(r, out);
    return kind == EANKind::EAN13 ? encodeEAN13(out.data, s, r.eanDigits) : encodeEAN8(out.data, s, r.eanDigits);
}

// The subsets' rows in the symbology table share one draw function.
Code128Variant code128Variant(Symbology symbology) {
    if (symbology == Symbology::Code128A) return Code128Variant::A;
    if (symbology == Symbology::Code128C) return Code128Variant::C;
    if (symbology == Symbology::Code128GS1) return Code128Variant::GS1;
    return Code128Variant::B;
}

// A number completed by a check digit (appended, never replaced: a wrong
// one is refused by the completion).
void noteAppended(TextView typed, DrawOutcome& out, Text completed) {
    if (completed.size() > typed.size()) out.changes.push_back(checkDigitAppended(completed.back()));
    out.data = std::move(completed);
}

// What a scanner reads of a main number and its add-on.
Text withAddOnRead(Text main, TextView addOn) {
    if (addOn.empty()) return main;
    return main + U" " + Text(addOn);
}

}  // namespace

namespace drawings {

DrawSettings readSettings(const DrawRequest& r, DrawOutcome& out) {
    const int barHeight = strToInt(r.barHeight);
    requireInRange(barHeight, kMinBarHeight, kMaxBarHeight, "Die Barcode-H\xC3\xB6he");
    out.barHeight = barHeight;
    DrawSettings s;
    s.factor = r.factor;
    s.quietZone = r.quietZone;
    s.quietZoneRight = r.quietZoneRight;
    s.textSize = r.textSize;
    s.barHeight = barHeight;
    s.ratio12 = r.ratio12;
    return s;
}

DrawSettings matrixSettings(const DrawRequest& r) {
    DrawSettings s;
    s.factor = r.factor;
    s.quietZone = r.quietZone;
    s.textSize = 0;
    s.barHeight = 0;
    return s;
}

Symbol code39(const DrawRequest& r, DrawOutcome& out) {
    requireCode39Data(out.data);
    return encodeCode39(out.data, readSettings(r, out));
}

// An odd count of digits gets its check digit before anything else; the
// digits of an even count are checked only after the bar height is read.
Symbol interleaved2of5(const DrawRequest& r, DrawOutcome& out) {
    const std::size_t typed = out.data.size();
    out.data = completeInterleaved(out.data);
    if (out.data.size() != typed) out.changes.push_back(checkDigitAppended(out.data.back()));
    const DrawSettings s = readSettings(r, out);
    return encodeInterleaved(out.data, s);
}

// The add-on's digits are checked first, then the main number is drawn
// and the add-on placed beside it.
Symbol ean13(const DrawRequest& r, DrawOutcome& out) {
    if (r.addOn.empty()) return drawEAN(r, out, EANKind::EAN13);
    requireAddOn(r.addOn);
    DrawRequest main = r;
    main.addOn.clear();
    Symbol sym = drawEAN(main, out, EANKind::EAN13);
    out.encoded = withAddOnRead(out.data, r.addOn);
    return appendEAN13AddOn(std::move(sym), readSettings(r, out), r.eanDigits, r.addOn);
}

Symbol ean8(const DrawRequest& r, DrawOutcome& out) { return drawEAN(r, out, EANKind::EAN8); }

// Subset C refuses anything but digits before the data changes, then pads
// an odd count; the symbol text (with its check character) is made before
// the bar height is read.
Symbol code128Subset(const DrawRequest& r, DrawOutcome& out) {
    const Code128Variant variant = code128Variant(r.symbology);
    Text values = out.data;
    if (variant == Code128Variant::C) {
        const std::size_t typed = out.data.size();
        out.data = completeCode128C(out.data);
        if (out.data.size() != typed)
            out.changes.push_back({DataChangeKind::PaddedWithZero, "0 angeh\xC3\xA4ngt (gerade Ziffernzahl)",
                                   "ungerade Ziffernzahl f\xC3\xBCr Code 128 C (eine 0 w\xC3\xBCrde erg\xC3\xA4nzt)"});
        values = code128Pairs(out.data);
    }
    const Text symbolText = code128SymbolText(variant, values);
    const DrawSettings s = readSettings(r, out);
    return drawCode128(variant, symbolText, out.data, s);
}

Symbol code128Auto(const DrawRequest& r, DrawOutcome& out) {
    requireCode128AutoData(out.data);
    const DrawSettings s = readSettings(r, out);
    return encodeCode128Auto(out.data, s);
}

Symbol gs1128(const DrawRequest& r, DrawOutcome& out) {
    Gs1128Data gs1 = parseGs1128(out.data);
    // The encoding reads the items and the shown text, not this.
    out.encoded = std::move(gs1.elementString.transmitted);
    const DrawSettings s = readSettings(r, out);
    return encodeGs1128(gs1, s);
}

Symbol upcA(const DrawRequest& r, DrawOutcome& out) {
    if (!r.addOn.empty()) requireAddOn(r.addOn);
    noteAppended(r.data, out, completeUPCA(out.data));
    if (!r.addOn.empty()) out.encoded = withAddOnRead(out.data, r.addOn);
    const DrawSettings s = readSettings(r, out);
    return encodeUPCA(out.data, s, r.eanDigits, r.addOn);
}

// A UPC-A number stays as typed (its check digit appended); the symbol
// carries its UPC-E form.
Symbol upcE(const DrawRequest& r, DrawOutcome& out) {
    const Text upce = completeUPCE(out.data);
    if (r.data.size() >= 11) {
        noteAppended(r.data, out, completeUPCA(out.data));
        out.encoded = upce;
    } else {
        noteAppended(r.data, out, upce);
    }
    const DrawSettings s = readSettings(r, out);
    return encodeUPCE(upce, s, r.eanDigits);
}

Symbol isbn(const DrawRequest& r, DrawOutcome& out) {
    if (!r.addOn.empty()) requireAddOn(r.addOn);
    const Isbn isbn = readIsbn(out.data);
    out.encoded = withAddOnRead(isbn.ean13, r.addOn);
    const DrawSettings s = readSettings(r, out);
    return encodeIsbn(isbn, s, r.eanDigits, r.addOn);
}

Symbol itf14(const DrawRequest& r, DrawOutcome& out) {
    noteAppended(r.data, out, completeITF14(out.data));
    const DrawSettings s = readSettings(r, out);
    return encodeITF14(out.data, s);
}

}  // namespace drawings

bool readsRatio(Symbology symbology) { return symbologyInfo(symbology).readsSetting(Reads::Ratio); }

bool readsTextSize(Symbology symbology) { return symbologyInfo(symbology).readsSetting(Reads::TextLine); }

bool mayDrawText(const DrawRequest& request) {
    const SymbologyInfo& info = symbologyInfo(request.symbology);
    if (info.readsSetting(Reads::TextLine)) return request.textSize > 0;
    return info.readsSetting(Reads::EanDigits) && request.eanDigits;
}

DrawOutcome draw(const DrawRequest& request) {
    DrawOutcome out;
    out.data = request.data;
    try {
        const SymbologyInfo& info = symbologyInfo(request.symbology);
        requireSettings(request, info);
        if (!request.addOn.empty() && !info.readsSetting(Reads::AddOn))
            throw InputRejected("Eine Zusatzzahl gibt es nur f\xC3\xBCr " + namesReading(Reads::AddOn) + ".");
        out.symbol = info.draw(request, out);
    } catch (const InputRejected& e) {
        out.refusal = Refusal{RefusalKind::Warning, e.what()};
    } catch (const ConvertError& e) {
        out.refusal = Refusal{RefusalKind::Error, e.what()};
    }
    return out;
}

}  // namespace tarvel
