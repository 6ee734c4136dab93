#pragma once
// Every file name a batch writes with --name belongs to one line, compared
// case-folded for file systems that fold case. Names are claimed in the
// order of the lines, whatever order the workers finish in, so that the
// first line keeps a name on every run.
//
// What is kept: no name at all where the template sets the lines apart by
// their number (NameTemplate::setsLinesApart), and otherwise a 64-bit
// fingerprint of each case-folded name with the line that has it, 16 bytes
// a slot instead of the name itself. Equal names have equal fingerprints,
// so a clash is never missed; two different names share one only by
// chance (for ten million names about once in 400,000 batches, with a new
// seed each run), and then the later line is refused rather than a file
// overwritten.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "export/atomic_files.h"

namespace tarvel::cli {

// The fingerprints of the names claimed so far, in an open-addressing table
// with linear probing.
class ClaimedNames {
public:
    ClaimedNames();

    // The line that has the case-folded name, 0 when none has it yet.
    long long owner(const std::string& foldedName) const;
    // Claims the case-folded name for the line; a name already claimed
    // keeps its line.
    void claim(const std::string& foldedName, long long lineNumber);

    std::size_t size() const { return used_; }

private:
    struct Slot {
        std::uint64_t fingerprint = 0;  // 0: empty
        long long lineNumber = 0;
    };
    std::uint64_t fingerprint(const std::string& foldedName) const;
    std::size_t slotOf(std::uint64_t fingerprint) const;
    void grow();

    std::uint64_t seed_;
    std::vector<Slot> slots_;  // a power of two
    std::size_t used_ = 0;
};

class NameClaims {
public:
    // One line's files, for a claim.
    struct Claim {
        long long lineNumber = 0;
        const std::vector<OutputFile>* files = nullptr;
        std::string clash;  // set by claim() when a name belongs to an earlier line
    };

    // Waits for the turn of the lines from `sequence` on (counted from 0
    // over the lines read), then claims the names of each in order, noting
    // a clash at its line. A line without files claims nothing but passes
    // the turn on. One turn for several lines: the workers hand the turn
    // to each other once per run of lines, not once per line.
    void claim(long long sequence, std::vector<Claim>& claims);

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    long long next_ = 0;
    ClaimedNames claimed_;
};

}  // namespace tarvel::cli
