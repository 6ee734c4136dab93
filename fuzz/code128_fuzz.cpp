// Code 128 in all four variants through the drawing core: any settings,
// any data.
#include <string>

#include "fuzz/drawing_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Codes 0 to 128: the subsets' ranges and both sides of each; digits
    // once more, so that subset C sees enough of them.
    static const std::u32string alphabet = [] {
        std::u32string a = U"01234567890123456789";
        for (char32_t c = 0; c <= 128; ++c) a += c;
        return a;
    }();
    using tarvel::Symbology;
    return fuzzsupport::fuzzDrawing(
        data, size, {Symbology::Code128A, Symbology::Code128B, Symbology::Code128C, Symbology::Code128GS1}, alphabet);
}
