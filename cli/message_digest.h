#pragma once
// Refusals of a batch, shown so that a long run stays readable: the same
// text for many lines (a whole column of numbers of the wrong length) is
// shown for its first lines only, and the rest of them are counted and
// named once at the end.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvel::cli {

class MessageDigest {
public:
    static constexpr long long kShownPerText = 20;
    // Texts beyond this many different ones are all shown: counting each of
    // them would let a batch of a million different messages fill memory.
    static constexpr std::size_t kTextsCounted = 65536;

    explicit MessageDigest(long long shownPerText = kShownPerText) : shownPerText_(shownPerText) {}

    // Whether a line's message is to be shown now: true for the first lines
    // of each text, false (and counted) after that.
    bool show(const std::string& text);

    // One line per text that was held back, in the order they were first
    // held back: "… und 480 weitere Zeilen: Bitte 12 oder 13 Zahlen eingeben!!".
    std::vector<std::string> heldBack() const;

private:
    long long shownPerText_;
    std::unordered_map<std::string, long long> seen_;
    std::vector<std::string> heldBackInOrder_;
};

}  // namespace tarvel::cli
