// Memory stays flat however many lines a batch has, with --name too: a
// name the line number sets apart is not kept at all, and one made from
// the data only as a fingerprint. The peak is read from the running
// tarvel-cli itself (VmHWM), once its last line is printed; the lines are
// made as they are fed, so the test holds none of them, and each line's
// file is removed from the tmpfs it is written to once its result is
// printed, so that the files take no room either.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "cli/batch/name_claims.h"
#include "cli/output_files.h"
#include "export/file_formats.h"
#include "tests/cli/cli_process.h"
#include "tests/support/private_mount.h"
#include "tests/support/process_facts.h"
#include "tests/support/sanitizer.h"

namespace {

// Under AddressSanitizer (the sanitizer build of the same tests) freed
// memory waits in a quarantine before it is used again, and every block
// has red zones: the child runs without the quarantine, and the figures
// get the room the red zones take. 144 bytes a line kept still exceeds it
// many times over.
using testsupport::kUnderAddressSanitizer;
constexpr long long kSanitizerRoom = kUnderAddressSanitizer ? 3 : 1;

// The peak resident memory, in kB, of a batch of `lines` Code 128 lines
// ("1", "2", ...) as BMPs into `out`, named by the template, while it
// still runs after printing its last line; -1 when the run went wrong.
long long peakKilobytes(const QString& nameTemplate, int lines, const QString& out) {
    QProcess process;
    if (kUnderAddressSanitizer) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           options + (options.isEmpty() ? "" : ":") +
                               "quarantine_size_mb=0:thread_local_quarantine_size_kb=0");
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(TARVEL_CLI_PATH), {"--symbology", "code128b", "--text-size", "0", "--formats", "bmp",
                                                    "--name", nameTemplate, "--batch", "-", "--out", out});
    if (!process.waitForStarted()) return -1;
    QByteArray tail;  // the last result, perhaps not yet whole
    const auto readResults = [&] {
        QList<QByteArray> results = (tail + process.readAllStandardOutput()).split('\n');
        tail = results.takeLast();
        for (const QByteArray& result : results) {
            const QString line = QString::fromLatin1(result.left(result.indexOf('\t')));
            QString name = nameTemplate;
            QFile::remove(out + "/" + name.replace("{n}", line).replace("{data}", line) + ".bmp");
            if (line.toInt() == lines) tail = "last";
        }
        process.readAllStandardError();
    };
    for (int line = 1; line <= lines;) {
        QByteArray piece;
        for (const int end = std::min(lines, line + 999); line <= end; ++line) piece += QByteArray::number(line) + '\n';
        process.write(piece);
        while (process.bytesToWrite() > 0 && process.state() == QProcess::Running) {
            process.waitForBytesWritten(1000);
            readResults();
        }
    }
    while (tail != "last" && process.state() == QProcess::Running) {
        process.waitForReadyRead(1000);
        readResults();
    }
    const long long peak = testsupport::peakKilobytes(static_cast<pid_t>(process.processId()));
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return -1;
    return peak;
}

}  // namespace

// 100,000 lines, against a run of 10,000: 160 bytes a line kept (each
// name as a string in a hash map) would be 14 MB more.
TEST(CliBatchMemory, ManyNamedLinesKeepMemoryFlat) {
    QTemporaryDir dir;
    const QString out = dir.path() + "/out";
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const testsupport::PrivateMount tmpfs(out, 1 << 18);
    ASSERT_EQ(tmpfs.error(), "");
    const long long base = peakKilobytes("{n}", 10000, out);
    ASSERT_GT(base, 0);
    const struct {
        const char* nameTemplate;
        long long allowedKilobytes;  // beyond the base
    } cases[] = {
        {"{n}", 3000},          // nothing kept
        {"Etikett-{n}", 3000},  // nothing kept
        {"{data}", 6000},       // 16 bytes a slot, 131,072 slots
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameTemplate);
        const long long peak = peakKilobytes(c.nameTemplate, 100000, out);
        ASSERT_GT(peak, 0);
        EXPECT_LT(peak - base, c.allowedKilobytes * kSanitizerRoom) << "base " << base << " kB, peak " << peak << " kB";
    }
}

// Where the template sets the lines apart, no two lines' names are the
// same, case-folded, in any format, whatever their data: data made to
// look like line numbers and endings cannot make another line's name.
// Where it does not, two lines that do clash are shown.
TEST(CliNameClaims, TemplatesThatSetLinesApartNeverGiveTwoLinesOneName) {
    const QStringList tricky{"1", "12", "0", "-90", "0-90", "-180", "x", "X", "1.bmp", "2-90", ".png", "_1"};
    const struct {
        const char* text;
        bool setsApart;
    } cases[] = {
        {"{n}", true},         {"{n}-{data}", true}, {"Etikett-{n}_{completed}", true},
        {"{n}.{data}", true},  {"{data}", false},    {"{n}{data}", false},
        {"{n}{n}", false},     {"{n}0", false},      {"x1{n}", false},
        {"{data}-{n}", false}, {"Etikett", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const std::optional<tarvel::cli::NameTemplate> t = tarvel::cli::NameTemplate::parse(c.text, &error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->setsLinesApart(), c.setsApart);
        if (!c.setsApart) continue;
        QSet<QString> names;
        qsizetype made = 0;
        for (long long line = 1; line <= 1200; ++line) {
            const std::string data = tricky[static_cast<qsizetype>(line) % tricky.size()].toStdString();
            for (const tarvel::FileFormat f : tarvel::kAllFileFormats) {
                names.insert(
                    (QString::fromStdString(t->stem(line, data, data)) + tarvel::fileEnding(f)).toCaseFolded());
                ++made;
            }
        }
        EXPECT_EQ(names.size(), made);
    }
}

// The fingerprints find every name claimed before, case-folded, with the
// line that has it, across the table's growth; a line's own second claim
// keeps the first line.
TEST(CliNameClaims, FingerprintsFindEveryEarlierName) {
    tarvel::cli::ClaimedNames claimed;
    constexpr int kNames = 50000;
    for (int i = 1; i <= kNames; ++i) {
        const std::string name = QStringLiteral("Name-%1.bmp").arg(i).toCaseFolded().toStdString();
        ASSERT_EQ(claimed.owner(name), 0) << i;
        claimed.claim(name, i);
    }
    claimed.claim("name-7.bmp", 99999);
    EXPECT_EQ(claimed.size(), static_cast<std::size_t>(kNames));
    for (const int i : {1, 7, 1023, 1024, 40000, kNames})
        EXPECT_EQ(claimed.owner(QStringLiteral("NAME-%1.BMP").arg(i).toCaseFolded().toStdString()), i);
    EXPECT_EQ(claimed.owner(QStringLiteral("name-%1.bmp").arg(kNames + 1).toStdString()), 0);
    EXPECT_EQ(claimed.owner("name-1.png"), 0);
}
