// Files that cannot be written, under real faults: a tmpfs that fills up,
// one mounted read-only, a folder the user may not write in, standard
// output on /dev/full. Each message names the cause in German; a cause
// that every later line would meet ends a batch at once, said once, with
// every file written so far complete and no temporary file left.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/system_errors.h"
#include "tests/cli/cli_process.h"
#include "tests/support/private_mount.h"

using namespace clitest;
using testsupport::PrivateMount;

namespace {

QStringList entries(const QString& directory) {
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every file below the directory, by its path relative to it.
QStringList filesBelow(const QString& directory) {
    QStringList files;
    for (const QString& entry : entries(directory)) {
        const QString path = directory + "/" + entry;
        if (QFileInfo(path).isDir()) {
            for (const QString& inner : filesBelow(path)) files << entry + "/" + inner;
        } else {
            files << entry;
        }
    }
    return files;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of standard error that are not warnings about the standard's
// minimums.
QStringList errorLines(const CliResult& run) {
    QStringList lines;
    for (const QByteArray& line : run.errorsBesidesWarnings().split('\n'))
        if (!line.isEmpty()) lines << QString::fromUtf8(line);
    return lines;
}

QByteArray numbers(int count) {
    QByteArray lines;
    for (int i = 1; i <= count; ++i) lines += QByteArray::number(i) + '\n';
    return lines;
}

// Bars alone in BMP: no application object, one page of tmpfs a file.
const QStringList kBars{"--symbology", "code128b", "--text-size", "0", "--formats", "bmp"};

// The file a batch line writes, with --name {n} or in its line's folder.
QString fileOfLine(long long line, bool named) {
    return named ? QStringLiteral("%1.bmp").arg(line) : QStringLiteral("%1/Bar.bmp").arg(line, 6, 10, QLatin1Char('0'));
}

// A user who may not write where root may: the run drops root's rights,
// from a copy of tarvel-cli that user may run.
CliSetup asOtherUser(const QString& directory) {
    CliSetup setup;
    if (::geteuid() != 0) return setup;
    setup.inChild = [] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    };
    setup.program = directory + "/tarvel-cli";
    if (!QFile::exists(setup.program)) {
        EXPECT_TRUE(QFile::copy(QStringLiteral(TARVEL_CLI_PATH), setup.program));
        EXPECT_EQ(::chmod(QFile::encodeName(setup.program).constData(), 0755), 0);
    }
    return setup;
}

}  // namespace

TEST(CliErrorCauses, EveryCauseIsWordedInGerman) {
    struct Case {
        int error;
        const char* cause;
        bool endsABatch;
    };
    const Case cases[] = {
        {EACCES, "keine Berechtigung", false},
        {EPERM, "keine Berechtigung", false},
        {EROFS, "Datenträger ist schreibgeschützt", true},
        {ENOSPC, "kein Platz auf dem Datenträger", true},
        {ENAMETOOLONG, "Name zu lang", false},
        {EDQUOT, "Speicherkontingent erschöpft", true},
        {EIO, "Ein-/Ausgabefehler des Datenträgers", true},
        {EEXIST, "es steht dort schon etwas anderes", false},
        {EFBIG, "Datei zu groß", false},
        // No German text of its own: named by its symbol, not by the
        // system's English sentence.
        {EXDEV, "Systemfehler EXDEV", false},
        {ENOTEMPTY, "Systemfehler ENOTEMPTY", false},
        {99999, "Systemfehler 99999", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const QString cause = QString::fromStdString(tarvel::cli::errorCause(c.error));
        EXPECT_EQ(cause, QString::fromUtf8(c.cause));
        EXPECT_FALSE(cause.contains(QString::fromLocal8Bit(std::strerror(c.error)), Qt::CaseInsensitive));
        EXPECT_EQ(tarvel::cli::failsEveryLaterWrite(c.error), c.endsABatch);
    }
}

// The message says what the file system said, after the file's name, for
// one symbol and for a batch line alike.
TEST(CliFileErrors, AFileThatCannotBeCreatedSaysWhy) {
    enum class Fault { Full, ReadOnly, NoPermission };
    struct Case {
        const char* what;
        Fault fault;
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {"one symbol, full",
         Fault::Full,
         {"--data", "17"},
         "Datei Bar.bmp kann nicht erstellt werden: kein Platz auf dem Datenträger"},
        {"a batch line, full",
         Fault::Full,
         {"--batch", "-", "--name", "{n}"},
         "Zeile 1: Datei 1.bmp kann nicht erstellt werden: kein Platz auf dem Datenträger"},
        {"one symbol, read-only",
         Fault::ReadOnly,
         {"--data", "17"},
         "Datei Bar.bmp kann nicht erstellt werden: Datenträger ist schreibgeschützt"},
        {"a batch line, read-only",
         Fault::ReadOnly,
         {"--batch", "-", "--name", "{data}"},
         "Zeile 1: Datei 17.bmp kann nicht erstellt werden: Datenträger ist schreibgeschützt"},
        {"a line's folder, read-only",
         Fault::ReadOnly,
         {"--batch", "-"},
         "Zeile 1: Verzeichnis out/000001 kann nicht angelegt werden (Datenträger ist schreibgeschützt)"},
        {"one symbol, no permission",
         Fault::NoPermission,
         {"--data", "17"},
         "Datei Bar.bmp kann nicht erstellt werden: keine Berechtigung"},
        {"a batch line, no permission",
         Fault::NoPermission,
         {"--batch", "-", "--name", "{data}"},
         "Zeile 1: Datei 17.bmp kann nicht erstellt werden: keine Berechtigung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
        const QString out = dir.path() + "/out";
        CliSetup setup;
        std::optional<PrivateMount> mount;
        if (c.fault == Fault::NoPermission) {
            ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), 0555), 0);
            setup = asOtherUser(dir.path());
        } else {
            mount.emplace(out, 1,
                          c.fault == Fault::Full ? PrivateMount::Access::Writable : PrivateMount::Access::ReadOnly);
            ASSERT_EQ(mount->error(), "");
        }
        // Full: its one page taken.
        const QString filler = out + "/Füller";
        if (c.fault == Fault::Full) {
            QFile f(filler);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(QByteArray(PrivateMount::kPage, 'f')), PrivateMount::kPage);
        }
        const CliResult run = runCli(kBars + c.arguments + QStringList{"--out", "out"}, dir.path(), "17\n", setup);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QByteArray());
        const QStringList errors = errorLines(run);
        ASSERT_FALSE(errors.isEmpty()) << run.err.toStdString();
        EXPECT_EQ(errors.first(), QString::fromUtf8(c.message)) << run.err.toStdString();
        EXPECT_EQ(entries(out), c.fault == Fault::Full ? QStringList{"Füller"} : QStringList())
            << "nothing written, no temporary file";
    }
}

// A tmpfs of 24 pages fills up after about as many files: the batch ends
// at the first line that finds no room, says so once and writes nothing
// more. The lines on standard output are exactly those whose files stand,
// each byte for byte what the same batch writes where there is room, and
// no temporary file is left, in a line's folder or beside the files.
TEST(CliBatchEnd, AFullFileSystemEndsTheBatchOnce) {
    constexpr int kLines = 3000;
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named ? "--name {n}" : "a folder per line");
        QTemporaryDir dir;
        const QStringList arguments =
            kBars + (named ? QStringList{"--name", "{n}"} : QStringList()) + QStringList{"--batch", "-", "--out"};
        const CliResult reference = runCli(arguments + QStringList{"reference"}, dir.path(), numbers(kLines));
        ASSERT_EQ(reference.exitCode, 0) << reference.err.toStdString();

        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
        const PrivateMount mount(dir.path() + "/out", 24);
        ASSERT_EQ(mount.error(), "");
        const CliResult run = runCli(arguments + QStringList{"out"}, dir.path(), numbers(kLines));
        EXPECT_EQ(run.exitCode, 1);

        const auto completed = completedLines(run.out);
        ASSERT_FALSE(completed.empty());
        ASSERT_LT(completed.size(), 100u);
        QStringList expected;
        for (const auto& [line, text] : completed) {
            EXPECT_EQ(text, QString::number(line));
            expected << fileOfLine(line, named);
        }
        expected.sort();
        EXPECT_EQ(filesBelow(dir.path() + "/out"), expected);
        for (const QString& file : expected)
            EXPECT_EQ(readFile(dir.path() + "/out/" + file), readFile(dir.path() + "/reference/" + file))
                << file.toStdString();

        const QStringList errors = errorLines(run);
        ASSERT_EQ(errors.size(), 3) << run.err.toStdString();
        const QRegularExpression lineFailed(
            "^Zeile (\\d+): Datei \\S+ kann nicht erstellt werden: kein Platz auf dem Datenträger$");
        const QRegularExpressionMatch failed = lineFailed.match(errors[0]);
        ASSERT_TRUE(failed.hasMatch()) << errors[0].toStdString();
        EXPECT_EQ(errors[1], QStringLiteral("Abgebrochen: kein Platz auf dem Datenträger (Zeile %1); %2 Zeilen "
                                            "geschrieben, alle geschriebenen Dateien sind vollständig")
                                 .arg(failed.captured(1))
                                 .arg(completed.size()));
        EXPECT_TRUE(errors[2].startsWith(QStringLiteral("%1 geschrieben, 0 abgelehnt, ").arg(completed.size())))
            << errors[2].toStdString();
    }
}

// A read-only output directory, and one the user may not write in: the
// first line names the cause and the batch ends there, instead of every
// one of 20,000 lines failing on its own.
TEST(CliBatchEnd, AnOutputDirectoryThatTakesNoFileEndsTheBatchAtTheFirstLine) {
    struct Case {
        const char* what;
        bool readOnly;
        QStringList arguments;
        const char* firstLine;
        const char* cause;
    };
    const Case cases[] = {
        {"read-only, --name",
         true,
         {"--name", "{data}"},
         "Zeile 1: Datei 1.bmp kann nicht erstellt werden: Datenträger ist schreibgeschützt",
         "Datenträger ist schreibgeschützt"},
        {"read-only, a folder per line",
         true,
         {},
         "Zeile 1: Verzeichnis out/000001 kann nicht angelegt werden (Datenträger ist schreibgeschützt)",
         "Datenträger ist schreibgeschützt"},
        {"no permission, --name",
         false,
         {"--name", "{n}"},
         "Zeile 1: Datei 1.bmp kann nicht erstellt werden: keine Berechtigung",
         "keine Berechtigung"},
        {"no permission, a folder per line",
         false,
         {},
         "Zeile 1: Verzeichnis out/000001 kann nicht angelegt werden (keine Berechtigung)",
         "keine Berechtigung"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
        CliSetup setup;
        std::optional<PrivateMount> mount;
        if (c.readOnly) {
            mount.emplace(dir.path() + "/out", 16, PrivateMount::Access::ReadOnly);
            ASSERT_EQ(mount->error(), "");
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(dir.path() + "/out").constData(), 0555), 0);
            setup = asOtherUser(dir.path());
        }
        const CliResult run = runCli(kBars + c.arguments + QStringList{"--batch", "-", "--out", "out"}, dir.path(),
                                     numbers(20000), setup);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QByteArray());
        const QStringList errors = errorLines(run);
        ASSERT_EQ(errors.size(), 3) << run.err.left(2000).toStdString();
        EXPECT_EQ(errors[0], QString::fromUtf8(c.firstLine));
        EXPECT_EQ(errors[1], QStringLiteral("Abgebrochen: %1 (Zeile 1); 0 Zeilen geschrieben, alle geschriebenen "
                                            "Dateien sind vollständig")
                                 .arg(QString::fromUtf8(c.cause)));
        EXPECT_TRUE(errors[2].startsWith("0 geschrieben, 0 abgelehnt, ")) << errors[2].toStdString();
        EXPECT_EQ(entries(dir.path() + "/out"), QStringList());
    }
}

// Results that /dev/full does not take end the batch at the first failed
// write, with the cause, not after every file of 30,000 lines is written;
// the files written so far are all there.
TEST(CliBatchEnd, AFullStandardOutputEndsTheBatchAtTheFirstFailedWrite) {
    constexpr int kLines = 30000;
    QTemporaryDir dir;
    CliSetup full;
    full.standardOutputFile = QStringLiteral("/dev/full");
    const CliResult run =
        runCli(kBars + QStringList{"--name", "{n}", "--batch", "-", "--out", "out"}, dir.path(), numbers(kLines), full);
    EXPECT_EQ(run.exitCode, 1);
    const QStringList errors = errorLines(run);
    ASSERT_EQ(errors.size(), 3) << run.err.left(2000).toStdString();
    EXPECT_EQ(errors[0], "Die Standardausgabe kann nicht geschrieben werden: kein Platz auf dem Datenträger");
    const QRegularExpression ended(
        "^Abgebrochen: kein Platz auf dem Datenträger \\(Standardausgabe\\); (\\d+) Zeilen "
        "geschrieben, alle geschriebenen Dateien sind vollständig$");
    const QRegularExpressionMatch match = ended.match(errors[1]);
    ASSERT_TRUE(match.hasMatch()) << errors[1].toStdString();
    const int written = match.captured(1).toInt();
    EXPECT_GT(written, 0);
    EXPECT_LT(written, kLines);
    EXPECT_TRUE(errors[2].startsWith(QStringLiteral("%1 geschrieben, 0 abgelehnt, ").arg(written)))
        << errors[2].toStdString();
    EXPECT_EQ(entries(dir.path() + "/out").size(), written);
}
