#include "bench/figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <vector>

namespace bench {

namespace {

struct Row {
    Figure figure;
    std::string projectName, referenceName, unit;
    double project = 0, reference = 0;
};

std::vector<Row>& rows() {
    static std::vector<Row> all;
    return all;
}

double secondsOf(const Contender& c) {
    if (c.prepare) c.prepare();
    const auto start = std::chrono::steady_clock::now();
    c.run();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

std::string formatValue(double value, const std::string& unit) {
    char buf[64];
    if (unit != "s") {
        std::snprintf(buf, sizeof buf, "%.1f %s", value, unit.c_str());
    } else if (value < 1e-3) {
        std::snprintf(buf, sizeof buf, "%.2f µs", value * 1e6);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f ms", value * 1e3);
    }
    return buf;
}

// Display width of a UTF-8 text: one column per code point.
std::size_t columns(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string padded(const std::string& s, std::size_t width) {
    const std::size_t n = columns(s);
    return s + std::string(n < width ? width - n : 0, ' ');
}

}  // namespace

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    double m = values[mid];
    if (values.size() % 2 == 0)
        m = (m + *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid))) / 2;
    return m;
}

void recordFigure(const Figure& figure, const std::string& projectName, double projectValue,
                  const std::string& referenceName, double referenceValue, const std::string& unit) {
    Row row{figure, projectName, referenceName, unit, projectValue, referenceValue};
    for (Row& r : rows()) {
        if (r.figure.label == figure.label) {
            r = row;
            return;
        }
    }
    rows().push_back(row);
}

void measurePair(benchmark::State& state, const Figure& figure, const Contender& project,
                 const Contender& reference) {
    std::vector<double> projectTimes, referenceTimes;
    bool projectFirst = true;
    for (auto _ : state) {
        if (projectFirst) {
            projectTimes.push_back(secondsOf(project));
            referenceTimes.push_back(secondsOf(reference));
        } else {
            referenceTimes.push_back(secondsOf(reference));
            projectTimes.push_back(secondsOf(project));
        }
        projectFirst = !projectFirst;
    }
    const double p = median(projectTimes), r = median(referenceTimes);
    state.counters["project_us"] = p * 1e6;
    state.counters["reference_us"] = r * 1e6;
    state.counters["ratio"] = r > 0 ? p / r : 0;
    recordFigure(figure, project.name, p, reference.name, r, "s");
}

void printSummary(std::ostream& out) {
    const std::vector<std::string> head = {"figure", "Tarvel", "reference", "reference time", "ratio", "target"};
    std::vector<std::vector<std::string>> table;
    for (const Row& r : rows()) {
        char ratio[32] = "-", target[32] = "-";
        if (r.reference > 0) std::snprintf(ratio, sizeof ratio, "%.2f×", r.project / r.reference);
        if (r.figure.target > 0) {
            const bool met = r.reference > 0 && r.project / r.reference <= r.figure.target;
            std::snprintf(target, sizeof target, "≤ %.2f× %s", r.figure.target, met ? "met" : "MISSED");
        }
        const std::string kind = r.figure.kind == ReferenceKind::Floor ? "floor: " : "peer: ";
        table.push_back({r.figure.label, formatValue(r.project, r.unit), kind + r.referenceName,
                         formatValue(r.reference, r.unit), ratio, target});
    }
    std::vector<std::size_t> widths(head.size());
    for (std::size_t c = 0; c < head.size(); ++c) {
        widths[c] = columns(head[c]);
        for (const auto& row : table) widths[c] = std::max(widths[c], columns(row[c]));
    }
    auto line = [&](const std::vector<std::string>& cells) {
        out << '|';
        for (std::size_t c = 0; c < cells.size(); ++c) out << ' ' << padded(cells[c], widths[c]) << " |";
        out << '\n';
    };
    out << "\nSummary (medians of alternating runs; ratio = Tarvel / reference)\n\n";
    line(head);
    out << '|';
    for (std::size_t w : widths) out << std::string(w + 2, '-') << '|';
    out << '\n';
    for (const auto& row : table) line(row);
    bool notes = false;
    for (const Row& r : rows()) {
        if (r.figure.note.empty()) continue;
        if (!notes) out << '\n';
        notes = true;
        out << "- " << r.figure.label << ": " << r.figure.note << '\n';
    }
    out.flush();
}

}  // namespace bench
