#pragma once
// The lines of a batch: one data text per line, UTF-8, LF or CRLF, or one
// column of a CSV file as spreadsheets export it. Lines keep the number
// they have in the input (counted from 1); blank ones are left out but
// still counted.

#include <vector>

#include <QByteArray>
#include <QString>

namespace tarvel::cli {

struct BatchLine {
    long long number = 0;
    QString data;
    QString problem;  // set when the line cannot be read; German, without the line number
};

// column 0 takes the whole line; otherwise the CSV field of that number,
// fields separated by separator, a field in double quotes may hold the
// separator and doubled quotes. A line whose field is empty counts as blank.
std::vector<BatchLine> batchLines(const QByteArray& input, int column, QChar separator);

// One field of a CSV line, or an empty optional with the reason.
struct CsvField {
    bool found = false;
    QString text;
    QString problem;
};
CsvField csvField(QStringView line, int column, QChar separator);

}  // namespace tarvel::cli
