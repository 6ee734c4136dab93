#pragma once
// What a call of the core refused with, as one comparable string.

#include <string>
#include <string_view>

#include "core/errors.h"

namespace testsupport {

// "error: <message>" for a ConvertError (the error box), "warning:
// <message>" for an InputRejected (the warning box), "" when the call went
// through.
template <typename F>
std::string refusalOf(F&& call) {
    try {
        call();
    } catch (const tarvel::ConvertError& e) {
        return std::string("error: ") + e.what();
    } catch (const tarvel::InputRejected& e) {
        return std::string("warning: ") + e.what();
    }
    return "";
}

// refusalOf's string for a text (UTF-8) that is no integer.
inline std::string notAnInteger(std::string_view text) {
    return "error: '" + std::string(text) + "' ist kein g\xC3\xBCltiger Integerwert";
}

}  // namespace testsupport
