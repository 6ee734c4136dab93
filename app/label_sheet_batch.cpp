// The batch's rules for the window's sheets of labels; see label_sheet_batch.h.

#include "app/label_sheet_batch.h"

#include <algorithm>
#include <array>

#include "app/platform.h"

#include "cli/batch/sheet_output.h"
#include "cli/batch_input.h"
#include "cli/sheet_options.h"
#include "cli/system_errors.h"
#include "cli/text_encoding.h"
#include "core/drawing_options.h"

namespace tarvel {

namespace {

enum class Field { Start, Plain, Quoted, QuoteInQuoted };

// Where a field stands after the character `c`; `endsField` when it is a
// separator.
Field nextField(Field field, QChar c, bool endsField) {
    switch (field) {
    case Field::Start: return c == u'"' ? Field::Quoted : endsField ? Field::Start : Field::Plain;
    case Field::Plain: return endsField ? Field::Start : Field::Plain;
    case Field::Quoted: return c == u'"' ? Field::QuoteInQuoted : Field::Quoted;
    case Field::QuoteInQuoted:
        // A doubled quote is a quote in the text; anything else closes it.
        return c == u'"' ? Field::Quoted : endsField ? Field::Start : Field::Plain;
    }
    return field;
}

// The separator of the heading, counted as the batch's reader counts it
// while it does not know it yet: each candidate ends a field, and one
// standing inside a quoted field is not counted.
QChar headingSeparator(const QString& heading) {
    constexpr std::array<char16_t, 3> candidates = {u';', u',', u'\t'};
    std::array<int, 3> counts{};
    Field field = Field::Start;
    for (const QChar c : heading) {
        const auto* candidate = std::find(candidates.begin(), candidates.end(), c.unicode());
        const bool endsField = candidate != candidates.end();
        if (endsField && field != Field::Quoted) ++counts[static_cast<std::size_t>(candidate - candidates.begin())];
        field = nextField(field, c, endsField);
    }
    const auto best = static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return counts[best] > 0 ? QChar(candidates[best]) : QChar(u',');
}

std::vector<cli::BatchLine> linesOf(const QByteArray& file, const cli::BatchFormat& format, bool firstOnly) {
    std::vector<cli::BatchLine> lines;
    cli::LineSplitter splitter(format);
    const cli::LineSplitter::Sink sink = [&lines, firstOnly](cli::BatchLine&& line) {
        if (!firstOnly || lines.empty()) lines.push_back(std::move(line));
    };
    splitter.feed(file.constData(), static_cast<std::size_t>(file.size()), sink);
    splitter.finish(sink);
    return lines;
}

}  // namespace

CsvHeading readCsvHeading(const QByteArray& file) {
    CsvHeading heading;
    // The whole first line, decoded by the batch's rules.
    cli::BatchFormat format;
    format.column = 0;
    const std::vector<cli::BatchLine> first = linesOf(file, format, true);
    if (first.empty()) {
        heading.problem = QStringLiteral("Die Datei ist leer");
        return heading;
    }
    const cli::BatchLine& line = first.front();
    if (line.number != 1 || !line.problem.empty()) {
        heading.problem =
            QStringLiteral("Die erste Zeile nennt keine Spalten: %1")
                .arg(line.number != 1 ? QStringLiteral("keine Daten") : QString::fromStdString(line.problem));
        return heading;
    }
    heading.separator = headingSeparator(QString::fromStdString(line.data));
    for (const std::string& name : cli::csvFields(line.data, heading.separator.unicode()))
        heading.columns << QString::fromStdString(name).trimmed();
    return heading;
}

std::vector<CsvRecord> readCsvRecords(const QByteArray& file, const CsvHeading& heading, int column,
                                      Symbology symbology) {
    cli::BatchFormat format;
    format.column = column;
    format.separator = heading.separator.unicode();
    format.header = true;
    format.refuseScientificNumbers = cli::refusesScientificNumbers(symbology);
    format.keepFields = true;
    std::vector<CsvRecord> records;
    for (cli::BatchLine& line : linesOf(file, format, false)) {
        CsvRecord record;
        record.line = line.number;
        record.data = std::move(line.data);
        record.problem = QString::fromStdString(line.problem);
        record.notice = QString::fromStdString(line.notice);
        record.fields = std::move(line.fields);
        records.push_back(std::move(record));
    }
    return records;
}

FittedLabel fitSheetLabel(const DrawRequest& request, const SheetLayout& layout, const std::string& data,
                          const std::vector<std::string>& fields, const std::vector<int>& textColumns) {
    // The batch's rule for the data: a drawing that would change them
    // beyond completing them (a wrong check digit, digits cut off) is
    // refused, not made.
    DrawingOptions options;
    options.request = request;
    options.request.data = toText(QString::fromStdString(data));
    const DataDrawing checked = drawData(options);
    if (!checked.drawn()) {
        FittedLabel refused;
        refused.refusal = checked.refusal;
        return refused;
    }
    cli::SheetRun sheet;
    sheet.layout = layout;
    for (int column : textColumns) sheet.labelText.push_back('{' + std::to_string(column) + '}');
    return cli::fitBatchLabel(request, sheet, data, fields);
}

QString fileErrorText(const FileSystemError& error) {
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(error.what()),
                                        QString::fromStdString(cli::errorCause(error.cause())));
}

QString windows1252Text(const std::string& bytes) { return QString::fromStdString(cli::decodeWindows1252(bytes).text); }

}  // namespace tarvel
