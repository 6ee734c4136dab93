#pragma once
// The lines of a batch: one data text per line, LF or CRLF, or one column
// of a CSV file as spreadsheets export it (a quoted field may hold line
// breaks, RFC 4180), in UTF-8 or Windows-1252. The input is read as a
// stream: a line is handed on as soon as it is complete, so that lines are
// drawn while later ones still arrive and memory stays flat for any number
// of lines. Lines keep the number they have in the input (counted from 1; a
// CSV record spanning several lines has the number of its first). An empty
// line is refused as having no data, like an empty field; only empty lines
// at the very end of the input are no lines at all.

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/text_encoding.h"
#include "core/drawing.h"

namespace tarvel::cli {

// No symbology draws a text of more characters than a picture may be
// pixels wide (every character takes at least one column), and no
// character takes less than a byte: a longer line is refused unread.
inline constexpr std::size_t kMaxLineBytes = 32767;

// Texts in UTF-8.
struct BatchLine {
    long long number = 0;
    std::string data;
    std::string problem;  // set when the line cannot be read; German, without the line number
    // Said once before this line's result: how the input is read, learnt at
    // this line ("Datei als Windows-1252 gelesen").
    std::string notice;
    // With BatchFormat::keepFields, every field of the record (the line
    // itself without --column), UTF-8, for the text of a sheet's label;
    // empty otherwise and where the line is refused.
    std::vector<std::string> fields;
};

struct BatchFormat {
    int column = 0;        // CSV column counted from 1, 0 for the whole line
    char32_t separator = U',';  // a character of the Basic Multilingual Plane
    bool header = false;        // the first line (record) is a heading, not data
    // The separator is not given: it is the one of ";", "," and tab that the
    // first record has most of outside quotes ("," when it has none).
    bool findSeparator = false;
    TextEncoding encoding = TextEncoding::Detect;
    bool trim = false;  // spaces around a field (a line) are dropped, not refused
    // The data are digits (or a GS1 element string): a spreadsheet's number
    // in scientific notation ("4,00638E+12") is refused with the reason.
    bool refuseScientificNumbers = false;
    // Every field of each record is kept in BatchLine::fields.
    bool keepFields = false;
};

// Cuts a byte stream into records (a line, or a CSV record that may span
// lines) and turns each into a BatchLine. A byte order mark is dropped at
// the very start of the input only; anywhere else U+FEFF is data.
//
// The encoding, unless one is given, is decided on the way: records are
// read as UTF-8 until one is not valid UTF-8. If no record before it held
// anything but ASCII, the file is taken as Windows-1252 from that record on
// (the records before read the same in both), and this is noted once. If
// one did hold UTF-8 beyond ASCII (or the file starts with UTF-8's byte
// order mark), the file is UTF-8 and the record that is not is refused.
// Likewise, once the file is taken as Windows-1252, a later record that is
// valid UTF-8 beyond ASCII is refused rather than turned into the wrong
// letters: such a file mixes both and only its author can say which is meant.
class LineSplitter {
public:
    using Sink = std::function<void(BatchLine&&)>;
    explicit LineSplitter(const BatchFormat& format);

    // Hands every line completed by these bytes to sink.
    void feed(const char* bytes, std::size_t size, const Sink& sink);
    // The last line, when the input does not end with a line break.
    void finish(const Sink& sink);

private:
    enum class Field : unsigned char { Start, Plain, Quoted, QuoteInQuoted };

    void endRecord(const Sink& sink);
    void append(char c);
    void consume(char c, const Sink& sink);
    void releaseHeldBytes(const Sink& sink);
    bool endsWithSeparator(char c) const;
    void chooseSeparator();
    void useSeparator(char32_t separator);
    DecodedText decode(std::string_view raw, long long number);
    void handOnEmptyLines(const Sink& sink);
    void takeData(BatchLine& line, const std::string& text) const;
    void keepFields(BatchLine& line, const std::string& text) const;

    BatchFormat format_;
    std::string separator_;  // in the bytes of the encoding the records are read in
    std::string record_;
    bool tooLong_ = false;
    Field field_ = Field::Start;
    std::size_t startBytes_ = 0;  // bytes looked at for a byte order mark so far
    long long line_ = 1;        // number of the line the next byte is on
    long long recordLine_ = 1;  // first line of the record in hand
    long long records_ = 0;
    // Finding the separator: how often each of ";", "," and tab stands
    // outside quotes in the first record that is not empty.
    std::array<long long, 3> separatorCounts_{};
    bool separatorKnown_ = true;
    // Empty lines not yet handed on: refused once a line follows them, no
    // lines at all at the end of the input.
    long long emptyLinesFrom_ = 0;
    long long emptyLines_ = 0;
    // The encoding decided so far (Detect while undecided), and the line
    // that decided it (0 for the byte order mark).
    TextEncoding decided_ = TextEncoding::Detect;
    long long decidedAt_ = 0;
    std::string notice_;  // for the next line handed on
};

// The whole input at once (tests and small inputs).
std::vector<BatchLine> batchLines(std::string_view input, int column, char32_t separator);
std::vector<BatchLine> batchLines(std::string_view input, const BatchFormat& format);

// A spreadsheet's way of showing a long number in a cell formatted as a
// number: one digit, a decimal point or comma, an exponent ("4,00638E+12",
// "4.00638e12").
bool isScientificNumber(std::string_view text);

// Reads a batch from a file descriptor in chunks and hands on the lines
// each read completes, together: one hand-over per read instead of one per
// line, and still none held back while the next read waits for input.
// wakeFd (or -1) is a pipe that becomes readable when the run is to stop:
// a read waiting for more input (a slow pipe, a terminal) then returns at
// once.
enum class ReadEnd { Complete, Stopped, Failed };
using LinesSink = std::function<void(std::vector<BatchLine>&&)>;
// bytesRead counts the bytes taken so far, for the progress shown.
ReadEnd readBatch(int fd, int wakeFd, const BatchFormat& format, const LinesSink& sink,
                  const std::function<bool()>& stopRequested, std::atomic<long long>* bytesRead);

// One field of a CSV line (UTF-8), or the reason there is none.
struct CsvField {
    bool found = false;
    std::string text;
    std::string problem;
};
CsvField csvField(std::string_view line, int column, char32_t separator);
// Every field of a CSV line, read as csvField reads one (an unclosed quote
// takes the rest of the line).
std::vector<std::string> csvFields(std::string_view line, char32_t separator);

// Whether a batch of this symbology refuses a spreadsheet's number in
// scientific notation ("4,00638E+12"): its data are digits or a GS1 element
// string, which such a number never is.
bool refusesScientificNumbers(Symbology symbology);

}  // namespace tarvel::cli
