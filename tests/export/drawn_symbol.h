#pragma once
// A symbol as the window draws it, through the drawing core; a refusal
// fails the test.

#include <gtest/gtest.h>

#include "core/drawing.h"

namespace testsupport {

inline tarvel::Symbol drawnSymbol(tarvel::Symbology symbology, tarvel::TextView data, int factor = 1,
                                  bool ratio12 = false) {
    tarvel::DrawRequest request;
    request.symbology = symbology;
    request.data = tarvel::Text(data);
    request.factor = factor;
    request.ratio12 = ratio12;
    const tarvel::DrawOutcome outcome = tarvel::draw(request);
    EXPECT_TRUE(outcome.symbol.has_value()) << (outcome.refusal ? outcome.refusal->message : "");
    return outcome.symbol.value_or(tarvel::Symbol{});
}

}  // namespace testsupport
