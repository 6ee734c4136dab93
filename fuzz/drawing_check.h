#pragma once
// The drawing core under fuzzing: requests made from the fuzzer's bytes, and
// the checks every outcome must pass. The checks hold an independent model
// of each symbology (its characters, its completion of the data, its picture
// size) and read small symbols back with zxing-cpp.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/drawing.h"

namespace fuzzsupport {

// One of the symbologies, settings mostly in range (see setting()), a bar
// height that is now and then no integer, and data mostly from the alphabet.
tarvel::DrawRequest requestFrom(FuzzedDataProvider& in, std::initializer_list<tarvel::Symbology> symbologies,
                                std::u32string_view alphabet);

// Draws the request and checks the outcome; ends the run on a finding.
void drawAndCheck(const tarvel::DrawRequest& request);

// The usual body of a symbology's target.
int fuzzDrawing(const std::uint8_t* data, std::size_t size, std::initializer_list<tarvel::Symbology> symbologies,
                std::u32string_view alphabet);

}  // namespace fuzzsupport
