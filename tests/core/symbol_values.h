#pragma once
// Code 128 symbol characters are carried as value + 32; the tests compare
// the values themselves.

#include <vector>

#include "core/text.h"

namespace testsupport {

inline std::vector<int> values(tarvel::TextView text) {
    std::vector<int> out;
    for (char32_t c : text) out.push_back(static_cast<int>(c) - 32);
    return out;
}

}  // namespace testsupport
