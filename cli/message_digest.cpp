#include "cli/message_digest.h"

namespace tarvel::cli {

bool MessageDigest::show(const QString& text) {
    auto found = seen_.find(text);
    if (found == seen_.end()) {
        if (seen_.size() >= kTextsCounted) return true;
        found = seen_.emplace(text, 0).first;
    }
    const long long count = ++found->second;
    if (count <= shownPerText_) return true;
    if (count == shownPerText_ + 1) heldBackInOrder_.push_back(text);
    return false;
}

QStringList MessageDigest::heldBack() const {
    QStringList lines;
    for (const QString& text : heldBackInOrder_) {
        const long long more = seen_.at(text) - shownPerText_;
        lines << (more == 1 ? QStringLiteral("… und 1 weitere Zeile: %1").arg(text)
                            : QStringLiteral("… und %1 weitere Zeilen: %2").arg(more).arg(text));
    }
    return lines;
}

}  // namespace tarvel::cli
