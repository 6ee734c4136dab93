/*
 * Counts how often each message text comes and decides in show() whether to print it; heldBack()
 * then sums up the rest, so it belongs after the last line.
 */
#include "cli/message_digest.h"

namespace tarvel::cli {

bool MessageDigest::show(const std::string& text) {
    auto found = seen_.find(text);
    if (found == seen_.end()) {
        // Texts already in the map are still counted once it is full.
        if (seen_.size() >= kTextsCounted) return true;
        found = seen_.emplace(text, 0).first;
    }
    const long long count = ++found->second;
    if (count <= shownPerText_) return true;
    // Equality lists a text once: with 20 shown, at its 21st occurrence.
    if (count == shownPerText_ + 1) heldBackInOrder_.push_back(text);
    return false;
}

std::vector<std::string> MessageDigest::heldBack() const {
    std::vector<std::string> lines;
    lines.reserve(heldBackInOrder_.size());
    for (const std::string& text : heldBackInOrder_) {
        const long long more = seen_.at(text) - shownPerText_;
        lines.push_back(more == 1 ? "… und 1 weitere Zeile: " + text
                                  : "… und " + std::to_string(more) + " weitere Zeilen: " + text);
    }
    return lines;
}

}  // namespace tarvel::cli
