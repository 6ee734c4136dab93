#include "core/linear/gs1_128.h"

#include <string>

#include "core/errors.h"
#include "core/linear/code128_auto.h"

namespace tarvel {

Gs1128Data parseGs1128(TextView typed) {
    Gs1128Data out{parseGs1ElementString(typed, "GS1-128")};
    // The transmitted element string is the items but for the FNC1 in
    // front and FNC1 for each separator (GS there, which no AI takes as
    // data).
    const std::size_t characters = out.elementString.transmitted.size();
    if (characters > static_cast<std::size_t>(kGs1128MaxCharacters))
        throw InputRejected(
            "GS1-128 tr\xC3\xA4gt h\xC3\xB6"
            "chstens " +
            std::to_string(kGs1128MaxCharacters) + " Zeichen, hier sind es " + std::to_string(characters) + ".");
    char32_t* item = out.itemBuffer.data();
    *item++ = kCode128Fnc1Item;
    for (const char32_t c : out.elementString.transmitted) *item++ = c == kGs1Separator ? kCode128Fnc1Item : c;
    out.itemCount = characters + 1;
    return out;
}

Symbol encodeGs1128(const Gs1128Data& data, const DrawSettings& s) {
    return drawShortestCode128(data.items(), data.elementString.shown, s);
}

}  // namespace tarvel
