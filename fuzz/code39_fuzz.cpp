// Code 39 through the drawing core: any settings, any data.
#include "fuzz/drawing_check.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Its whole character set, "*" and a small letter besides.
    return fuzzsupport::fuzzDrawing(data, size, {tarvel::Symbology::Code39},
                                    U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*a");
}
