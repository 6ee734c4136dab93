// Files replaced whole or not at all, under real faults: a file system that
// is full, a file size limit that cuts a write short, a symbolic link planted
// at a file's name, names that would leave the directory.

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <string_view>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/errors.h"
#include "export/atomic_files.h"
#include "export/picture_export.h"
#include "tests/export/default_drawing.h"
#include "tests/export/flush_log.h"
#include "tests/export/temporary_cwd.h"
#include "tests/support/private_mount.h"

using namespace tarvel;
using testsupport::readFile;

namespace {

constexpr long kPage = 4096;

// What an older export left: other bytes, within one page of tmpfs, so
// that replacing one frees no more room than its new version takes.
QByteArray oldBytes(const QString& name) {
    return ("alte Datei " + name.toUtf8() + " ").repeated(100);
}

QStringList entries(const QString& path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A tmpfs of a few pages mounted over a directory, in a mount namespace of
// this thread only, so that nothing outside the test ever sees it. Needs
// CAP_SYS_ADMIN; error() says why it could not be made.
using SmallFileSystem = testsupport::PrivateMount;

// Fills the file system until no byte is left, then frees `pages` pages.
void leaveRoom(const QString& directory, long pages) {
    const QString filler = directory + "/Füller";
    QFile f(filler);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray page(kPage, 'f');
    while (f.write(page) == page.size() && f.flush()) {
    }
    f.close();
    const qint64 full = QFileInfo(filler).size() / kPage * kPage;
    ASSERT_TRUE(QFile::resize(filler, full - pages * kPage));
    struct statvfs fs;
    ASSERT_EQ(::statvfs(QFile::encodeName(directory).constData(), &fs), 0);
    ASSERT_EQ(static_cast<long>(fs.f_bavail * fs.f_frsize / kPage), pages);
}

// A file size limit for this process: a write past it is cut short, the
// next one fails with EFBIG (and SIGXFSZ, ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

class ExportFault : public ::testing::Test {
protected:
    void SetUp() override {
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        ASSERT_TRUE(base.isValid());
        ASSERT_TRUE(QDir(base.path()).mkdir("Ziel"));
        directory = base.path() + "/Ziel";
    }
    void TearDown() override { QDir::setCurrent(previousCwd); }

    // Old files as an earlier export left them, in the directory as it is
    // now (after any mount over it).
    void plantOldFiles() {
        for (const char* name : {"Bar.bmp", "Bar.jpeg"}) {
            writeFile(directory + "/" + name, oldBytes(name));
            old[name] = oldBytes(name);
        }
    }

    // Every old file is still whole and nothing but them and `others` is
    // in the directory: no temporary file is left.
    void expectOnlyOldFiles(const QStringList& others) {
        QStringList expected = others;
        for (const auto& [name, bytes] : old) {
            expected << name;
            EXPECT_EQ(readFile(directory + "/" + name), bytes) << name.toStdString();
        }
        expected.sort();
        EXPECT_EQ(entries(directory), expected);
    }

    // The window's export into the directory fails naming `failing`; every
    // old file is still whole, nothing else is there, the clipboard is as it was.
    void expectFailedExportKeepsEverything(const QString& failing, const QStringList& others = {}) {
        expectExportFailsWith("Datei " + failing.toStdString() + " kann nicht erstellt werden");
        expectOnlyOldFiles(others);
    }

    // The window's export into the directory fails with `message` and
    // leaves the clipboard as it was.
    void expectExportFailsWith(const std::string& message) {
        ASSERT_TRUE(QDir::setCurrent(directory));
        try {
            exportPicture(picture, reference);
            ADD_FAILURE() << "export went through";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
        EXPECT_TRUE(clip && clip->text() == QStringLiteral("vorher") && !clip->hasImage());
    }

    QString previousCwd = QDir::currentPath();
    QTemporaryDir base;
    QString directory;
    std::map<QString, QByteArray> old;
    QImage picture = testsupport::defaultDrawing();
    MetafileReference reference = metafileReferenceAt96Dpi(1920, 1080);
};

}  // namespace

// The default drawing's files take one page each on tmpfs, the JPEG two.
TEST_F(ExportFault, FullFileSystemKeepsTheOldFiles) {
    const auto files = exportFiles(picture, reference);
    ASSERT_EQ(files[3].name, "Bar.jpeg");
    ASSERT_GT(files[3].bytes.size(), kPage);
    for (std::size_t i = 0; i < 3; ++i) ASSERT_LE(files[i].bytes.size(), kPage);
    struct Case { long pagesLeft; const char* failing; };
    for (const Case& c : {Case{0, "Bar.bmp"}, Case{3, "Bar.jpeg"}}) {
        SCOPED_TRACE(c.failing);
        const SmallFileSystem fs(directory, 64);
        if (!fs.error().empty()) GTEST_SKIP() << fs.error();
        old.clear();
        plantOldFiles();
        leaveRoom(directory, c.pagesLeft);
        expectFailedExportKeepsEverything(c.failing, {"Füller"});
        ASSERT_TRUE(QDir::setCurrent(base.path()));
    }
}

TEST_F(ExportFault, WriteCutShortByTheFileSizeLimitKeepsTheOldFiles) {
    const auto files = exportFiles(picture, reference);
    ASSERT_EQ(files[3].name, "Bar.jpeg");
    // Every file before the JPEG fits below the limit; the JPEG's write is
    // cut short after `limit` bytes and the next write fails.
    const qsizetype limit = files[3].bytes.size() - 1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i != 3) {
            ASSERT_LT(files[i].bytes.size(), limit) << files[i].name.toStdString();
        }
    }
    plantOldFiles();
    {
        const FileSizeLimit cut(static_cast<rlim_t>(limit));
        expectFailedExportKeepsEverything("Bar.jpeg");
    }
    {
        const FileSizeLimit cut(100);
        expectFailedExportKeepsEverything("Bar.bmp");
    }
}

// A link planted at "Bar.bmp" is replaced as a directory entry; whatever it
// points at, existing or not, is left alone.
TEST_F(ExportFault, PlantedLinkIsReplacedNotFollowed) {
    ASSERT_TRUE(QDir(base.path()).mkdir("anderswo"));
    const QString target = base.path() + "/anderswo/wichtig";
    writeFile(target, "wichtige Daten");
    const auto files = exportFiles(picture, reference);
    for (const QString& pointsAt : {target, base.path() + "/anderswo/neu"}) {
        SCOPED_TRACE(pointsAt.toStdString());
        const QString link = directory + "/Bar.bmp";
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(pointsAt, link));
        writeFilesAtomically(directory, files);
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(link).isFile());
        EXPECT_EQ(readFile(link), files[0].bytes);
        EXPECT_EQ(readFile(target), "wichtige Daten");
        EXPECT_EQ(entries(base.path() + "/anderswo"), QStringList{"wichtig"});
    }
}

TEST_F(ExportFault, NamesThatWouldLeaveTheDirectoryAreRefused) {
    for (const QString& name : {QString("../Bar.bmp"), QString("a/Bar.bmp"), QString(""), QString("."),
                                QString("..")}) {
        SCOPED_TRACE(name.toStdString());
        try {
            writeFilesAtomically(directory, {{QStringLiteral("Bar.bmp"), "gut"}, {name, "böse"}});
            ADD_FAILURE() << "written";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "Datei " + name.toStdString() + " kann nicht erstellt werden");
        }
        EXPECT_TRUE(entries(directory).isEmpty());
        EXPECT_EQ(entries(base.path()), QStringList{"Ziel"});
    }
}

TEST_F(ExportFault, MissingDirectoryIsReportedForTheFirstFile) {
    try {
        writeFilesAtomically(base.path() + "/fehlt", {{QStringLiteral("Bar.png"), "x"}});
        ADD_FAILURE() << "written";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Datei Bar.png kann nicht erstellt werden");
    }
    try {
        flushFileSystem(base.path() + "/fehlt");
        ADD_FAILURE() << "flushed";
    } catch (const ConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "Verzeichnis " + (base.path() + "/fehlt").toStdString() +
                                             " kann nicht auf den Datenträger geschrieben werden");
    }
}

// New files get 0666 less the umask, like any file the user makes, also
// where an older file had other rights; a batch flushes once at its end.
TEST_F(ExportFault, NewFilesFollowTheUmaskAndABatchFlushesOnce) {
    writeFile(directory + "/Bar.bmp", "alt");
    ASSERT_TRUE(QFile::setPermissions(directory + "/Bar.bmp", QFile::ReadOwner));
    for (mode_t mask : {mode_t(022), mode_t(077), mode_t(0)}) {
        const mode_t previous = ::umask(mask);
        writeFilesAtomically(directory, {{QStringLiteral("Bar.bmp"), "neu"}}, Flush::ByCaller);
        ::umask(previous);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(directory + "/Bar.bmp").constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
        EXPECT_EQ(readFile(directory + "/Bar.bmp"), "neu");
    }
    flushFileSystem(directory);
    EXPECT_EQ(entries(directory), QStringList{"Bar.bmp"});
}

// A batch's writes (no flush per call, files without a name until they are
// complete) keep the same rules: a planted link is replaced, not followed;
// a write cut short or a full file system leaves the old files whole and
// no file behind; a link standing at a subdirectory's name is not entered.
TEST_F(ExportFault, BatchWritesKeepTheSameRules) {
    ASSERT_TRUE(QDir(base.path()).mkdir("anderswo"));
    const QString target = base.path() + "/anderswo/wichtig";
    writeFile(target, "wichtige Daten");
    const AtomicDirectory out(directory);
    ASSERT_TRUE(out.isOpen());
    const std::vector<ExportFile> files = {{QStringLiteral("Bar.bmp"), "neu bmp"}, {QStringLiteral("Neu.png"), "neu png"}};

    for (const QString& pointsAt : {target, base.path() + "/anderswo/neu"}) {
        SCOPED_TRACE(pointsAt.toStdString());
        QFile::remove(directory + "/Bar.bmp");
        QFile::remove(directory + "/Neu.png");
        ASSERT_TRUE(QFile::link(pointsAt, directory + "/Bar.bmp"));
        out.write(files, Flush::ByCaller);
        EXPECT_FALSE(QFileInfo(directory + "/Bar.bmp").isSymLink());
        EXPECT_EQ(readFile(directory + "/Bar.bmp"), "neu bmp");
        EXPECT_EQ(readFile(directory + "/Neu.png"), "neu png");
        EXPECT_EQ(readFile(target), "wichtige Daten");
        EXPECT_EQ(entries(base.path() + "/anderswo"), QStringList{"wichtig"});
        EXPECT_EQ(entries(directory), (QStringList{"Bar.bmp", "Neu.png"}));
    }

    const auto expectOldFilesKept = [&](const AtomicDirectory& into, const QString& failing,
                                        const QStringList& others) {
        try {
            into.write({{QStringLiteral("Bar.bmp"), QByteArray(3 * kPage, 'b')},
                       {QStringLiteral("Bar.jpeg"), QByteArray(4 * kPage, 'j')}},
                      Flush::ByCaller);
            ADD_FAILURE() << "written";
        } catch (const ConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "Datei " + failing.toStdString() + " kann nicht erstellt werden");
        }
        expectOnlyOldFiles(others);
    };
    QFile::remove(directory + "/Bar.bmp");
    QFile::remove(directory + "/Neu.png");
    plantOldFiles();
    {
        const FileSizeLimit cut(3 * kPage - 1);
        expectOldFilesKept(out, "Bar.bmp", {});
    }
    {
        const FileSizeLimit cut(3 * kPage);
        out.write({{QStringLiteral("Bar.bmp"), QByteArray(3 * kPage, 'b')}}, Flush::ByCaller);
        EXPECT_EQ(readFile(directory + "/Bar.bmp"), QByteArray(3 * kPage, 'b'));
        old["Bar.bmp"] = QByteArray(3 * kPage, 'b');
        expectOldFilesKept(out, "Bar.jpeg", {});
    }

    // A link to a directory outside, standing where a line's directory goes.
    ASSERT_TRUE(QFile::link(base.path() + "/anderswo", directory + "/000001"));
    const AtomicDirectory line = out.subdirectory(QStringLiteral("000001"));
    EXPECT_FALSE(line.isOpen());
    EXPECT_EQ(line.path(), directory + "/000001");
    const AtomicDirectory fresh = out.subdirectory(QStringLiteral("000002"));
    ASSERT_TRUE(fresh.isOpen());
    fresh.write({{QStringLiteral("Bar.bmp"), "zeile 2"}}, Flush::ByCaller);
    EXPECT_EQ(readFile(directory + "/000002/Bar.bmp"), "zeile 2");
    EXPECT_FALSE(out.subdirectory(QStringLiteral("../anderswo")).isOpen());
    EXPECT_EQ(entries(base.path() + "/anderswo"), QStringList{"wichtig"});
    out.flush();

    const SmallFileSystem fs(directory, 64);
    if (!fs.error().empty()) GTEST_SKIP() << fs.error();
    old.clear();
    plantOldFiles();
    leaveRoom(directory, 4);
    // Opened anew: the one opened above is the directory under the mount.
    expectOldFilesKept(AtomicDirectory(directory), "Bar.jpeg", {"Füller"});
}

namespace {

// The files without a name this process holds open in the directory: the
// kernel shows each as "<directory>/#<inode> (deleted)".
int unnamedFilesOpenIn(const QString& directory) {
    const std::string prefix = QFile::encodeName(QFileInfo(directory).canonicalFilePath()).toStdString() + "/#";
    int open = 0;
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const std::string link = "/proc/self/fd/" + fd.toStdString();
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        if (length > 0 && std::string_view(target, static_cast<std::size_t>(length)).starts_with(prefix)) ++open;
    }
    return open;
}

// Waits until the stock holds `count` files; false when it never does.
bool stockHolds(const QString& directory, int count) {
    for (int look = 0; look < 1000; ++look) {
        if (unnamedFilesOpenIn(directory) == count) return true;
        QThread::msleep(10);
    }
    return false;
}

}  // namespace

// Writes that take their files from a stock opened ahead keep the same
// rules: a planted link is replaced, not followed; a write cut short keeps
// the old file and names the one that failed; a stock of another directory
// leaves the files where the write was asked for; and files the stock never
// handed out leave nothing behind, nor do those of a stock in a directory
// where none can be made (read-only), whose write then names the cause.
TEST_F(ExportFault, WritesFromAStockOfUnnamedFilesKeepTheSameRules) {
    ASSERT_TRUE(QDir(base.path()).mkdir("anderswo"));
    const QString target = base.path() + "/anderswo/wichtig";
    writeFile(target, "wichtige Daten");
    const AtomicDirectory out(directory);
    ASSERT_TRUE(out.isOpen());
    const QString link = directory + "/Bar.bmp";
    {
        UnnamedFileStock stock(out.directory());
        ASSERT_TRUE(stockHolds(directory, 64));
        out.directory().write(outputFiles({{QStringLiteral("Neu.png"), "neu png"}}), Flush::ByCaller, &stock);
        EXPECT_EQ(unnamedFilesOpenIn(directory), 63) << "the write did not take its file from the stock";
        EXPECT_EQ(readFile(directory + "/Neu.png"), "neu png");
        ASSERT_TRUE(QFile::remove(directory + "/Neu.png"));
        // More files than the stock holds at once, so that it refills.
        for (int round = 0; round < 100; ++round) {
            QFile::remove(link);
            ASSERT_TRUE(QFile::link(round % 2 ? target : base.path() + "/anderswo/neu", link));
            const QByteArray bytes = "neu " + QByteArray::number(round);
            out.directory().write(outputFiles({{QStringLiteral("Bar.bmp"), bytes}}), Flush::ByCaller, &stock);
            ASSERT_FALSE(QFileInfo(link).isSymLink()) << round;
            ASSERT_EQ(readFile(link), bytes) << round;
        }
        EXPECT_EQ(readFile(target), "wichtige Daten");
        EXPECT_EQ(entries(base.path() + "/anderswo"), QStringList{"wichtig"});

        old["Bar.bmp"] = readFile(link);
        {
            const FileSizeLimit cut(3 * kPage - 1);
            try {
                out.directory().write(outputFiles({{QStringLiteral("Bar.bmp"), QByteArray(3 * kPage, 'b')}}),
                                      Flush::ByCaller, &stock);
                ADD_FAILURE() << "written";
            } catch (const FileSystemError& e) {
                EXPECT_EQ(std::string(e.what()), "Datei Bar.bmp kann nicht erstellt werden");
                EXPECT_EQ(e.cause(), EFBIG);
            }
        }
        expectOnlyOldFiles({});

        ASSERT_TRUE(QDir(base.path()).mkdir("Zweites"));
        const AtomicDirectory second(base.path() + "/Zweites");
        second.directory().write(outputFiles({{QStringLiteral("Neu.png"), "zweites"}}), Flush::ByCaller, &stock);
        EXPECT_EQ(readFile(base.path() + "/Zweites/Neu.png"), "zweites");
        expectOnlyOldFiles({});
    }
    EXPECT_EQ(unnamedFilesOpenIn(directory), 0);
    expectOnlyOldFiles({});

    const SmallFileSystem fs(directory, 64, SmallFileSystem::Access::ReadOnly);
    if (!fs.error().empty()) GTEST_SKIP() << fs.error();
    const AtomicDirectory readOnly(directory);
    ASSERT_TRUE(readOnly.isOpen());
    UnnamedFileStock stock(readOnly.directory());
    try {
        readOnly.directory().write(outputFiles({{QStringLiteral("Bar.bmp"), "neu"}}), Flush::ByCaller, &stock);
        ADD_FAILURE() << "written";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(std::string(e.what()), "Datei Bar.bmp kann nicht erstellt werden");
        EXPECT_EQ(e.cause(), EROFS);
    }
    EXPECT_TRUE(entries(directory).isEmpty());
}

namespace {

std::string cannotFlush(const QString& directory) {
    return "Verzeichnis " + directory.toStdString() + " kann nicht auf den Datenträger geschrieben werden";
}

QStringList exportNames(const std::vector<ExportFile>& files) {
    QStringList names;
    for (const ExportFile& file : files) names << file.name;
    return names;
}

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

}  // namespace

// A disk that fails to take the data fails the window's export with the
// folder's name (as the window shows it, absolute). Before any rename no
// name has moved: every old file is whole and no temporary file is left.
// After the renames only the directory's own flush is left to fail: the new
// files stand, but the export still says that they may not last.
TEST_F(ExportFault, FlushFailureFailsTheExportNamingTheFolder) {
    const auto files = exportFiles(picture, reference);
    struct Case { DiskFlush what; int nth; bool renamed; };
    for (const Case& c : {Case{DiskFlush::FileData, 0, false}, Case{DiskFlush::FileData, 3, false},
                          Case{DiskFlush::Directory, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "flush " << static_cast<int>(c.what) << " #" << c.nth);
        QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
        for (const QString& name : entries(directory)) ASSERT_TRUE(QFile::remove(directory + "/" + name));
        old.clear();
        plantOldFiles();
        testsupport::FlushLog log(directory, {});
        log.fail(c.what, c.nth);
        expectExportFailsWith(cannotFlush(QFileInfo(directory).canonicalFilePath()));
        if (!c.renamed) {
            expectOnlyOldFiles({});
        } else {
            EXPECT_EQ(entries(directory), (QStringList{"Bar-180.bmp", "Bar-90.bmp", "Bar.bmp", "Bar.emf", "Bar.jpeg"}));
            for (const ExportFile& file : files) EXPECT_EQ(readFile(directory + "/" + file.name), file.bytes);
        }
    }
}

// The export flushes its own files and nothing else of the file system:
// each file's data reaches the disk while its name still holds the old
// version, and the directory is flushed once every name points at its new
// file.
TEST_F(ExportFault, ExportFlushesEachFileBeforeItsNameAndTheDirectoryAfter) {
    const auto files = exportFiles(picture, reference);
    const QStringList names = exportNames(files);
    for (const QString& name : names) {
        writeFile(directory + "/" + name, oldBytes(name));
        old[name] = oldBytes(name);
    }
    std::vector<testsupport::FlushLog::Call> calls;
    {
        testsupport::FlushLog log(directory, names);
        ASSERT_TRUE(QDir::setCurrent(directory));
        exportPicture(picture, reference);
        calls = log.calls();
    }
    const std::map<QString, QByteArray> oldAtNames(old.begin(), old.end());
    std::map<QString, QByteArray> newAtNames;
    for (const ExportFile& file : files) {
        newAtNames[file.name] = file.bytes;
        EXPECT_EQ(readFile(directory + "/" + file.name), file.bytes) << file.name.toStdString();
    }

    for (const ExportFile& file : files) {
        SCOPED_TRACE(file.name.toStdString());
        const struct stat st = statOf(directory + "/" + file.name);
        const auto flushed = std::find_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.what == DiskFlush::FileData && call.device == st.st_dev && call.inode == st.st_ino;
        });
        ASSERT_NE(flushed, calls.end()) << "the file's data was never flushed";
        EXPECT_EQ(flushed->atNames, oldAtNames) << "a name pointed at its new file before its data was flushed";
    }
    const struct stat dir = statOf(directory);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().what, DiskFlush::Directory);
    EXPECT_EQ(calls.back().inode, dir.st_ino);
    EXPECT_EQ(calls.back().atNames, newAtNames) << "the directory was flushed before every rename";
    for (const auto& call : calls)
        EXPECT_NE(call.what, DiskFlush::FileSystem) << "the export waits for the whole file system";
}

// A batch flushes ahead while it writes and once at its end. A flush that
// fails on the way is the batch's failure even when the last one goes
// through (the kernel tells of a lost write once per open directory, so the
// flush ahead may be the only one to hear of it), and the end's flush
// really reaches the disk: the file system and the directory's entries.
TEST_F(ExportFault, BatchFlushReportsEveryFailureSinceTheStart) {
    struct Case { const char* what; DiskFlush failing; int nth; };
    const Case cases[] = {
        {"nothing fails", DiskFlush::FileData, -1},
        {"first flush ahead", DiskFlush::FileSystem, 0},
        {"second flush ahead", DiskFlush::FileSystem, 1},
        {"the end's flush", DiskFlush::FileSystem, 2},
        {"the end's flush of the directory", DiskFlush::Directory, 0},
    };
    const struct stat dir = statOf(directory);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AtomicDirectory out(directory);
        testsupport::FlushLog log(directory, {});
        log.fail(c.failing, c.nth);
        out.write({{QStringLiteral("Eins.bmp"), "eins"}}, Flush::ByCaller);
        out.flushAhead();
        out.write({{QStringLiteral("Zwei.bmp"), "zwei"}}, Flush::ByCaller);
        out.flushAhead();
        log.clear();
        if (c.nth < 0) {
            out.flush();
            const auto calls = log.calls();
            const auto made = [&](DiskFlush what, bool sameInode) {
                return std::any_of(calls.begin(), calls.end(), [&](const auto& call) {
                    return call.what == what && call.device == dir.st_dev && (!sameInode || call.inode == dir.st_ino);
                });
            };
            EXPECT_TRUE(made(DiskFlush::FileSystem, false)) << "the file system was not flushed";
            EXPECT_TRUE(made(DiskFlush::Directory, true)) << "the directory was not flushed";
            continue;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                out.flush();
                ADD_FAILURE() << "flushed, attempt " << attempt;
            } catch (const ConvertError& e) {
                EXPECT_EQ(std::string(e.what()), cannotFlush(directory));
            }
        }
        EXPECT_EQ(readFile(directory + "/Zwei.bmp"), "zwei");
    }
}
