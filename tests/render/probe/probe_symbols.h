#pragma once
// The symbols the text probe (text_libraries_probe.cpp) draws in a process
// of its own, by name, for the render tests to draw the same in theirs.

#include <optional>
#include <string_view>

#include "core/drawing.h"
#include "core/symbol.h"

namespace probe {

// "ean13": an EAN-13 with its digits, the usual barcode text; "omega": a
// text with a character beyond Latin-1 that the built-in face has; "cjk": a
// text with one it lacks. nullopt for any other name.
inline std::optional<tarvel::Symbol> symbolNamed(std::string_view name) {
    if (name == "ean13") {
        tarvel::DrawRequest r;
        r.symbology = tarvel::Symbology::EAN13;
        r.data = U"400638133393";
        const tarvel::DrawOutcome out = tarvel::draw(r);
        return out.symbol ? std::optional<tarvel::Symbol>(*out.symbol) : std::nullopt;
    }
    const char32_t* text = name == "omega" ? U"5 \u03A9 AV" : name == "cjk" ? U"5 \u4E2D AV" : nullptr;
    if (!text) return std::nullopt;
    tarvel::Symbol symbol;
    symbol.width = 120;
    symbol.height = 30;
    symbol.texts = {tarvel::TextItem{2, 2, 10, text}};
    return symbol;
}

}  // namespace probe
