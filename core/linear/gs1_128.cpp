#include "core/linear/gs1_128.h"

#include <string>

#include "core/errors.h"
#include "core/linear/code128_auto.h"

namespace tarvel {

Gs1128Data parseGs1128(TextView typed) {
    Gs1128Data out{parseGs1ElementString(typed, "GS1-128"), {}};
    // The transmitted element string is the items but for the FNC1 in
    // front and FNC1 for each separator (GS there).
    out.items.reserve(out.elementString.transmitted.size() + 1);
    out.items += kCode128Fnc1Item;
    for (const Gs1Element& e : out.elementString.elements) {
        out.items.append(e.ai).append(e.value);
        if (e.separatorFollows) out.items += kCode128Fnc1Item;
    }
    const std::size_t characters = out.items.size() - 1;
    if (characters > static_cast<std::size_t>(kGs1128MaxCharacters))
        throw InputRejected(
            "GS1-128 tr\xC3\xA4gt h\xC3\xB6"
            "chstens " +
            std::to_string(kGs1128MaxCharacters) + " Zeichen, hier sind es " + std::to_string(characters) + ".");
    return out;
}

Symbol encodeGs1128(const Gs1128Data& data, const DrawSettings& s) {
    const Code128Encoding e = shortestCode128(data.items);
    return drawCode128(e.start, e.symbolText, data.elementString.shown, s);
}

}  // namespace tarvel
