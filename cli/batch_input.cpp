#include "cli/batch_input.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <unistd.h>

#include "cli/output_files.h"
#include "cli/utf8_text.h"

namespace tarvel::cli {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The separators a CSV file is looked at for, in the order a tie goes:
// a semicolon first, as spreadsheets in German write their CSV files.
constexpr std::array<char, 3> kSeparatorCandidates = {';', ',', '\t'};

std::string utf8Of(char32_t c) { return toUtf8(TextView(&c, 1)); }

bool separatorAt(std::string_view line, std::size_t i, std::string_view separator) {
    return line.substr(i, separator.size()) == separator;
}

// A quoted field from the quote at `i`: doubled quotes stand for one, and
// text between the closing quote and the separator belongs to the field,
// as spreadsheets read it. False when the quote is never closed. UTF-8
// never has a character's bytes inside another's, so the separator is
// found byte by byte.
bool readQuotedField(std::string_view line, std::size_t& i, std::string_view separator, std::string& text) {
    const std::size_t n = line.size();
    ++i;
    bool closed = false;
    while (i < n && !closed) {
        if (line[i] != '"') {
            text += line[i++];
        } else if (i + 1 < n && line[i + 1] == '"') {
            text += '"';
            i += 2;
        } else {
            ++i;
            closed = true;
        }
    }
    while (i < n && !separatorAt(line, i, separator)) text += line[i++];
    return closed;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// At least one digit from `i` on; `i` after the last.
bool skipDigits(std::string_view text, std::size_t& i) {
    const std::size_t from = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i > from;
}

}  // namespace

CsvField csvField(std::string_view line, int column, char32_t separator) {
    const std::string separatorBytes = utf8Of(separator);
    CsvField out;
    int field = 1;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        std::string text;
        if (i < n && line[i] == '"') {
            if (!readQuotedField(line, i, separatorBytes, text)) {
                out.problem = "Anführungszeichen in Spalte " + std::to_string(field) + " nicht geschlossen";
                return out;
            }
        } else {
            while (i < n && !separatorAt(line, i, separatorBytes)) text += line[i++];
        }
        if (field == column) {
            out.found = true;
            out.text = std::move(text);
            return out;
        }
        if (i >= n) break;
        i += separatorBytes.size();
        ++field;
    }
    out.problem = "die Zeile hat nur " + std::to_string(field) + " Spalte(n), nicht Spalte " + std::to_string(column);
    return out;
}

std::vector<std::string> csvFields(std::string_view line, char32_t separator) {
    const std::string separatorBytes = utf8Of(separator);
    std::vector<std::string> fields;
    const std::size_t n = line.size();
    for (std::size_t i = 0;; i += separatorBytes.size()) {
        std::string text;
        if (i < n && line[i] == '"') readQuotedField(line, i, separatorBytes, text);
        else
            while (i < n && !separatorAt(line, i, separatorBytes)) text += line[i++];
        fields.push_back(std::move(text));
        if (i >= n) break;
    }
    return fields;
}

// One digit, a decimal point or comma and digits, an exponent:
// [0-9]([.,][0-9]+)?[eE][+-]?[0-9]+ and nothing else.
bool isScientificNumber(std::string_view text) {
    std::size_t i = 0;
    if (text.empty() || !isDigit(text[i++])) return false;
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        if (!skipDigits(text, i)) return false;
    }
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return false;
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return skipDigits(text, i) && i == text.size();
}

LineSplitter::LineSplitter(const BatchFormat& format)
    : format_(format), separatorKnown_(!format.findSeparator || format.column == 0) {
    if (format_.encoding != TextEncoding::Detect) decided_ = format_.encoding;
    useSeparator(format_.separator);
}

void LineSplitter::useSeparator(char32_t separator) {
    format_.separator = separator;
    const std::optional<char> byte = windows1252Byte(separator);
    separator_ = decided_ == TextEncoding::Windows1252 && byte ? std::string(1, *byte) : utf8Of(separator);
}

void LineSplitter::append(char c) {
    if (tooLong_) return;
    // One byte more for the CR of a CRLF line end.
    if (record_.size() > kMaxLineBytes) {
        // Only the fact is kept: a line of any length costs no memory.
        tooLong_ = true;
        record_ = std::string();
        return;
    }
    record_ += c;
}

// While the separator is still to be found, each of the candidates ends a
// field: a quote after any of them opens a quoted field.
bool LineSplitter::endsWithSeparator(char c) const {
    if (tooLong_) return false;
    if (!separatorKnown_)
        return std::find(kSeparatorCandidates.begin(), kSeparatorCandidates.end(), c) != kSeparatorCandidates.end();
    return record_.ends_with(separator_);
}

void LineSplitter::chooseSeparator() {
    separatorKnown_ = true;
    std::size_t best = 0;
    for (std::size_t i = 1; i < separatorCounts_.size(); ++i)
        if (separatorCounts_[i] > separatorCounts_[best]) best = i;
    useSeparator(separatorCounts_[best] > 0 ? static_cast<char32_t>(kSeparatorCandidates[best]) : U',');
}

// Where the record ends. Outside CSV every line break ends it; in a CSV
// file a break inside a quoted field is part of the field. A field is
// quoted only when its first character is a quote, as csvField reads it.
void LineSplitter::consume(char c, const Sink& sink) {
    if (c == '\n') {
        ++line_;
        if (format_.column == 0 || field_ != Field::Quoted) {
            endRecord(sink);
            return;
        }
    }
    append(c);
    if (format_.column == 0) return;
    const bool separatorEnds = endsWithSeparator(c);
    if (!separatorKnown_ && separatorEnds && field_ != Field::Quoted) {
        const auto* candidate = std::find(kSeparatorCandidates.begin(), kSeparatorCandidates.end(), c);
        ++separatorCounts_[static_cast<std::size_t>(candidate - kSeparatorCandidates.begin())];
    }
    switch (field_) {
    case Field::Start:
        field_ = c == '"' ? Field::Quoted : separatorEnds ? Field::Start : Field::Plain;
        break;
    case Field::Plain:
        if (separatorEnds) field_ = Field::Start;
        break;
    case Field::Quoted:
        if (c == '"') field_ = Field::QuoteInQuoted;
        break;
    case Field::QuoteInQuoted:
        // A doubled quote is a quote in the text; anything else closes it.
        field_ = c == '"' ? Field::Quoted : separatorEnds ? Field::Start : Field::Plain;
        break;
    }
}

void LineSplitter::feed(const char* bytes, std::size_t size, const Sink& sink) {
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        // Spreadsheets like to start their UTF-8 files with a byte order
        // mark; its bytes are held back until it is known to be one.
        if (startBytes_ < 3) {
            if (c == kByteOrderMark[startBytes_]) {
                // A whole mark is dropped, and says the file is UTF-8.
                if (++startBytes_ == 3 && decided_ == TextEncoding::Detect) decided_ = TextEncoding::Utf8;
                continue;
            }
            releaseHeldBytes(sink);
        }
        consume(c, sink);
    }
}

void LineSplitter::releaseHeldBytes(const Sink& sink) {
    const std::size_t held = std::exchange(startBytes_, 3);
    for (std::size_t k = 0; k < held; ++k) consume(kByteOrderMark[k], sink);
}

void LineSplitter::finish(const Sink& sink) {
    if (startBytes_ < 3) releaseHeldBytes(sink);
    if (!record_.empty() || tooLong_ || field_ != Field::Start) endRecord(sink);
    // Empty lines at the end are no lines: an editor's or a script's last
    // line breaks.
    emptyLines_ = 0;
}

DecodedText LineSplitter::decode(std::string_view raw, long long number) {
    if (format_.encoding == TextEncoding::Utf8) return decodeUtf8(raw);
    if (format_.encoding == TextEncoding::Windows1252) return decodeWindows1252(raw);
    if (decided_ == TextEncoding::Windows1252) {
        if (hasNonAscii(raw) && decodeUtf8(raw).problem.empty())
            return {{},
                    "UTF-8-Text, doch die Datei wird seit Zeile " + std::to_string(decidedAt_) +
                        " als Windows-1252 gelesen; bitte einheitlich speichern oder --encoding angeben"};
        return decodeWindows1252(raw);
    }
    DecodedText utf8 = decodeUtf8(raw);
    if (utf8.problem.empty()) {
        if (decided_ == TextEncoding::Detect && hasNonAscii(raw)) {
            decided_ = TextEncoding::Utf8;
            decidedAt_ = number;
        }
        return utf8;
    }
    if (decided_ == TextEncoding::Utf8) {
        utf8.problem += decidedAt_ == 0 ? std::string(" (die Datei beginnt mit der Kennung für UTF-8)")
                                        : " (die Datei ist UTF-8, wie Zeile " + std::to_string(decidedAt_) + " zeigt)";
        return utf8;
    }
    decided_ = TextEncoding::Windows1252;
    decidedAt_ = number;
    useSeparator(format_.separator);
    notice_ = "Datei als Windows-1252 gelesen";
    return decodeWindows1252(raw);
}

void LineSplitter::handOnEmptyLines(const Sink& sink) {
    for (; emptyLines_ > 0; --emptyLines_) {
        BatchLine line;
        line.number = emptyLinesFrom_++;
        line.problem = "keine Daten";
        sink(std::move(line));
    }
}

// A field (or line) of data as it is to be drawn, or refused with what is
// wrong with it.
void LineSplitter::takeData(BatchLine& line, const std::string& text) const {
    std::string trimmed = withoutWhiteSpaceAround(text);
    if (trimmed.empty()) {
        line.problem = "keine Daten";
        return;
    }
    // The whole line is the data as it stands; spaces around a field of a
    // spreadsheet are left over from typing.
    if (!format_.trim && format_.column != 0 && trimmed.size() != text.size()) {
        const Text characters = decodedUtf8(text);
        const bool atStart = isWhiteSpace(characters.front()), atEnd = isWhiteSpace(characters.back());
        const char* where = atStart && atEnd ? "am Anfang und am Ende" : atStart ? "am Anfang" : "am Ende";
        line.problem = "»" + shownSafely(text) + "« hat Leerzeichen " + where + " (--trim entfernt sie)";
        return;
    }
    std::string data = format_.trim ? std::move(trimmed) : std::string(text);
    if (format_.refuseScientificNumbers && isScientificNumber(data)) {
        line.problem = "»" + data +
                       "« ist eine Zahl in wissenschaftlicher Schreibweise: die Spalte war in der "
                       "Tabelle als Zahl formatiert, bitte als Text formatieren";
        return;
    }
    line.data = std::move(data);
}

void LineSplitter::keepFields(BatchLine& line, const std::string& text) const {
    std::vector<std::string> fields = format_.column == 0 ? std::vector<std::string>{text}
                                                          : csvFields(text, format_.separator);
    line.fields.reserve(fields.size());
    for (std::string& field : fields)
        line.fields.push_back(format_.trim ? withoutWhiteSpaceAround(field) : std::move(field));
}

void LineSplitter::endRecord(const Sink& sink) {
    const long long number = recordLine_;
    recordLine_ = line_;
    field_ = Field::Start;
    const bool tooLong = std::exchange(tooLong_, false);
    std::string raw = std::exchange(record_, std::string());
    if (raw.ends_with('\r')) raw.pop_back();
    const bool empty = !tooLong && raw.empty();
    if (!separatorKnown_ && !empty) chooseSeparator();
    if (records_++ == 0 && format_.header) {
        // The heading is no data, but its text tells the encoding.
        if (!tooLong && raw.size() <= kMaxLineBytes) decode(raw, number);
        return;
    }
    if (empty) {
        if (emptyLines_++ == 0) emptyLinesFrom_ = number;
        return;
    }
    handOnEmptyLines(sink);

    BatchLine line;
    line.number = number;
    if (tooLong || raw.size() > kMaxLineBytes) {
        line.problem =
            "länger als " + std::to_string(kMaxLineBytes) + " Bytes; so lange Daten kann keine Symbologie zeichnen";
        line.notice = std::exchange(notice_, std::string());
        sink(std::move(line));
        return;
    }
    const DecodedText decoded = decode(raw, number);
    line.notice = std::exchange(notice_, std::string());
    if (!decoded.problem.empty()) {
        line.problem = decoded.problem;
    } else if (format_.column == 0) {
        takeData(line, decoded.text);
    } else {
        const CsvField field = csvField(decoded.text, format_.column, format_.separator);
        if (field.found) takeData(line, field.text);
        else line.problem = field.problem;
    }
    if (format_.keepFields && line.problem.empty()) keepFields(line, decoded.text);
    sink(std::move(line));
}

std::vector<BatchLine> batchLines(std::string_view input, int column, char32_t separator) {
    return batchLines(input, BatchFormat{column, separator, false});
}

std::vector<BatchLine> batchLines(std::string_view input, const BatchFormat& format) {
    std::vector<BatchLine> lines;
    LineSplitter splitter(format);
    const LineSplitter::Sink sink = [&lines](BatchLine&& line) { lines.push_back(std::move(line)); };
    splitter.feed(input.data(), input.size(), sink);
    splitter.finish(sink);
    return lines;
}

ReadEnd readBatch(int fd, int wakeFd, const BatchFormat& format, const LinesSink& sink,
                  const std::function<bool()>& stopRequested, std::atomic<long long>* bytesRead) {
    LineSplitter splitter(format);
    std::vector<BatchLine> completed;
    const auto handOn = [&] {
        if (completed.empty()) return;
        sink(std::move(completed));
        completed.clear();
    };
    // A read may complete many lines (a run of empty ones held back may
    // come out at once): they are handed on in parts, so that the reader
    // waits for the printer rather than holding them all.
    constexpr std::size_t kMostLinesHeld = 4096;
    const LineSplitter::Sink collect = [&](BatchLine&& line) {
        completed.push_back(std::move(line));
        if (completed.size() >= kMostLinesHeld) handOn();
    };
    std::array<char, 65536> buffer;
    while (true) {
        if (stopRequested()) return ReadEnd::Stopped;
        std::array<pollfd, 2> waitFor{{{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
        if (::poll(waitFor.data(), wakeFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            return ReadEnd::Failed;
        }
        if (wakeFd >= 0 && (waitFor[1].revents & POLLIN)) return ReadEnd::Stopped;
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return ReadEnd::Failed;
        }
        if (n == 0) break;
        bytesRead->fetch_add(n, std::memory_order_relaxed);
        splitter.feed(buffer.data(), static_cast<std::size_t>(n), collect);
        handOn();
    }
    splitter.finish(collect);
    handOn();
    return ReadEnd::Complete;
}

// Data that are digits, or a GS1 element string (which starts with the
// digits of an application identifier): a spreadsheet's number in
// scientific notation is never such data. Code 39, Code 128 A, B and its
// automatic choice, QR Code and Data Matrix take free text, where "4E+12"
// may be meant as it stands.
bool refusesScientificNumbers(Symbology symbology) {
    switch (symbology) {
    case Symbology::Code39:
    case Symbology::Code128A:
    case Symbology::Code128B:
    case Symbology::Code128Auto:
    case Symbology::QRCode:
    case Symbology::DataMatrix: return false;
    case Symbology::Interleaved2of5:
    case Symbology::EAN13:
    case Symbology::EAN8:
    case Symbology::Code128C:
    case Symbology::Code128GS1:
    case Symbology::GS1_128:
    case Symbology::UPCA:
    case Symbology::UPCE:
    case Symbology::ISBN:
    case Symbology::ITF14:
    case Symbology::GS1QRCode:
    case Symbology::GS1DataMatrix:
    case Symbology::DigitalLink:
    case Symbology::IfaPpn: return true;
    }
    return false;
}

}  // namespace tarvel::cli
