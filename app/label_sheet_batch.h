#pragma once
// The rules of tarvel-cli's batch, as the window's sheets of labels take
// them: a CSV file is read as `tarvel-cli --batch FILE --header --column N`
// reads it (cli/batch_input.*: its encodings, its quoting, its refusals of
// blank fields, of spaces around a field and of a spreadsheet's numbers in
// scientific notation), and each line's label is fitted as `--sheet` fits
// it (cli/batch/sheet_output.*, with --label-text '{N}' for the text lines).
// Everything of the command line the window uses goes through this file.

#include <string>
#include <vector>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include "core/drawing.h"
#include "core/label_fit.h"
#include "core/sheet_layouts.h"
#include "export/atomic_files.h"

namespace tarvel {

// The first line of a CSV file: the names of its columns, and the
// separator every line is read with: the one of ";", "," and tab that this
// line holds most of outside quotes (";" on a tie, "," when it holds none),
// as tarvel-cli chooses it.
struct CsvHeading {
    QStringList columns;  // as the heading names them, blanks trimmed
    QChar separator = u',';
    QString problem;  // German: why the file has no heading to choose from
};
CsvHeading readCsvHeading(const QByteArray& file);

// One record of the file below its heading.
struct CsvRecord {
    long long line = 0;               // in the file, counted from 1 (the heading is line 1)
    std::string data;                 // the code column's field, UTF-8
    QString problem;                  // German, without the line number; set when refused
    QString notice;                   // how the file is read, learnt at this line ("Datei als Windows-1252 gelesen")
    std::vector<std::string> fields;  // every field of the record, UTF-8
};

// Every record below the heading, `column` (counted from 1) holding the
// data of `symbology`.
std::vector<CsvRecord> readCsvRecords(const QByteArray& file, const CsvHeading& heading, int column,
                                      Symbology symbology);

// The label of one data text: drawn with `request` (its symbology and
// settings), fitted to the layout's label, with one text line for each of
// `textColumns` (counted from 1) filled from the record's fields. Never
// throws for bad input: the reason comes back as the label's refusal.
FittedLabel fitSheetLabel(const DrawRequest& request, const SheetLayout& layout, const std::string& data,
                          const std::vector<std::string>& fields, const std::vector<int>& textColumns);

// "Datei etiketten.pdf kann nicht erstellt werden: kein Platz auf dem
// Datenträger": the message with its cause in the command line's words.
QString fileErrorText(const FileSystemError& error);

// The Windows-1252 bytes of a label's text line as text.
QString windows1252Text(const std::string& bytes);

}  // namespace tarvel
