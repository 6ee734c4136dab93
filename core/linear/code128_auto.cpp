#include "core/linear/code128_auto.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/errors.h"

namespace tarvel {

namespace {

// The encoder's state between two symbol characters: the code set in force
// and whether FNC4 FNC4 has latched the characters 128..255 (ISO/IEC 15417,
// 4.3.4.2: a pair of FNC4 switches the extended range on until the next
// pair or the end of the symbol).
//
// The latch stays in force across a change to code set C and back: the
// same clause has shift and code set characters keep their normal effect
// during extended encodation, and only a second pair of FNC4 or the end of
// the symbol ends it. Code set C has no FNC4 (Table 1) and its symbol
// characters are digit pairs, not characters of code set A or B that 128
// is added to, so they stand for the digits whether latched or not.
enum Set { kA = 0, kB = 1, kC = 2 };
constexpr int kStates = 6;
constexpr int state(int set, bool latched) { return set * 2 + (latched ? 1 : 0); }
constexpr int setOf(int st) { return st / 2; }
constexpr bool latchedOf(int st) { return st % 2 == 1; }
constexpr int kUnreachable = INT_MAX / 4;

constexpr bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Code set A holds the codes 0..95, code set B 32..127 (ISO/IEC 15417,
// Table 1); the extended characters are their codes less 128 after FNC4.
constexpr bool inSet(int set, char32_t base) { return set == kA ? base < 96 : base >= 32 && base < 128; }

constexpr int valueIn(int set, char32_t base) {
    if (set == kA && base < 32) return static_cast<int>(base) + 64;
    return static_cast<int>(base) - 32;
}

constexpr int fnc4In(int set) { return set == kA ? kCode128CodeAInB : kCode128CodeBInA; }

constexpr int switchValue(int to) {
    if (to == kC) return kCode128CodeC;
    if (to == kB) return kCode128CodeBInA;  // 100 in A and in C
    return kCode128CodeAInB;                // 101 in B and in C
}

// One way to go on from a state: the symbol characters it writes, where it
// leads and how many items it takes.
struct Step {
    std::array<int, 3> values{};
    int count = 0;  // 0: no such step
    int next = 0;
    std::size_t taken = 0;
};

// The cheapest step that takes items from position i in state st, or none
// (count 0). FNC1 is the same symbol character in every code set; code set
// C takes a pair of digits; code set A or B the item in the current set,
// else with a shift. Both of the latter stay in the state and take one
// item, so the one in the current set is always the cheaper of them, and
// the shift only counts where the current set lacks the item (every base
// 0..127 lies in A or in B). FNC4 comes
// before the shift where both are needed: it belongs to the next data
// character, the shift to the next symbol character, so FNC4 Shift x is the
// one order in which both act on x (a shift before FNC4 would move FNC4
// into the other code set and leave x in this one).
constexpr Step takingStep(TextView items, std::size_t i, int st) {
    const int set = setOf(st);
    const char32_t x = items[i];
    if (x == kCode128Fnc1Item) return {{kCode128Fnc1}, 1, st, 1};
    if (set == kC) {
        if (i + 1 < items.size() && isDigit(x) && isDigit(items[i + 1]))
            return {{static_cast<int>((x - U'0') * 10 + (items[i + 1] - U'0'))}, 1, st, 2};
        return {};
    }
    const bool asLatched = (x >= 128) == latchedOf(st);
    const char32_t base = x & 0x7F;
    if (inSet(set, base)) {
        if (asLatched) return {{valueIn(set, base)}, 1, st, 1};
        return {{fnc4In(set), valueIn(set, base)}, 2, st, 1};
    }
    const int other = set == kA ? kB : kA;
    if (asLatched) return {{kCode128Shift, valueIn(other, base)}, 2, st, 1};
    return {{fnc4In(set), kCode128Shift, valueIn(other, base)}, 3, st, 1};
}

// The steps that take no item from one state, in the order in which ties
// are resolved: a change of code set (B before A on a tie, as most text
// reads in B), which keeps the latch as it is, then the FNC4 latch or
// unlatch in code set A or B.
struct StandingSteps {
    std::array<Step, 3> steps{};
    std::size_t size = 0;
};

constexpr std::array<StandingSteps, kStates> kStanding = [] {
    std::array<StandingSteps, kStates> table{};
    for (int from = 0; from < kStates; ++from) {
        const int set = setOf(from);
        const bool latched = latchedOf(from);
        StandingSteps& t = table[static_cast<std::size_t>(from)];
        for (int to : {kB, kA, kC})
            if (to != set) t.steps[t.size++] = {{switchValue(to)}, 1, state(to, latched), 0};
        if (set != kC) t.steps[t.size++] = {{fnc4In(set), fnc4In(set)}, 2, state(set, !latched), 0};
    }
    return table;
}();

// What the step that takes items depends on besides the state: FNC1, a
// digit with another after it, or else where the character's base lies
// (code set A only, both, B only) and whether it is extended.
constexpr std::size_t kItemKinds = 8;

// The kind of an item on its own, every item but a digit pair.
constexpr std::size_t singleItemKind(char32_t x) {
    if (x == kCode128Fnc1Item) return 0;
    const char32_t base = x & 0x7F;
    const std::size_t where = base < 32 ? 0 : base < 96 ? 1 : 2;
    return 2 + where * 2 + (x >= 128 ? 1 : 0);
}

// Looked up rather than worked out by branches: in a text of letters and
// digits mixed the branches would be guessed wrong item after item.
constexpr std::array<std::uint8_t, kCode128Fnc1Item + 1> kSingleItemKind = [] {
    std::array<std::uint8_t, kCode128Fnc1Item + 1> kinds{};
    for (char32_t x = 0; x <= kCode128Fnc1Item; ++x) kinds[x] = static_cast<std::uint8_t>(singleItemKind(x));
    return kinds;
}();

// The kind of item x, followed by a digit or not.
constexpr std::size_t itemKind(char32_t x, bool digitFollows) {
    return (isDigit(x) && digitFollows) ? 1 : kSingleItemKind[x];
}

// The step that takes items, for each kind of item and state: worked out
// once, by takingStep itself, on an item of each kind (a second digit
// making the pair).
constexpr std::array<std::u32string_view, kItemKinds> kKindSamples = {U"\u0100", U"00",     U"\u0001", U"\u0081",
                                                                      U"A",      U"\u00C1", U"a",      U"\u00E1"};
static_assert(kKindSamples[0][0] == kCode128Fnc1Item);

constexpr std::array<std::array<Step, kStates>, kItemKinds> kTaking = [] {
    std::array<std::array<Step, kStates>, kItemKinds> table{};
    for (std::size_t kind = 0; kind < kItemKinds; ++kind)
        for (int st = 0; st < kStates; ++st) table[kind][st] = takingStep(kKindSamples[kind], 0, st);
    return table;
}();

// The cheapest cost of each state at one item: its own step that takes
// items, or the cheapest changes of set and latch (kStanding) to another
// state's. A change of code set costs one symbol character and keeps the
// latch; the FNC4 pair that latches or unlatches costs two and exists in A
// and B only: from A or B the latch changes for 2 in place and for 3 into
// another set, from C for 3 into A or B and for 4 back into C. Code sets A
// and B take every item, so each cost is finite (kUnreachable, where code
// set C cannot take the item, stays far below INT_MAX with these sums).
constexpr void settleChanges(const std::array<int, kStates>& taking, std::array<int, kStates>& cost) {
    auto at = [&taking](int set, int latch) { return taking[state(set, latch == 1)]; };
    const std::array<int, 2> cheapest = {std::min({at(kA, 0), at(kB, 0), at(kC, 0)}),
                                         std::min({at(kA, 1), at(kB, 1), at(kC, 1)})};
    for (int latch : {0, 1}) {
        const int other = 1 - latch;
        for (int set : {kA, kB})
            cost[state(set, latch == 1)] =
                std::min({at(set, latch), 1 + cheapest[latch], 2 + at(set, other), 3 + cheapest[other]});
        cost[state(kC, latch == 1)] = std::min(
            {at(kC, latch), 1 + cheapest[latch], 3 + std::min(at(kA, other), at(kB, other)), 4 + at(kC, other)});
    }
}

// The costs above, checked against the changes of kStanding when the
// program is built: from every state to every other, the fewest symbol
// characters of standing steps (a shortest-path search over them) are
// what settleChanges finds for an item that only that state can take.
constexpr bool settleChangesAgreesWithTheSteps() {
    std::array<std::array<int, kStates>, kStates> fewest{};
    for (int from = 0; from < kStates; ++from) {
        for (int to = 0; to < kStates; ++to) fewest[from][to] = from == to ? 0 : kUnreachable;
        const StandingSteps& t = kStanding[static_cast<std::size_t>(from)];
        for (std::size_t k = 0; k < t.size; ++k)
            fewest[from][t.steps[k].next] = std::min(fewest[from][t.steps[k].next], t.steps[k].count);
    }
    for (int via = 0; via < kStates; ++via)
        for (int from = 0; from < kStates; ++from)
            for (int to = 0; to < kStates; ++to)
                fewest[from][to] = std::min(fewest[from][to], fewest[from][via] + fewest[via][to]);
    for (int to = 0; to < kStates; ++to) {
        std::array<int, kStates> taking{};
        taking.fill(kUnreachable);
        taking[to] = 0;
        std::array<int, kStates> cost{};
        settleChanges(taking, cost);
        for (int from = 0; from < kStates; ++from)
            if (cost[from] != fewest[from][to]) return false;
    }
    return true;
}
static_assert(settleChangesAgreesWithTheSteps());

// Without any extended character the latch is never worth its two FNC4:
// an encoding that latches becomes a shorter one when the FNC4 pairs and
// the FNC4 before each character are left out, so from every state the
// unlatched state of its code set costs less. The latched states then
// never lie on a cheapest path nor give a cheapest cost, and the changes
// among the three unlatched states alone (one symbol character each)
// settle the costs: the same costs and the same path, in half the work.
// The latched states stay unreachable, so that no path turns to them.
constexpr void settleUnlatchedChanges(const std::array<int, kStates>& taking, std::array<int, kStates>& cost) {
    const int a = taking[state(kA, false)], b = taking[state(kB, false)], c = taking[state(kC, false)];
    const int viaChange = 1 + std::min({a, b, c});
    cost[state(kA, false)] = std::min(a, viaChange);
    cost[state(kB, false)] = std::min(b, viaChange);
    cost[state(kC, false)] = std::min(c, viaChange);
    cost[state(kA, true)] = cost[state(kB, true)] = cost[state(kC, true)] = kUnreachable;
}

// cost[i][st]: the fewest symbol characters that encode items[i..] from
// state st; kUnreachable where no encoding goes on from there.
using CostTable = std::vector<std::array<int, kStates>>;

bool hasExtendedCharacter(TextView items) {
    return std::any_of(items.begin(), items.end(), [](char32_t x) { return x >= 128 && x != kCode128Fnc1Item; });
}

// What the fill reads of each step that takes items: its count of symbol
// characters, kUnreachable where there is none (such a sum stays far below
// INT_MAX and above every cost), and how many items it takes (1 where there
// is none, so that it reads a row that is there).
struct TakingCost {
    int count = 0;
    int taken = 0;
};

constexpr std::array<std::array<TakingCost, kStates>, kItemKinds> kTakingCost = [] {
    std::array<std::array<TakingCost, kStates>, kItemKinds> table{};
    for (std::size_t kind = 0; kind < kItemKinds; ++kind)
        for (std::size_t st = 0; st < kStates; ++st) {
            const Step& s = kTaking[kind][st];
            table[kind][st] = s.count != 0 ? TakingCost{s.count, static_cast<int>(s.taken)}
                                           : TakingCost{kUnreachable, 1};
        }
    return table;
}();

// Fills the table from the last item back to the first: each state's
// cheapest step that takes items, then the cheapest changes of set and
// latch before it, which stay at the item. The table is sized here and
// every row written, so one table can serve search after search. The rows
// of the next two items, which the steps read, are kept at hand rather
// than read back from the table just written.
template <bool kLatching>
void fillCostTable(TextView items, CostTable& cost) {
    const std::size_t n = items.size();
    cost.resize(n + 1);
    cost[n].fill(0);                            // after the last item
    constexpr int kStride = kLatching ? 1 : 2;  // every state, or the unlatched ones
    std::array<int, kStates> next = cost[n], afterNext = cost[n];
    bool digitFollows = false;
    for (std::size_t k = n; k-- > 0;) {
        const std::array<TakingCost, kStates>& steps = kTakingCost[itemKind(items[k], digitFollows)];
        digitFollows = isDigit(items[k]);
        std::array<int, kStates> taking{};
        for (int st = 0; st < kStates; st += kStride) {
            const TakingCost& s = steps[st];
            taking[st] = s.count + (s.taken == 2 ? afterNext[st] : next[st]);
        }
        std::array<int, kStates> row{};
        if constexpr (kLatching) settleChanges(taking, row);
        else settleUnlatchedChanges(taking, row);
        cost[k] = row;
        afterNext = next;
        next = row;
    }
}

void fillCostTable(TextView items, CostTable& cost) {
    if (hasExtendedCharacter(items)) fillCostTable<true>(items, cost);
    else fillCostTable<false>(items, cost);
}

[[noreturn]] void refuseUnencodable() {
    throw InputRejected("Diese Daten k\xC3\xB6nnen in Code 128 nicht dargestellt werden.");
}

// The start character sets A, B or C, with nothing latched: the cheapest,
// B, A, C in that order where lengths are equal.
int startState(const CostTable& cost) {
    int st = state(kB, false);
    for (int set : {kB, kA, kC})
        if (cost[0][state(set, false)] < cost[0][st]) st = state(set, false);
    if (cost[0][st] >= kUnreachable) refuseUnencodable();
    return st;
}

// The start character of a start state.
Code128Variant startCharacter(int st) {
    return setOf(st) == kA ? Code128Variant::A : setOf(st) == kB ? Code128Variant::B : Code128Variant::C;
}

// The first change of set or latch from state st at item i that keeps to
// the cheapest cost, in their order.
const Step& cheapestChange(const CostTable& cost, std::size_t i, int st) {
    const StandingSteps& standing = kStanding[static_cast<std::size_t>(st)];
    for (std::size_t k = 0; k < standing.size; ++k) {
        const Step& s = standing.steps[k];
        if (s.count + cost[i][s.next] == cost[i][st]) return s;
    }
    refuseUnencodable();
}

// The symbol characters of the cheapest path from the start state to the
// end of the items, each as value + 32, and the check character last
// (code128CheckValue's sum, taken as they are written), written over
// `values`. At each item the step that takes items comes first where it
// keeps to the cheapest cost, then the changes of set and latch.
void writeCheapestPath(TextView items, const CostTable& cost, int st, Text& values) {
    // The cost is the count of symbol characters: each is written in its
    // place.
    values.assign(static_cast<std::size_t>(cost[0][st]) + 1, U'\0');
    char32_t* next = values.data();
    long long sum = code128StartValue(startCharacter(st));
    long long weight = 1;
    for (std::size_t i = 0; i < items.size();) {
        const Step taking = takingStep(items, i, st);
        const bool takes = taking.count != 0 && taking.count + cost[i + taking.taken][st] == cost[i][st];
        const Step& s = takes ? taking : cheapestChange(cost, i, st);
        for (int v = 0; v < s.count; ++v) {
            *next++ = static_cast<char32_t>(s.values[v] + 32);
            sum += weight * s.values[v];
            if (++weight == 103) weight = 0;
        }
        st = s.next;
        i += s.taken;
    }
    *next = static_cast<char32_t>(sum % 103 + 32);
}

}  // namespace

void requireCode128AutoData(TextView data) {
    if (data.empty()) throw InputRejected("Code 128 braucht mindestens ein Zeichen.");
    for (char32_t c : data)
        if (c > 0xFF)
            throw InputRejected("Das Zeichen " + namedCharacter(c) +
                                " kann in Code 128 nicht dargestellt werden. Erlaubt sind die Zeichen "
                                "von Latin-1 (Codes 0 bis 255).");
}

namespace {

// The shortest encoding written over `symbolText` (its room kept for the
// next one); returns the start character's code set.
Code128Variant writeShortestCode128(TextView items, Text& symbolText) {
    // One table per thread, kept from search to search: a redraw on every
    // keystroke allocates none. One that a long text made large is given
    // back afterwards.
    constexpr std::size_t kKeptRows = 4096;
    thread_local CostTable cost;
    fillCostTable(items, cost);
    const int st = startState(cost);
    writeCheapestPath(items, cost, st, symbolText);
    if (cost.size() > kKeptRows) CostTable().swap(cost);
    return startCharacter(st);
}

}  // namespace

Code128Encoding shortestCode128(TextView items) {
    Code128Encoding out;
    out.start = writeShortestCode128(items, out.symbolText);
    return out;
}

Symbol drawShortestCode128(TextView items, TextView shown, const DrawSettings& settings) {
    // The symbol characters are needed only while the bars are placed: one
    // text per thread holds them, as the search's table (a long one given
    // back afterwards).
    constexpr std::size_t kKeptCharacters = 4096;
    thread_local Text symbolText;
    const Code128Variant start = writeShortestCode128(items, symbolText);
    if (symbolText.size() <= kKeptCharacters) return drawCode128(start, symbolText, shown, settings);
    const Text large = std::exchange(symbolText, Text());  // given back when drawn or refused
    return drawCode128(start, large, shown, settings);
}

Symbol encodeCode128Auto(TextView data, const DrawSettings& settings) {
    requireCode128AutoData(data);
    return drawShortestCode128(data, data, settings);
}

}  // namespace tarvel
