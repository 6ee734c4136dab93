// The sheet PDF read back by poppler: pdfinfo for the pages and their size,
// pdftoppm at 300 dpi with every label cell cropped at its place and
// decoded by zxing-cpp, pdftotext for a cell's text; the bytes read back for
// the cross-reference table; and the file written through the atomic
// writer onto a file system that fills up.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "export/atomic_files.h"
#include "export/sheet_pdf.h"
#include "tests/support/decode.h"
#include "tests/support/private_mount.h"
#include "tests/support/sheet_cells.h"

using namespace tarvel;

namespace {

using testsupport::allWhite;
using testsupport::cellPicture;
using testsupport::sheetPixels;

constexpr int kDpi = testsupport::kSheetDpi;

struct Document {
    std::string bytes;
    std::vector<std::size_t> chunks;  // the size of each piece the sink got
};

SheetPdfWriter::Sink into(Document& document) {
    return [&document](const char* data, std::size_t size) {
        document.bytes.append(data, size);
        document.chunks.push_back(size);
    };
}

FittedLabel eanLabel(const SheetLayout& layout, const char32_t* data, std::vector<Text> lines = {}) {
    DrawRequest r;
    r.symbology = Symbology::EAN13;
    r.data = data;
    LabelRequest l;
    l.widthMicrometres = layout.labelWidth;
    l.heightMicrometres = layout.labelHeight;
    l.textLines = std::move(lines);
    return fitLabel(r, l);
}

// A poppler tool run on the document in a directory of its own; its
// standard output, or the bytes of `output` there.
QByteArray poppler(const QString& program, const QStringList& arguments, const std::string& pdf,
                   const QString& output = {}) {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile in(dir.filePath(QStringLiteral("sheet.pdf")));
    EXPECT_TRUE(in.open(QIODevice::WriteOnly) &&
                in.write(pdf.data(), static_cast<qint64>(pdf.size())) == static_cast<qint64>(pdf.size()));
    in.close();
    QStringList args = arguments;
    for (QString& a : args) a.replace(QStringLiteral("{dir}"), dir.path());
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000) && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    if (output.isEmpty()) return process.readAllStandardOutput();
    QFile out(dir.filePath(output));
    EXPECT_TRUE(out.open(QIODevice::ReadOnly));
    return out.readAll();
}

// pdfinfo's line "Pages:" or "Page size:".
QString infoLine(const std::string& pdf, const QString& key) {
    const QString info =
        QString::fromUtf8(poppler(QStringLiteral("pdfinfo"), {QStringLiteral("{dir}/sheet.pdf")}, pdf));
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(key)) return line.mid(key.size()).trimmed();
    return {};
}

QImage pageAt300Dpi(const std::string& pdf, int page) {
    const QByteArray pgm =
        poppler(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                 QStringLiteral("{dir}/sheet.pdf"), QStringLiteral("{dir}/page")},
                pdf, QStringLiteral("page.pgm"));
    return QImage::fromData(pgm, "PGM");
}

// The text pdftotext finds in a label's cell on a page.
QString cellText(const std::string& pdf, const SheetLayout& layout, int index, int page = 1) {
    const LabelCell cell = labelCell(layout, index);
    const auto points = [](int micrometres) { return QString::number(std::lround(micrometres / 25400.0 * 72)); };
    return QString::fromUtf8(
               poppler(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                        QStringLiteral("-x"), points(cell.left), QStringLiteral("-y"), points(cell.top),
                        QStringLiteral("-W"), points(layout.labelWidth), QStringLiteral("-H"),
                        points(layout.labelHeight), QStringLiteral("-layout"), QStringLiteral("{dir}/sheet.pdf"),
                        QStringLiteral("-")},
                       pdf))
        .simplified();
}

const char32_t* const kNumbers[] = {U"4006381333931", U"9783161484100", U"4012345000009",
                                    U"5901234123457", U"8711253001202", U"4000417025005"};

TEST(SheetPdf, AHalfUsedSheetHoldsEachLabelInItsCellAndTheRefusedOneEmpty) {
    const SheetLayout layout = readSheetLayout("a4-3x8-70x37");
    Document document;
    // Three labels of the sheet were used before.
    SheetPdfWriter writer(layout, into(document), 3);
    for (const char32_t* number : kNumbers) {
        const FittedLabel label = eanLabel(layout, number, {U"4,99 €"});
        ASSERT_TRUE(label.fitted()) << label.refusal;
        writer.add(label);
        if (number == kNumbers[2]) {
            // A label refused for a text its font lacks leaves its cell empty.
            const FittedLabel refused = eanLabel(layout, kNumbers[0], {U"Чай"});
            ASSERT_FALSE(refused.fitted());
            writer.add(refused);
        }
    }
    writer.finish();

    EXPECT_EQ(writer.pagesWritten(), 1);
    EXPECT_EQ(infoLine(document.bytes, QStringLiteral("Pages:")), QStringLiteral("1"));
    EXPECT_EQ(infoLine(document.bytes, QStringLiteral("Page size:")), QStringLiteral("595.276 x 841.89 pts (A4)"));
    const QImage page = pageAt300Dpi(document.bytes, 1);
    // 210 × 297 mm at 300 dpi, each side rounded up to whole pixels.
    ASSERT_EQ(page.width(), 2481);
    ASSERT_EQ(page.height(), 3508);

    // Cells 0 to 2 skipped, 3 to 5 the first three numbers, 6 refused,
    // 7 to 9 the other three, the rest empty.
    std::vector<int> cellOfNumber = {3, 4, 5, 7, 8, 9};
    for (int cell = 0; cell < layout.labelsPerSheet(); ++cell) {
        SCOPED_TRACE(cell);
        const QImage picture = cellPicture(page, layout, cell);
        const auto found = std::find(cellOfNumber.begin(), cellOfNumber.end(), cell);
        if (found == cellOfNumber.end()) {
            EXPECT_TRUE(allWhite(picture));
            EXPECT_EQ(cellText(document.bytes, layout, cell), QString());
            continue;
        }
        const Text number = kNumbers[found - cellOfNumber.begin()];
        const testsupport::Decoded decoded = testsupport::decode(picture, ZXing::BarcodeFormat::EAN13);
        EXPECT_TRUE(decoded.valid);
        EXPECT_EQ(decoded.text, toUtf8(number));
        // The digits under the bars and the label's line are text.
        const QString text = cellText(document.bytes, layout, cell);
        EXPECT_TRUE(text.endsWith(QStringLiteral("4,99 €"))) << text.toStdString();
        EXPECT_TRUE(QString(text).remove(u' ').startsWith(QString::fromStdString(toUtf8(number))))
            << text.toStdString();
    }
}

TEST(SheetPdf, LabelsRunOnSheetAfterSheetInReadingOrder) {
    const SheetLayout layout = readSheetLayout("a4-3x7-63.5x38.1");
    Document document;
    SheetPdfWriter writer(layout, into(document));
    const int count = 2 * layout.labelsPerSheet() + 2;
    for (int i = 0; i < count; ++i)
        writer.add(
            eanLabel(layout, kNumbers[i % std::size(kNumbers)], {fromAscii("Etikett " + std::to_string(i + 1))}));
    // Each full sheet went out as it was filled, before the end.
    EXPECT_EQ(writer.pagesWritten(), 2);
    writer.finish();
    EXPECT_EQ(writer.pagesWritten(), 3);
    EXPECT_EQ(infoLine(document.bytes, QStringLiteral("Pages:")), QStringLiteral("3"));

    EXPECT_EQ(cellText(document.bytes, layout, 0, 1).right(9), QStringLiteral("Etikett 1"));
    EXPECT_EQ(cellText(document.bytes, layout, 20, 1).right(10), QStringLiteral("Etikett 21"));
    EXPECT_EQ(cellText(document.bytes, layout, 0, 2).right(10), QStringLiteral("Etikett 22"));
    EXPECT_EQ(cellText(document.bytes, layout, 1, 3).right(10), QStringLiteral("Etikett 44"));
    EXPECT_EQ(cellText(document.bytes, layout, 2, 3), QString());

    // The last page: its two labels scan where they stand.
    const QImage page = pageAt300Dpi(document.bytes, 3);
    for (int cell = 0; cell < 2; ++cell) {
        const testsupport::Decoded decoded =
            testsupport::decode(cellPicture(page, layout, cell), ZXing::BarcodeFormat::EAN13);
        EXPECT_EQ(decoded.text, toUtf8(kNumbers[(42 + cell) % std::size(kNumbers)]));
    }
}

// Every entry of the cross-reference table points at its object's first
// byte, and startxref at the table.
TEST(SheetPdf, TheCrossReferenceTableHoldsEveryObjectsOffset) {
    const SheetLayout layout = readSheetLayout("a4-3x8-70x37");
    Document document;
    SheetPdfWriter writer(layout, into(document), 5);
    for (int i = 0; i < 30; ++i) writer.add(eanLabel(layout, kNumbers[i % std::size(kNumbers)]));
    writer.finish();
    const std::string& pdf = document.bytes;
    ASSERT_TRUE(pdf.starts_with("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.ends_with("%%EOF\n"));
    const std::size_t startxref = pdf.rfind("startxref\n");
    ASSERT_NE(startxref, std::string::npos);
    const std::size_t xref = std::stoull(pdf.substr(startxref + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    const std::size_t countAt = xref + 7;
    const int count = std::stoi(pdf.substr(countAt));
    std::size_t entry = pdf.find('\n', countAt) + 1;
    ASSERT_EQ(pdf.compare(entry, 20, "0000000000 65535 f \n"), 0);
    for (int object = 1; object < count; ++object) {
        entry += 20;
        ASSERT_EQ(pdf.compare(entry + 10, 10, " 00000 n \n"), 0) << object;
        const std::size_t offset = std::stoull(pdf.substr(entry, 10));
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0)
            << object;
    }
    EXPECT_NE(pdf.find("/Count 2 "), std::string::npos);
}

// The writer holds one page: what it hands on at a time is one page's
// worth, whatever the number of labels.
TEST(SheetPdf, MemoryHoldsOnePageWhateverTheNumberOfLabels) {
    const SheetLayout layout = readSheetLayout("a4-4x10-48.5x25.4");
    Document document;
    SheetPdfWriter writer(layout, into(document));
    const FittedLabel label = eanLabel(layout, kNumbers[0], {U"4,99 €"});
    std::size_t sheetChunks = 0;
    for (int i = 0; i < 40 * layout.labelsPerSheet(); ++i) {
        writer.add(label);
        if (i == layout.labelsPerSheet() - 1) sheetChunks = document.chunks.size();
    }
    writer.finish();
    EXPECT_EQ(writer.pagesWritten(), 40);
    // Header and first page by the end of the first sheet; one chunk a page
    // after it, then the page tree and the table.
    EXPECT_EQ(sheetChunks, 3u);
    EXPECT_EQ(document.chunks.size(), 2u + 40u + 1u);
    const std::size_t firstPage = document.chunks[2];
    for (std::size_t i = 2; i < 42; ++i) EXPECT_EQ(document.chunks[i] / 1000, firstPage / 1000) << i;
}

using SmallFileSystem = testsupport::PrivateMount;

QStringList entries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SheetPdf, WrittenThroughTheAtomicWriterTheFileAppearsWholeOrNotAtAll) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const SheetLayout layout = readSheetLayout("a4-3x8-70x37");
    {
        const AtomicDirectory out(dir.path());
        AtomicFileStream file(out.directory(), "labels.pdf");
        Document document;
        SheetPdfWriter writer(layout, [&](const char* data, std::size_t size) {
            file.append(data, size);
            document.bytes.append(data, size);
        });
        for (int i = 0; i < 30; ++i) writer.add(eanLabel(layout, kNumbers[i % std::size(kNumbers)]));
        writer.finish();
        // Nothing at the name before the commit.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("labels.pdf"))));
        file.commit();
        EXPECT_EQ(contents(dir.filePath(QStringLiteral("labels.pdf"))).toStdString(), document.bytes);
    }
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("labels.pdf")});

    // On a file system that fills up, the writer stops with the file's
    // name and the cause; the old file stays as it was, and no temporary
    // file is left.
    const QString full = dir.filePath(QStringLiteral("voll"));
    ASSERT_TRUE(QDir().mkpath(full));
    const SmallFileSystem small(full, 8);
    ASSERT_EQ(small.error(), "");
    {
        QFile old(full + QStringLiteral("/labels.pdf"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("alte Etiketten") == 14);
    }
    {
        const AtomicDirectory out(full);
        AtomicFileStream file(out.directory(), "labels.pdf");
        SheetPdfWriter writer(layout, [&](const char* data, std::size_t size) { file.append(data, size); });
        try {
            for (int i = 0; i < 2000; ++i) writer.add(eanLabel(layout, kNumbers[i % std::size(kNumbers)]));
            writer.finish();
            file.commit();
            ADD_FAILURE() << "the full file system took every page";
        } catch (const FileSystemError& e) {
            EXPECT_EQ(std::string(e.what()), "Datei labels.pdf kann nicht erstellt werden");
            EXPECT_EQ(e.cause(), ENOSPC);
        }
    }
    EXPECT_EQ(entries(full), QStringList{QStringLiteral("labels.pdf")});
    EXPECT_EQ(contents(full + QStringLiteral("/labels.pdf")), QByteArray("alte Etiketten"));
}

}  // namespace
