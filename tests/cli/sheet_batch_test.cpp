// tarvel-cli --sheet through the real binary: a batch's lines as labels in
// one PDF, read back by poppler (pdfinfo for the pages and their size,
// pdftoppm at 300 dpi with each cell decoded by zxing-cpp, pdftotext for
// each cell's text), a sheet used before (--start), --copies, a refused
// line's empty cell, and a PDF that never stands half-written: not on a
// full disk, not after Ctrl+C. Memory stays flat from 1,000 to 10,000
// labels.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <sys/types.h>

#include "core/sheet_layouts.h"
#include "tests/cli/cli_process.h"
#include "tests/support/decode.h"
#include "tests/support/private_mount.h"
#include "tests/support/process_facts.h"
#include "tests/support/sanitizer.h"
#include "tests/support/sheet_cells.h"

namespace {

using testsupport::allWhite;
using testsupport::cellPicture;
using testsupport::sheetPixels;

using clitest::CliResult;
using clitest::runCli;
using tarvel::LabelCell;
using tarvel::SheetLayout;

constexpr int kDpi = testsupport::kSheetDpi;
const char* const kLayoutName = "a4-3x8-70x37";

QStringList entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
}

// A poppler tool's standard output; the run must succeed.
QByteArray poppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(120000) && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// pdfinfo's value of "Pages:" or "Page size:".
QString infoLine(const QString& pdf, const QString& key) {
    for (const QString& line : QString::fromUtf8(poppler(QStringLiteral("pdfinfo"), {pdf})).split(u'\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed();
    return {};
}

QImage pageAt300Dpi(const QString& pdf, int page) {
    const QString stem = pdf + QStringLiteral("-page");
    poppler(QStringLiteral("pdftoppm"), {"-r", QString::number(kDpi), "-f", QString::number(page), "-l",
                                         QString::number(page), "-gray", "-singlefile", pdf, stem});
    return QImage(stem + QStringLiteral(".pgm"));
}

// The text pdftotext finds within a cell of a page, its white space
// simplified.
QString cellText(const QString& pdf, const SheetLayout& layout, int index, int page) {
    const LabelCell cell = tarvel::labelCell(layout, index);
    const auto points = [](int micrometres) { return QString::number(std::lround(micrometres / 25400.0 * 72)); };
    return QString::fromUtf8(poppler(QStringLiteral("pdftotext"),
                                     {"-f", QString::number(page), "-l", QString::number(page), "-x", points(cell.left),
                                      "-y", points(cell.top), "-W", points(layout.labelWidth), "-H",
                                      points(layout.labelHeight), "-layout", pdf, "-"}))
        .simplified();
}

// What one cell of the PDF holds: a symbol that reads as `data` with the
// text, or nothing at all (data nullptr).
struct Cell {
    int page;
    int index;
    const char* data;
    const char* text = "";
};

void expectCells(const QString& pdf, const SheetLayout& layout, const std::vector<Cell>& cells) {
    int shownPage = 0;
    QImage page;
    for (const Cell& cell : cells) {
        SCOPED_TRACE("Bogen " + std::to_string(cell.page) + ", Etikett " + std::to_string(cell.index));
        if (cell.page != shownPage) {
            page = pageAt300Dpi(pdf, cell.page);
            ASSERT_FALSE(page.isNull());
            shownPage = cell.page;
        }
        const QImage picture = cellPicture(page, layout, cell.index);
        if (!cell.data) {
            EXPECT_TRUE(allWhite(picture));
            EXPECT_EQ(cellText(pdf, layout, cell.index, cell.page), QString());
            continue;
        }
        const testsupport::Decoded decoded = testsupport::decode(picture, ZXing::BarcodeFormat::EAN13);
        EXPECT_EQ(decoded.text, cell.data);
        // The symbol's own digits come first, then the label's lines.
        EXPECT_TRUE(cellText(pdf, layout, cell.index, cell.page).endsWith(QString::fromUtf8(cell.text)))
            << cellText(pdf, layout, cell.index, cell.page).toStdString();
    }
}

// An office program's CSV export: a byte order mark, CRLF line ends, a
// heading, a quoted name over two lines and a record without its code.
const QByteArray kOfficeCsv =
    "\xEF\xBB\xBF"
    "Nr;EAN;Name;Preis\r\n"
    "1;4006381333931;Apfel;1,99\r\n"
    "2;978316148410;\"Kirsche\r\nrot\";3,00\r\n"
    "3;;Birne;2,49\r\n"
    "4;5901234123457;Pflaume;0,99\r\n";

TEST(CliSheet, AnOfficeCsvBecomesOneSheetWithEachLabelInItsCellAndTheRefusedOneEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("liste.csv"), kOfficeCsv);
    const CliResult run =
        runCli({"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "liste.csv", "--header", "--column", "2",
                "--label-text", "{3}", "--label-text", "{4} €", "--out", "etiketten/labels.pdf"},
               dir.path());
    // The refused line fails the batch, as any refused line does.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QString errors = QString::fromUtf8(run.err);
    EXPECT_TRUE(errors.contains("Zeile 5: keine Daten")) << run.err.toStdString();
    EXPECT_FALSE(errors.contains("Warnung")) << run.err.toStdString();
    EXPECT_TRUE(errors.contains("3 Etiketten auf 1 Bogen in labels.pdf, 1 abgelehnt")) << run.err.toStdString();
    const std::map<long long, QString> expectedOut{{2, "4006381333931"}, {3, "9783161484100"}, {6, "5901234123457"}};
    EXPECT_EQ(clitest::completedLines(run.out), expectedOut);

    const QString pdf = dir.filePath("etiketten/labels.pdf");
    EXPECT_EQ(entries(dir.filePath("etiketten")), QStringList{"labels.pdf"});
    EXPECT_EQ(infoLine(pdf, "Pages:"), "1");
    EXPECT_EQ(infoLine(pdf, "Page size:"), "595.276 x 841.89 pts (A4)");
    const SheetLayout layout = tarvel::readSheetLayout(kLayoutName);
    expectCells(pdf, layout,
                {{1, 0, "4006381333931", "Apfel 1,99 €"},
                 {1, 1, "9783161484100", "Kirsche rot 3,00 €"},
                 {1, 2, nullptr},
                 {1, 3, "5901234123457", "Pflaume 0,99 €"},
                 {1, 4, nullptr},
                 {1, 23, nullptr}});
}

// Two cells of a sheet used before are left, each line comes twice, and
// the labels go on on a second sheet.
TEST(CliSheet, AHalfUsedSheetAndCopiesFillTheCellsInReadingOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CliResult run = runCli({"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "-", "--start", "22",
                                  "--copies", "2", "--label-text", "Zeile {1}", "--out", "labels.pdf"},
                                 dir.path(), "4006381333931\n12345\n9783161484100\n5901234123457\n");
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QString errors = QString::fromUtf8(run.err);
    EXPECT_TRUE(errors.contains("Zeile 2: ")) << run.err.toStdString();
    EXPECT_TRUE(errors.contains("6 Etiketten auf 2 Bögen in labels.pdf, 1 abgelehnt")) << run.err.toStdString();
    const QString pdf = dir.filePath("labels.pdf");
    EXPECT_EQ(infoLine(pdf, "Pages:"), "2");
    const SheetLayout layout = tarvel::readSheetLayout(kLayoutName);
    std::vector<Cell> cells;
    for (int used = 0; used < 22; ++used) cells.push_back({1, used, nullptr});
    const std::vector<Cell> labels = {
        {1, 22, "4006381333931", "Zeile 4006381333931"},
        {1, 23, "4006381333931", "Zeile 4006381333931"},
        // The refused line's two cells stay empty.
        {2, 0, nullptr},
        {2, 1, nullptr},
        {2, 2, "9783161484100", "Zeile 9783161484100"},
        {2, 3, "9783161484100", "Zeile 9783161484100"},
        {2, 4, "5901234123457", "Zeile 5901234123457"},
        {2, 5, "5901234123457", "Zeile 5901234123457"},
        {2, 6, nullptr},
    };
    cells.insert(cells.end(), labels.begin(), labels.end());
    expectCells(pdf, layout, cells);
}

// A label whose text does not fit, or has a character its font lacks, is
// refused for its line with the reason; a symbol too large for its label
// likewise. Their cells stay empty.
TEST(CliSheet, ALabelThatDoesNotFitIsRefusedForItsLineAndItsCellStaysEmpty) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray lines =
        "4006381333931;kurz\n"
        "4006381333931;" +
        QByteArray(80, 'W') +
        "\n"
        "4006381333931;Чай\n"
        "9783161484100;kurz\n";
    const CliResult run = runCli({"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "-", "--column", "1",
                                  "--label-text", "{2}", "--out", "labels.pdf"},
                                 dir.path(), lines);
    EXPECT_EQ(run.exitCode, 1);
    const QString errors = QString::fromUtf8(run.err);
    EXPECT_TRUE(errors.contains("Zeile 2: Text »WWWW")) << run.err.toStdString();
    EXPECT_TRUE(errors.contains("« ist auch in 6 pt 159,85 mm breit, das Etikett hat 68 mm Platz"))
        << run.err.toStdString();
    EXPECT_TRUE(errors.contains("Zeile 3: Text »Чай«: das Zeichen „Ч“ hat keinen Platz in der Schrift des Etiketts"))
        << run.err.toStdString();
    EXPECT_TRUE(errors.contains("2 Etiketten auf 1 Bogen in labels.pdf, 2 abgelehnt")) << run.err.toStdString();
    expectCells(dir.filePath("labels.pdf"), tarvel::readSheetLayout(kLayoutName),
                {{1, 0, "4006381333931", "kurz"}, {1, 1, nullptr}, {1, 2, nullptr}, {1, 3, "9783161484100", "kurz"}});

    // 25,4 mm take an EAN-13, but not with a line of text below it.
    const CliResult small = runCli({"--sheet", "a4-4x10-48.5x25.4", "--symbology", "ean13", "--batch", "-",
                                    "--label-text", "4,99 €", "--out", "klein.pdf"},
                                   dir.path(), "4006381333931\n");
    EXPECT_EQ(small.exitCode, 1);
    EXPECT_TRUE(
        small.err.contains("Zeile 1: EAN-13 braucht bei der kleinsten Modulbreite der Norm (0,264 mm) 29,83 "
                           "× 21,91 mm, das Etikett hat innerhalb von 1 mm Rand neben dem Text 46,5 × 19,51 "
                           "mm Platz"))
        << small.err.toStdString();
    EXPECT_EQ(infoLine(dir.filePath("klein.pdf"), "Pages:"), "1");
    EXPECT_TRUE(allWhite(pageAt300Dpi(dir.filePath("klein.pdf"), 1)));
}

// --out that is no file, or a folder standing at its name: refused before
// any label is drawn.
TEST(CliSheet, AnOutThatNamesNoFileIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("labels.pdf"));
    const CliResult folder =
        runCli({"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "-", "--out", "labels.pdf"}, dir.path(),
               "4006381333931\n");
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.contains("Datei labels.pdf kann nicht erstellt werden: dort steht ein Verzeichnis"))
        << folder.err.toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{"labels.pdf"});
    EXPECT_EQ(entries(dir.filePath("labels.pdf")), QStringList());

    const CliResult noName =
        runCli({"--sheet", kLayoutName, "--batch", "-", "--out", "etiketten/"}, dir.path(), "4006381333931\n");
    EXPECT_EQ(noName.exitCode, 2);
    EXPECT_TRUE(noName.err.contains("--out: »etiketten/« nennt keine Datei")) << noName.err.toStdString();
}

// On a file system that fills up the batch ends at the line that did not
// fit, names it with the cause, and the old file at the name stays as it
// was: no half-written PDF, no temporary file.
TEST(CliSheet, AFullDiskLeavesTheOldFileAndNoHalfWrittenPdf) {
    QTemporaryDir dir;
    const QString out = dir.filePath("voll");
    ASSERT_TRUE(QDir().mkpath(out));
    const testsupport::PrivateMount tmpfs(out, 8);
    ASSERT_EQ(tmpfs.error(), "");
    writeFile(out + "/labels.pdf", "alte Etiketten");
    QByteArray lines;
    for (int i = 0; i < 3000; ++i) lines += "4006381333931\n";
    const CliResult run =
        runCli({"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "-", "--out", "voll/labels.pdf"}, dir.path(),
               lines);
    EXPECT_EQ(run.exitCode, 1);
    const QString errors = QString::fromUtf8(run.err);
    EXPECT_TRUE(errors.contains("Datei labels.pdf kann nicht erstellt werden: kein Platz auf dem Datenträger"))
        << run.err.toStdString();
    EXPECT_TRUE(errors.contains("Abgebrochen: kein Platz auf dem Datenträger (Zeile ")) << run.err.toStdString();
    EXPECT_TRUE(errors.contains("die Datei labels.pdf ist nicht geschrieben")) << run.err.toStdString();
    EXPECT_TRUE(errors.contains("Datei labels.pdf nicht geschrieben")) << run.err.toStdString();
    EXPECT_EQ(entries(out), QStringList{"labels.pdf"});
    EXPECT_EQ(contents(out + "/labels.pdf"), QByteArray("alte Etiketten"));
}

// Ctrl+C while lines still come: the run ends with the signal's code, and
// nothing stands at the name.
TEST(CliSheet, CtrlCLeavesNoPdf) {
    QTemporaryDir dir;
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral(TARVEL_CLI_PATH),
                  {"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "-", "--out", "labels.pdf"});
    ASSERT_TRUE(process.waitForStarted());
    process.write("4006381333931\n9783161484100\n");
    QByteArray out;
    for (int i = 0; i < 300 && out.count('\n') < 2; ++i) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    EXPECT_EQ(out, QByteArray("1\t4006381333931\n2\t9783161484100\n"));
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 130);
    const QByteArray errors = process.readAllStandardError();
    EXPECT_TRUE(
        errors.contains("Abgebrochen nach Zeile 2: 2 Zeilen bearbeitet; die Datei labels.pdf ist nicht "
                        "geschrieben"))
        << errors.toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList());
}

// The peak resident memory, in kB, of a sheet of `labels` EAN-13 labels
// fed on standard input, read while tarvel-cli still runs after printing
// its last line; -1 when the run went wrong.
long long peakKilobytes(int labels, const QString& directory) {
    QProcess process;
    if (testsupport::kUnderAddressSanitizer) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           options + (options.isEmpty() ? "" : ":") +
                               "quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
        process.setProcessEnvironment(environment);
    }
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral(TARVEL_CLI_PATH), {"--sheet", kLayoutName, "--symbology", "ean13", "--batch", "-",
                                                    "--label-text", "Nr. {1}", "--out", "labels.pdf"});
    if (!process.waitForStarted()) return -1;
    // The lines are fed as their results come, a few hundred ahead, so that
    // the lines read ahead (LineQueue::kWindow) are as few in either run
    // and only what the labels themselves keep can differ.
    long long printed = 0;  // the last line whose result came
    QByteArray tail;        // a result not yet whole
    const auto readResults = [&] {
        QList<QByteArray> results = (tail + process.readAllStandardOutput()).split('\n');
        tail = results.takeLast();
        for (const QByteArray& result : results) printed = std::max(printed, result.split('\t').first().toLongLong());
        process.readAllStandardError();
    };
    constexpr int kAhead = 500;
    for (int line = 1; line <= labels;) {
        QByteArray piece;
        // 12 digits, and the check digit the symbol completes.
        for (const int end = std::min(labels, line + kAhead - 1); line <= end; ++line)
            piece += QByteArray::number(400000000000LL + line) + '\n';
        process.write(piece);
        while (printed < line - 1 - kAhead / 2 && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            readResults();
        }
    }
    while (printed < labels && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        readResults();
    }
    const long long peak = testsupport::peakKilobytes(static_cast<pid_t>(process.processId()));
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return -1;
    return peak;
}

// 10,000 labels against 1,000: a kilobyte a label kept (its symbol, its
// page) would be 9 MB more.
TEST(CliSheetMemory, TenThousandLabelsMakeOnePdfInFlatMemory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const long long base = peakKilobytes(1000, dir.path());
    ASSERT_GT(base, 0);
    EXPECT_EQ(infoLine(dir.filePath("labels.pdf"), "Pages:"), "42");
    const long long peak = peakKilobytes(10000, dir.path());
    ASSERT_GT(peak, 0);
    EXPECT_EQ(infoLine(dir.filePath("labels.pdf"), "Pages:"), "417");
    const long long room = testsupport::kUnderAddressSanitizer ? 3 : 1;
    EXPECT_LT(peak - base, 3000 * room) << "base " << base << " kB, peak " << peak << " kB";
}

}  // namespace
