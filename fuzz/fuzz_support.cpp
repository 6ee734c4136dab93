#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

#include <QGuiApplication>

namespace fuzzsupport {

void fail(const std::string& what) {
    // Written whole: a message may quote a text with a NUL in it.
    std::fputs("\nFUZZ FINDING: ", stderr);
    std::fwrite(what.data(), 1, what.size(), stderr);
    std::fputs("\n", stderr);
    std::abort();
}

int setting(FuzzedDataProvider& in, int lo, int hi) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
        case 0: return in.ConsumeIntegral<int>();
        case 1: return lo - in.ConsumeIntegralInRange(1, 3);
        case 2: return hi + in.ConsumeIntegralInRange(1, 3);
        case 3: return in.ConsumeBool() ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
        default: return in.ConsumeIntegralInRange(lo, hi);
    }
}

tarvel::Text text(FuzzedDataProvider& in, std::u32string_view alphabet, std::size_t maxLength,
                  std::size_t maxRepeat) {
    tarvel::Text out;
    const auto character = [&]() -> char32_t {
        if (in.ConsumeIntegralInRange(0, 31) == 0) return in.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
        return alphabet[in.ConsumeIntegralInRange<std::size_t>(0, alphabet.size() - 1)];
    };
    if (in.ConsumeIntegralInRange(0, 15) == 0) {
        const char32_t c = character();
        out.assign(in.ConsumeIntegralInRange<std::size_t>(0, maxRepeat), c);
        return out;
    }
    const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    while (out.size() < length && in.remaining_bytes() > 0) out += character();
    return out;
}

}  // namespace fuzzsupport

// libFuzzer calls this once before the first input: the painter and the
// writers need a QGuiApplication, on the offscreen platform.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static int argc = 1;
    static char name[] = "tarvel_fuzz";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return 0;
}
