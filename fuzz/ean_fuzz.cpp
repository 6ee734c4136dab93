// EAN-13 and EAN-8 through the drawing core: any settings, any data.
#include "fuzz/drawing_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzsupport::fuzzDrawing(data, size, {tarvel::Symbology::EAN13, tarvel::Symbology::EAN8},
                                    U"01234567890123456789 A");
}
