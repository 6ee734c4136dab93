// Integer reading (strToInt) against a model of its rules built on
// std::from_chars: leading blanks, an optional sign, then decimal digits or
// "$" and hexadecimal digits, nothing after them, and a value that fits in
// 32 bits. A text the model refuses must fail with the message that quotes it.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "core/errors.h"
#include "core/text.h"
#include "fuzz/fuzz_support.h"

namespace {

using tarvel::Text;

std::optional<int> modelValue(const Text& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == U' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == U'+' || text[i] == U'-')) negative = text[i++] == U'-';
    int base = 10;
    if (i < text.size() && text[i] == U'$') {
        base = 16;
        ++i;
    }
    std::string digits;
    for (; i < text.size(); ++i) {
        const char32_t c = text[i];
        const bool decimal = c >= U'0' && c <= U'9';
        const bool hex = (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
        if (!decimal && !(base == 16 && hex)) return std::nullopt;
        digits += static_cast<char>(c);
    }
    if (digits.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    if (magnitude > static_cast<std::uint64_t>(limit)) return std::nullopt;
    return static_cast<int>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Mostly the characters the rules are about, now and then any code point.
    static constexpr std::u32string_view kAlphabet = U" +-$0123456789abcdefABCDEFxX\t";
    const Text text = fuzzsupport::text(in, kAlphabet, 24, 40);
    const std::optional<int> expected = modelValue(text);
    const std::string quoted = "'" + tarvel::toUtf8(text) + "'";
    try {
        const int value = tarvel::strToInt(text);
        if (!expected) fuzzsupport::fail(quoted + " read as " + std::to_string(value) + ", the rules refuse it");
        if (value != *expected)
            fuzzsupport::fail(quoted + " read as " + std::to_string(value) + " instead of " + std::to_string(*expected));
    } catch (const tarvel::ConvertError& e) {
        if (expected) fuzzsupport::fail(quoted + " refused, the rules give " + std::to_string(*expected));
        // The whole message, as what() gives it: the text shown as every
        // message shows texts (a NUL included), no byte of it lost.
        const std::string message = "'" + tarvel::shownText(text) + "' ist kein g\xC3\xBCltiger Integerwert";
        if (e.what() != message) fuzzsupport::fail(std::string("wrong message: ") + e.what());
    }
    return 0;
}
