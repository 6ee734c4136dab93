// The names a batch writes with --name, claimed line by line; see
// name_claims.h.

#include "cli/batch/name_claims.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cstring>

namespace tarvel::cli {

namespace {

constexpr std::size_t kFirstSlots = 1024;

}  // namespace

ClaimedNames::ClaimedNames()
    : seed_(static_cast<std::size_t>(QRandomGenerator::global()->generate64())), slots_(kFirstSlots) {}

// MD5 for its spread, not for secrecy: Qt's own string hash gives equal
// values to names that differ (Qt 6.4: "name-1110.bmp" and
// "name-11110.bmp"), which would refuse lines that clash with nothing.
std::uint64_t ClaimedNames::fingerprint(const QString& foldedName) const {
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&seed_), sizeof seed_));
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(foldedName.utf16()), foldedName.size() * 2));
    std::uint64_t value = 0;
    std::memcpy(&value, hash.resultView().data(), sizeof value);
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
