#pragma once
// The lines of a batch: one data text per line, UTF-8, LF or CRLF, or one
// column of a CSV file as spreadsheets export it (a quoted field may hold
// line breaks, RFC 4180). The input is read as a stream: a line is handed
// on as soon as it is complete, so that lines are drawn while later ones
// still arrive and memory stays flat for any number of lines. Lines keep
// the number they have in the input (counted from 1; a CSV record spanning
// several lines has the number of its first); blank ones are left out but
// still counted.

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

namespace tarvel::cli {

// No symbology draws a text of more characters than a picture may be
// pixels wide (every character takes at least one column), and no
// character takes less than a byte: a longer line is refused unread.
inline constexpr qsizetype kMaxLineBytes = 32767;

struct BatchLine {
    long long number = 0;
    QString data;
    QString problem;  // set when the line cannot be read; German, without the line number
};

struct BatchFormat {
    int column = 0;        // CSV column counted from 1, 0 for the whole line
    QChar separator = u',';
    bool header = false;   // the first line (record) is a heading, not data
};

// Cuts a byte stream into records (a line, or a CSV record that may span
// lines) and turns each into a BatchLine. A byte order mark is dropped at
// the very start of the input only; anywhere else U+FEFF is data.
class LineSplitter {
public:
    using Sink = std::function<void(BatchLine&&)>;
    explicit LineSplitter(const BatchFormat& format);

    // Hands every line completed by these bytes to sink.
    void feed(const char* bytes, qsizetype size, const Sink& sink);
    // The last line, when the input does not end with a line break.
    void finish(const Sink& sink);

private:
    enum class Field : unsigned char { Start, Plain, Quoted, QuoteInQuoted };

    void endRecord(const Sink& sink);
    void append(char c);
    void consume(char c, const Sink& sink);
    void releaseHeldBytes(const Sink& sink);

    BatchFormat format_;
    QByteArray separator_;  // UTF-8
    QByteArray record_;
    bool tooLong_ = false;
    Field field_ = Field::Start;
    qsizetype startBytes_ = 0;  // bytes looked at for a byte order mark so far
    long long line_ = 1;        // number of the line the next byte is on
    long long recordLine_ = 1;  // first line of the record in hand
    long long records_ = 0;
};

// The whole input at once (tests and small inputs).
std::vector<BatchLine> batchLines(const QByteArray& input, int column, QChar separator);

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
                  const std::function<bool()>& stopRequested, std::atomic<qint64>* bytesRead);

// One field of a CSV line, or an empty optional with the reason.
struct CsvField {
    bool found = false;
    QString text;
    QString problem;
};
CsvField csvField(QStringView line, int column, QChar separator);

}  // namespace tarvel::cli
