// The names a batch writes with --name, claimed line by line; see
// name_claims.h.

#include "cli/batch/name_claims.h"

#include <random>

#include <xxhash.h>

#include "cli/utf8_text.h"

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
// one. A weaker hash that gives equal values to names that differ would
// refuse lines that clash with nothing.
std::uint64_t ClaimedNames::fingerprint(const std::string& foldedName) const {
    const std::uint64_t value = XXH3_64bits_withSeed(foldedName.data(), foldedName.size(), seed_);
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

long long ClaimedNames::owner(const std::string& foldedName) const {
    return slots_[slotOf(fingerprint(foldedName))].lineNumber;
}

void ClaimedNames::claim(const std::string& foldedName, long long lineNumber) {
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
    std::vector<std::string> folded;
    for (Claim& c : claims) {
        folded.clear();
        for (const OutputFile& file : *c.files) {
            folded.push_back(caseFolded(file.name));
            if (const long long owner = claimed_.owner(folded.back()); owner != 0) {
                c.clash = "der Dateiname »" + file.name + "« gehört schon zu Zeile " + std::to_string(owner);
                break;
            }
        }
        if (c.clash.empty())
            for (const std::string& name : folded) claimed_.claim(name, c.lineNumber);
    }
    next_ += static_cast<long long>(claims.size());
    lock.unlock();
    turn_.notify_all();
}

}  // namespace tarvel::cli
