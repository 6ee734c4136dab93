#pragma once
// Side-by-side figures: the project's operation and its reference (a peer
// library doing the same job, or the floor of plain loops) run alternately
// in one benchmark loop, each timed on its own, so that a noisy shared
// machine slows both alike. Each figure keeps the medians of its last run
// for the summary table printed at the end.

#include <functional>
#include <iosfwd>
#include <vector>
#include <string>

#include <benchmark/benchmark.h>

namespace bench {

enum class ReferenceKind { Peer, Floor };

struct Contender {
    std::string name;
    std::function<void()> run;      // timed
    std::function<void()> prepare;  // untimed, before each run (may be empty)
};

struct Figure {
    std::string label;          // what is measured, as the summary names it
    ReferenceKind kind = ReferenceKind::Peer;
    double target = 0;          // highest ratio wanted; 0: no target
    std::string note;           // shown under the table when set
};

// Runs `project` and `reference` alternately (the order swapping every
// iteration) and reports their medians as counters and to the summary.
void measurePair(benchmark::State& state, const Figure& figure, const Contender& project,
                 const Contender& reference);

// Records a figure measured elsewhere (e.g. in child processes): medians in
// `unit`, which is printed as given.
void recordFigure(const Figure& figure, const std::string& projectName, double projectValue,
                  const std::string& referenceName, double referenceValue, const std::string& unit);

double median(std::vector<double> values);

// The table of every figure recorded so far, in the order first recorded.
void printSummary(std::ostream& out);

}  // namespace bench
