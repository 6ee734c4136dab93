// The batch input of tarvel-cli, which reads whatever file or pipe it is
// given: lines (and CSV records across lines) must come out the same
// however the input is cut into the chunks a read returns, whatever the
// options; line numbers rise; no line is longer than the limit; the file
// is said to be Windows-1252 at most once; and for plain lines the result
// matches a model that splits and decodes the whole input at once.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "cli/batch_input.h"
#include "cli/utf8_text.h"
#include "fuzz/fuzz_support.h"

namespace {

using tarvel::cli::BatchLine;

std::string describe(const BatchLine& line) {
    return std::to_string(line.number) + " »" + line.data + "« " + line.problem;
}

bool same(const BatchLine& a, const BatchLine& b) {
    return a.number == b.number && a.data == b.data && a.problem == b.problem && a.notice == b.notice;
}

// Plain lines split at once: a byte order mark only at the start, CR LF or
// LF, empty lines refused unless only empty lines follow them, lines of only
// spaces and text that is too long refused. The encoding: UTF-8 until a line
// is not; then Windows-1252 if no line before held UTF-8 beyond ASCII (and
// there was no byte order mark), else that line is refused. Once the file is
// Windows-1252, a line of UTF-8 beyond ASCII is refused.
std::vector<BatchLine> model(std::string_view input) {
    using tarvel::cli::decodeUtf8;
    using tarvel::cli::decodeWindows1252;
    using tarvel::cli::hasNonAscii;
    enum class Read { Undecided, Utf8, Windows1252 };
    Read read = Read::Undecided;
    long long decidedAt = 0;
    if (input.starts_with("\xEF\xBB\xBF")) {
        input.remove_prefix(3);
        read = Read::Utf8;
    }
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\n', start);
        parts.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (std::string_view& part : parts)
        if (part.ends_with('\r')) part.remove_suffix(1);
    while (!parts.empty() && parts.back().empty()) parts.pop_back();

    std::vector<BatchLine> lines;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view raw = parts[i];
        BatchLine line;
        line.number = static_cast<long long>(i) + 1;
        if (raw.empty()) {
            line.problem = "keine Daten";
            lines.push_back(line);
            continue;
        }
        if (raw.size() > tarvel::cli::kMaxLineBytes) {
            line.problem = "länger als " + std::to_string(tarvel::cli::kMaxLineBytes) +
                           " Bytes; so lange Daten kann keine Symbologie zeichnen";
            lines.push_back(line);
            continue;
        }
        const tarvel::cli::DecodedText utf8 = decodeUtf8(raw);
        const bool isUtf8 = utf8.problem.empty();
        tarvel::cli::DecodedText text;
        if (read == Read::Windows1252) {
            text = isUtf8 && hasNonAscii(raw)
                       ? tarvel::cli::DecodedText{{},
                                                  "UTF-8-Text, doch die Datei wird seit Zeile " +
                                                      std::to_string(decidedAt) +
                                                      " als Windows-1252 gelesen; bitte einheitlich speichern "
                                                      "oder --encoding angeben"}
                       : decodeWindows1252(raw);
        } else if (isUtf8) {
            if (read == Read::Undecided && hasNonAscii(raw)) {
                read = Read::Utf8;
                decidedAt = line.number;
            }
            text = utf8;
        } else if (read == Read::Utf8) {
            text.problem = decidedAt == 0
                               ? std::string("kein gültiger UTF-8-Text (die Datei beginnt mit der Kennung für UTF-8)")
                               : "kein gültiger UTF-8-Text (die Datei ist UTF-8, wie Zeile " +
                                     std::to_string(decidedAt) + " zeigt)";
        } else {
            read = Read::Windows1252;
            decidedAt = line.number;
            line.notice = "Datei als Windows-1252 gelesen";
            text = decodeWindows1252(raw);
        }
        if (!text.problem.empty()) line.problem = text.problem;
        else if (tarvel::cli::withoutWhiteSpaceAround(text.text).empty()) line.problem = "keine Daten";
        else line.data = text.text;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int column = in.ConsumeIntegralInRange(0, 3);
    static constexpr char32_t kSeparators[] = {U',', U';', U'\t', U'\u00A7'};
    const char32_t separator = in.PickValueInArray(kSeparators);
    static constexpr tarvel::cli::TextEncoding kEncodings[] = {tarvel::cli::TextEncoding::Detect,
                                                               tarvel::cli::TextEncoding::Detect,
                                                               tarvel::cli::TextEncoding::Utf8,
                                                               tarvel::cli::TextEncoding::Windows1252};
    tarvel::cli::BatchFormat format;
    format.column = column;
    format.separator = separator;
    format.encoding = in.PickValueInArray(kEncodings);
    const unsigned options = in.ConsumeIntegralInRange(0U, 15U);
    // Most inputs with the defaults, which the model checks.
    if (options >= 8) {
        format.header = (options & 1U) != 0;
        format.findSeparator = (options & 2U) != 0;
        format.trim = (options & 4U) != 0;
        format.refuseScientificNumbers = (options & 3U) == 3U;
    }
    // Now and then a line longer than the limit, made of one byte.
    std::string input;
    if (in.ConsumeIntegralInRange(0, 15) == 0)
        input = std::string(tarvel::cli::kMaxLineBytes + static_cast<std::size_t>(in.ConsumeIntegralInRange(0, 4)) - 2,
                            in.ConsumeIntegral<char>());
    input += in.ConsumeRemainingBytesAsString();

    const std::vector<BatchLine> whole = tarvel::cli::batchLines(input, format);

    // The same input in chunks of pseudo-random sizes taken from its bytes.
    std::vector<BatchLine> chunked;
    tarvel::cli::LineSplitter splitter(format);
    const tarvel::cli::LineSplitter::Sink sink = [&](BatchLine&& line) { chunked.push_back(std::move(line)); };
    for (std::size_t at = 0, step = 1; at < input.size(); at += step) {
        step = 1 + (static_cast<unsigned char>(input[at]) % 7);
        splitter.feed(input.data() + at, std::min(step, input.size() - at), sink);
    }
    splitter.finish(sink);

    fuzzsupport::require(whole.size() == chunked.size(), "chunked reading gave another number of lines");
    long long previous = 0;
    int notices = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const BatchLine& line = whole[i];
        fuzzsupport::require(same(line, chunked[i]), "chunked: " + describe(chunked[i]) + " whole: " + describe(line));
        fuzzsupport::require(line.number > previous, "line numbers do not rise at " + describe(line));
        previous = line.number;
        fuzzsupport::require(line.problem.empty() != line.data.empty(),
                             "a line needs data or a problem: " + describe(line));
        // A byte of Windows-1252 is one character, and a character of UTF-8
        // at least one byte: no line holds more characters than the limit.
        fuzzsupport::require(tarvel::cli::characterCount(line.data) <= tarvel::cli::kMaxLineBytes,
                             "overlong line " + describe(line));
        if (!line.notice.empty()) {
            ++notices;
            fuzzsupport::require(format.encoding == tarvel::cli::TextEncoding::Detect &&
                                     line.notice == "Datei als Windows-1252 gelesen",
                                 "unexpected notice at " + describe(line));
        }
        fuzzsupport::require(line.problem.empty() || !tarvel::cli::withoutWhiteSpaceAround(line.problem).empty(),
                             "blank problem");
    }
    fuzzsupport::require(notices <= 1, "the encoding is said more than once");
    const bool defaults = !format.header && !format.trim && !format.refuseScientificNumbers;
    if (column == 0 && format.encoding == tarvel::cli::TextEncoding::Detect && defaults) {
        const std::vector<BatchLine> expected = model(input);
        fuzzsupport::require(expected.size() == whole.size(), "model: " + std::to_string(expected.size()) + " lines, read: " +
                                                                  std::to_string(whole.size()));
        for (std::size_t i = 0; i < whole.size(); ++i)
            fuzzsupport::require(same(expected[i], whole[i]), "model: " + describe(expected[i]) + " read: " + describe(whole[i]));
    }
    return 0;
}
