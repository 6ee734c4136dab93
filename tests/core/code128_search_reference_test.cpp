#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <random>
#include <vector>

#include "core/errors.h"
#include "core/linear/code128_auto.h"

// shortestCode128 keeps its costs in tables worked out when the program is
// built; this search takes the plain way to the same result and has to
// agree with it symbol character by symbol character: every step built
// for every item and state, the changes of set and latch settled by
// relaxing them until nothing changes, the same order of choices on a tie.

using namespace tarvel;

namespace {

enum Set { kA = 0, kB = 1, kC = 2 };
constexpr int kStates = 6;
constexpr int kUnreachable = INT_MAX / 4;
int state(int set, bool latched) { return set * 2 + (latched ? 1 : 0); }
int setOf(int st) { return st / 2; }
bool latchedOf(int st) { return st % 2 == 1; }
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool inSet(int set, char32_t base) { return set == kA ? base < 96 : base >= 32 && base < 128; }
int valueIn(int set, char32_t base) {
    return set == kA && base < 32 ? static_cast<int>(base) + 64 : static_cast<int>(base) - 32;
}
int fnc4In(int set) { return set == kA ? kCode128CodeAInB : kCode128CodeBInA; }
int switchValue(int to) { return to == kC ? kCode128CodeC : to == kB ? kCode128CodeBInA : kCode128CodeAInB; }

struct Step {
    std::vector<int> values;
    int next = 0;
    std::size_t taken = 0;
    int count() const { return static_cast<int>(values.size()); }
};

// Every step that takes items, in the order of choice on a tie: FNC1, a
// digit pair, the item in the current set (FNC4 before it if extended),
// the item after a shift (FNC4 before the shift).
std::vector<Step> advancing(TextView items, std::size_t i, int st) {
    std::vector<Step> steps;
    const int set = setOf(st);
    const char32_t x = items[i];
    if (x == kCode128Fnc1Item) return {{{kCode128Fnc1}, st, 1}};
    if (set == kC) {
        if (i + 1 < items.size() && isDigit(x) && isDigit(items[i + 1]))
            steps.push_back({{static_cast<int>((x - U'0') * 10 + (items[i + 1] - U'0'))}, st, 2});
        return steps;
    }
    const bool asLatched = (x >= 128) == latchedOf(st);
    const char32_t base = x & 0x7F;
    const int other = set == kA ? kB : kA;
    if (inSet(set, base)) {
        if (asLatched) steps.push_back({{valueIn(set, base)}, st, 1});
        else steps.push_back({{fnc4In(set), valueIn(set, base)}, st, 1});
    }
    if (inSet(other, base)) {
        if (asLatched) steps.push_back({{kCode128Shift, valueIn(other, base)}, st, 1});
        else steps.push_back({{fnc4In(set), kCode128Shift, valueIn(other, base)}, st, 1});
    }
    return steps;
}

// The steps that take no item: to B, A, C (the other two), then the FNC4
// pair in A or B.
std::vector<Step> standing(int st) {
    std::vector<Step> steps;
    const int set = setOf(st);
    for (int to : {kB, kA, kC})
        if (to != set) steps.push_back({{switchValue(to)}, state(to, latchedOf(st)), 0});
    if (set != kC) steps.push_back({{fnc4In(set), fnc4In(set)}, state(set, !latchedOf(st)), 0});
    return steps;
}

Code128Encoding referenceShortest(TextView items) {
    const std::size_t n = items.size();
    std::vector<std::array<int, kStates>> cost(n + 1);
    cost[n].fill(0);
    for (std::size_t k = n; k-- > 0;) {
        auto& here = cost[k];
        here.fill(kUnreachable);
        for (int st = 0; st < kStates; ++st)
            for (const Step& s : advancing(items, k, st))
                if (cost[k + s.taken][s.next] < kUnreachable)
                    here[st] = std::min(here[st], s.count() + cost[k + s.taken][s.next]);
        for (bool changed = true; changed;) {
            changed = false;
            for (int st = 0; st < kStates; ++st)
                for (const Step& s : standing(st))
                    if (here[s.next] < kUnreachable && s.count() + here[s.next] < here[st]) {
                        here[st] = s.count() + here[s.next];
                        changed = true;
                    }
        }
    }
    int st = state(kB, false);
    for (int set : {kB, kA, kC})
        if (cost[0][state(set, false)] < cost[0][st]) st = state(set, false);
    if (cost[0][st] >= kUnreachable) throw InputRejected("unreachable");
    Code128Encoding out;
    out.start = setOf(st) == kA ? Code128Variant::A : setOf(st) == kB ? Code128Variant::B : Code128Variant::C;
    for (std::size_t i = 0; i < n;) {
        std::optional<Step> chosen;
        for (const Step& s : advancing(items, i, st))
            if (!chosen && s.count() + cost[i + s.taken][s.next] == cost[i][st]) chosen = s;
        for (const Step& s : standing(st))
            if (!chosen && s.count() + cost[i][s.next] == cost[i][st]) chosen = s;
        if (!chosen) throw InputRejected("no step");
        for (int v : chosen->values) out.symbolText += static_cast<char32_t>(v + 32);
        st = chosen->next;
        i += chosen->taken;
    }
    // The check character summed the plain way (ISO/IEC 15417, the symbol
    // check character): start value, then each value times its place,
    // modulo 103 at every step.
    int check = code128StartValue(out.start);
    int place = 1;
    for (char32_t c : out.symbolText) check = (check + place++ * (static_cast<int>(c) - 32)) % 103;
    out.symbolText += static_cast<char32_t>(check + 32);
    return out;
}

// "" when both searches give the same start and symbol characters.
std::string difference(const Text& items) {
    const Code128Encoding fast = shortestCode128(items);
    const Code128Encoding plain = referenceShortest(items);
    if (fast.start != plain.start) return "different start";
    if (fast.symbolText != plain.symbolText) return "different symbol characters";
    return "";
}

Text randomItems(std::mt19937& random, const Text& alphabet, std::size_t length) {
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Text items;
    while (items.size() < length) items += alphabet[pick(random)];
    return items;
}

}  // namespace

// Every string of up to five items from one that needs every kind of step:
// FNC1, digits, a control character, lower- and upper-case letters, and
// extended characters whose base lies in A only, in B only and in both.
TEST(Code128Search, AgreesWithThePlainSearchOnEveryShortString) {
    const Text alphabet = Text(U"01Aa\x01\u0081\u00E9\u00C1") + kCode128Fnc1Item;
    std::vector<Text> level{U""};
    for (int length = 1; length <= 5; ++length) {
        std::vector<Text> next;
        for (const Text& prefix : level)
            for (char32_t c : alphabet) next.push_back(prefix + c);
        for (const Text& items : next) ASSERT_EQ(difference(items), "") << shownText(items);
        level = std::move(next);
    }
}

// Random strings up to 60 items (the seed fixed): all of Latin-1 and FNC1,
// the kinds above weighted to long runs, and GS1-128 items (FNC1 first,
// digits, capitals and separators).
TEST(Code128Search, AgreesWithThePlainSearchOnRandomStrings) {
    Text latin1;
    for (char32_t c = 0; c <= 0xFF; ++c) latin1 += c;
    latin1 += kCode128Fnc1Item;
    const Text alphabets[] = {
        latin1,
        Text(U"0000111Aa\x01\x7F\u0081\u00E9\u00E9\u00E9\u00C1\u00FF") + kCode128Fnc1Item,
        Text(U"01234567890123456789ABCXYZ-") + kCode128Fnc1Item,
        U"\x01\x02\x1F a~\x7F\u0080\u009F\u00A0\u00E0\u00FF09",
    };
    std::mt19937 random(15417);
    std::uniform_int_distribution<std::size_t> length(1, 60);
    for (int n = 0; n < 20000; ++n) {
        const Text& alphabet = alphabets[static_cast<std::size_t>(n) % std::size(alphabets)];
        Text items = randomItems(random, alphabet, length(random));
        if (n % 8 == 0) items.insert(items.begin(), kCode128Fnc1Item);
        ASSERT_EQ(difference(items), "") << shownText(items);
    }
}
