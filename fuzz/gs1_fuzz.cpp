// The GS1-128 reader: any text is refused with a message that names an
// identifier, or read into element strings whose symbol reads back (GS1
// symbology identifier, GS between fields) to exactly what a scanner
// should send, with the text line showing the typed text.
#include <string>

#include "core/drawing.h"
#include "core/errors.h"
#include "core/linear/gs1_128.h"
#include "fuzz/fuzz_support.h"
#include "render/painter.h"
#include "tests/support/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvel;
    FuzzedDataProvider in(data, size);
    // Parentheses and the digits of identifiers often, so that many inputs
    // get past the first field; letters and the GS1 punctuation for data.
    static const std::u32string alphabet = U"((()))0000111122334567890189ABCXYZabz-./:%_ !#\u00E9";
    // Now and then the bytes themselves as Latin-1 text (the last byte,
    // odd, says so), so that seeds of real element strings are read as
    // they stand.
    Text typed;
    if (in.ConsumeBool()) {
        for (unsigned char c : in.ConsumeRemainingBytesAsString()) typed += c;
    } else {
        typed = fuzzsupport::text(in, alphabet, 60, 60);
    }
    Gs1128Data parsed;
    try {
        parsed = parseGs1128(typed);
    } catch (const InputRejected& e) {
        const std::string message = e.what();
        fuzzsupport::require(message.rfind("GS1-128", 0) == 0, "refusal without the symbology's name: " + message);
        return 0;
    }
    const Gs1ElementString& g = parsed.elementString;
    fuzzsupport::require(g.shown == typed, "the text line is not the typed text");
    fuzzsupport::require(!g.elements.empty(), "no element read");
    fuzzsupport::require(parsed.items().size() <= 1 + kGs1128MaxCharacters, "more than 48 characters accepted");
    Text sent;
    for (const Gs1Element& e : g.elements) {
        fuzzsupport::require(e.ai.size() >= 2 && e.ai.size() <= 4, "identifier of odd length");
        for (char32_t c : e.value)
            fuzzsupport::require(isGs1Character(c) || isGs1Cset39Character(c) || c == U'=',
                                 "character outside the GS1 sets accepted");
        sent.append(e.ai).append(e.value);
    }
    Text withoutSeparators;
    for (char32_t c : g.transmitted)
        if (c != 0x1D) withoutSeparators += c;
    fuzzsupport::require(withoutSeparators == sent, "the transmitted data is not the elements");

    DrawRequest request;
    request.symbology = Symbology::GS1_128;
    request.data = typed;
    request.textSize = 0;
    const DrawOutcome out = draw(request);
    fuzzsupport::require(out.symbol.has_value(), "a read element string was not drawn");
    const testsupport::Decoded d = testsupport::decode(paintSymbol(*out.symbol, 96), ZXing::BarcodeFormat::Code128, 30);
    fuzzsupport::require(d.valid, "the symbol does not read back");
    fuzzsupport::require(d.symbologyId == "]C1", "read back without the GS1 identifier: " + d.symbologyId);
    fuzzsupport::require(d.text == toUtf8(g.transmitted), "read back as " + d.text);
    return 0;
}
