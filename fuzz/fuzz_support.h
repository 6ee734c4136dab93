#pragma once
// What every fuzz target shares: the Qt application the painter and the
// writers need (made in LLVMFuzzerInitialize, defined with these helpers), the check that ends a run with a readable finding, and the
// ways of turning the fuzzer's bytes into settings, texts and pictures.

#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/text.h"

namespace fuzzsupport {

// Ends the run with the message, so that libFuzzer keeps the input that
// broke it.
[[noreturn]] void fail(const std::string& what);

// fail(what) unless the condition holds. For checks in pixel loops, write
// `if (!condition) fail(...)` instead, so the message is made only when needed.
inline void require(bool condition, const std::string& what) {
    if (!condition) fail(what);
}

// A setting drawn from the input: mostly inside lo..hi, now and then just
// outside it or anywhere in the int range, so that the entry checks are
// fuzzed along with the drawing.
int setting(FuzzedDataProvider& in, int lo, int hi);

// A text of up to maxLength characters: mostly from the alphabet, now and
// then any code point; now and then one character repeated up to
// maxRepeat times, to reach the picture limits.
tarvel::Text text(FuzzedDataProvider& in, std::u32string_view alphabet, std::size_t maxLength,
                  std::size_t maxRepeat);

}  // namespace fuzzsupport
