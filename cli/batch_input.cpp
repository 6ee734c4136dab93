#include "cli/batch_input.h"

#include <QStringDecoder>

namespace tarvel::cli {

namespace {

bool isBlank(QStringView text) { return text.trimmed().isEmpty(); }

}  // namespace

CsvField csvField(QStringView line, int column, QChar separator) {
    CsvField out;
    int field = 1;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        QString text;
        if (i < n && line[i] == u'"') {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') {
                        text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                text += line[i++];
            }
            if (!closed) {
                out.problem = QStringLiteral("Anführungszeichen in Spalte %1 nicht geschlossen").arg(field);
                return out;
            }
            // Text between the closing quote and the separator belongs to
            // the field, as spreadsheets read it.
            while (i < n && line[i] != separator) text += line[i++];
        } else {
            while (i < n && line[i] != separator) text += line[i++];
        }
        if (field == column) {
            out.found = true;
            out.text = text;
            return out;
        }
        if (i >= n) break;
        ++i;  // the separator
        ++field;
    }
    out.problem = QStringLiteral("die Zeile hat nur %1 Spalte(n), nicht Spalte %2").arg(field).arg(column);
    return out;
}

std::vector<BatchLine> batchLines(const QByteArray& input, int column, QChar separator) {
    std::vector<BatchLine> lines;
    QByteArrayView rest(input);
    // Spreadsheets like to start their UTF-8 files with a byte order mark.
    if (rest.startsWith("\xEF\xBB\xBF")) rest = rest.sliced(3);
    long long number = 0;
    while (!rest.isEmpty()) {
        ++number;
        const qsizetype end = rest.indexOf('\n');
        QByteArrayView raw = end < 0 ? rest : rest.first(end);
        rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        if (raw.endsWith('\r')) raw.chop(1);

        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decode(raw);
        BatchLine line;
        line.number = number;
        if (decode.hasError()) {
            line.problem = QStringLiteral("kein gültiger UTF-8-Text");
            lines.push_back(std::move(line));
            continue;
        }
        if (isBlank(text)) continue;
        if (column == 0) {
            line.data = text;
        } else {
            CsvField f = csvField(text, column, separator);
            if (!f.found) line.problem = f.problem;
            else if (isBlank(f.text)) continue;
            else line.data = f.text;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace tarvel::cli
