// The names a batch writes with --name, claimed line by line; see
// name_claims.h.

#include "cli/batch/name_claims.h"

#include <random>

#include <xxhash.h>

namespace tarvel::cli {

namespace {

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

namespace {

std::uint64_t newSeed() {
    std::random_device device;
    return static_cast<std::uint64_t>(device()) << 32 ^ device();
}

}  // namespace

ClaimedNames::ClaimedNames() : seed_(newSeed()), slots_(kFirstSlots) {}

// XXH3 (libxxhash) for its spread, not for secrecy: every bit of the name
// reaches every bit of the value, and the seed changes which names share
// one. Qt's own string hash gave equal values to names that differ (Qt
// 6.4: "name-1110.bmp" and "name-11110.bmp"), which would refuse lines that
// clash with nothing.
std::uint64_t ClaimedNames::fingerprint(const QString& foldedName) const {
    const std::uint64_t value =
        XXH3_64bits_withSeed(foldedName.utf16(), static_cast<std::size_t>(foldedName.size()) * 2, seed_);
    return value != 0 ? value : 1;  // 0 marks an empty slot
}

std::size_t ClaimedNames::slotOf(std::uint64_t fingerprint) const {
    const std::size_t mask = slots_.size() - 1;
    // The high bits pick the start, so that the low ones, which the probe
    // steps over, need not be spread.
    std::size_t i = static_cast<std::size_t>(fingerprint >> 32 ^ fingerprint) & mask;
    while (slots_[i].fingerprint != 0 && slots_[i].fingerprint != fingerprint) i = (i + 1) & mask;
    return i;
}

long long ClaimedNames::owner(const QString& foldedName) const {
    return slots_[slotOf(fingerprint(foldedName))].lineNumber;
}

void ClaimedNames::claim(const QString& foldedName, long long lineNumber) {
    const std::uint64_t f = fingerprint(foldedName);
    Slot& slot = slots_[slotOf(f)];
    if (slot.fingerprint != 0) return;
    slot = {f, lineNumber};
    // At most four fifths full: linear probing stays short.
    if (++used_ * 5 > slots_.size() * 4) grow();
}

void ClaimedNames::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.fingerprint != 0) slots_[slotOf(slot.fingerprint)] = slot;
}

void NameClaims::claim(long long sequence, std::vector<Claim>& claims) {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [&] { return next_ == sequence; });
    for (Claim& c : claims) {
        for (const ExportFile& file : *c.files) {
            if (const long long owner = claimed_.owner(file.name.toCaseFolded()); owner != 0) {
                c.clash = QStringLiteral("der Dateiname »%1« gehört schon zu Zeile %2").arg(file.name).arg(owner);
                break;
            }
        }
        if (c.clash.isEmpty())
            for (const ExportFile& file : *c.files) claimed_.claim(file.name.toCaseFolded(), c.lineNumber);
    }
    next_ += static_cast<long long>(claims.size());
    lock.unlock();
    turn_.notify_all();
}

}  // namespace tarvel::cli
