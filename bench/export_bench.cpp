// The export of the five files, measured where it lands: a tmpfs directory
// (no disk under it, so only our own work counts), and an ext4 directory,
// once over the files of the previous export and once into an empty
// directory. libzint writing one BMP of the same data into the same
// directory is the peer; libjpeg compressing a ready RGB buffer of the
// picture's size is the floor of the JPEG alone. The window runs all of it
// on a thread of its own; what its own thread spends, starting the export,
// is a row of its own.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include <zint.h>

#include "bench/benchmarks.h"
#include "app/background_export.h"
#include "bench/figures.h"
#include "export/emf.h"
#include "export/picture_export.h"
#include "tests/export/libjpeg_reference.h"

namespace bench {

namespace {

constexpr long kTmpfsMagic = 0x01021994;
constexpr long kExt4Magic = 0xEF53;  // ext2, ext3 and ext4 share it

const char* const kExportNames[] = {"Bar.bmp", "Bar-90.bmp", "Bar-180.bmp", "Bar.jpeg", "Bar.emf"};
const char* const kPeerFile = "x.bmp";

// A fresh directory, removed with everything in it at the end.
class ScratchDirectory {
public:
    explicit ScratchDirectory(const std::string& parent) {
        std::string templ = parent + "/tarvel-bench-XXXXXX";
        if (!mkdtemp(templ.data())) {
            std::perror(("mkdtemp in " + parent).c_str());
            std::exit(1);
        }
        path_ = templ;
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    std::string file(const char* name) const { return path_ + "/" + name; }

    long fileSystemType() const {
        struct statfs fs {};
        return statfs(path_.c_str(), &fs) == 0 ? static_cast<long>(fs.f_type) : 0;
    }

    void removeAll() const {
        for (const char* name : kExportNames) unlink(file(name).c_str());
        unlink(file(kPeerFile).c_str());
    }

private:
    std::string path_;
};

const QImage& defaultPicture() {
    static const QImage picture = [] {
        tarvel::DrawRequest r;
        r.data = U"400638133368";
        return redraw(r, 96);
    }();
    return picture;
}

// The export as the window runs it, without the clipboard; without the
// flushes, it is the part that does not wait for the disk.
void exportInto(const std::string& directory, tarvel::Flush flush = tarvel::Flush::PerCall) {
    const auto files = tarvel::exportFiles(defaultPicture(), tarvel::metafileReferenceAt96Dpi(1920, 1080));
    tarvel::writeFilesAtomically(QString::fromStdString(directory), files, flush);
}

// libzint drawing the same data with its text and writing one BMP.
void zintBmpInto(const std::string& path) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = BARCODE_CODE39;
    z->height = 25;
    z->scale = 1;
    z->show_hrt = 1;
    std::snprintf(z->outfile, sizeof z->outfile, "%s", path.c_str());
    static const char data[] = "400638133368";
    const int rc = ZBarcode_Encode_and_Print(z, reinterpret_cast<const unsigned char*>(data), sizeof data - 1, 0);
    if (rc >= ZINT_ERROR) {
        std::fprintf(stderr, "libzint: %s\n", z->errtxt);
        std::exit(1);
    }
    ZBarcode_Delete(z);
}

std::string fileSystemName(long type) {
    if (type == kTmpfsMagic) return "tmpfs";
    if (type == kExt4Magic) return "ext4";
    char buf[32];
    std::snprintf(buf, sizeof buf, "fs 0x%lx", type);
    return buf;
}

void exportToTmpfs(benchmark::State& state) {
    const ScratchDirectory dir("/dev/shm");
    const std::string where = fileSystemName(dir.fileSystemType());
    measurePair(state, {"Export, fünf Dateien, " + where, ReferenceKind::Peer, 5.0, ""},
                {"five files", [&] { exportInto(dir.path()); }, {}},
                {"libzint one BMP", [&] { zintBmpInto(dir.file(kPeerFile)); }, {}});
}

void jpegAgainstFloor(benchmark::State& state) {
    const QImage rgb = defaultPicture().convertToFormat(QImage::Format_RGB888);
    const ScratchDirectory dir("/dev/shm");
    measurePair(state, {"libjpeg allein gegen libzint (tmpfs)", ReferenceKind::Peer, 0,
                        "libjpeg compressing a ready RGB buffer of the picture, quality 90, in memory"},
                {"libjpeg, ready RGB buffer", [&] { benchmark::DoNotOptimize(testsupport::libjpegOfRgb888(rgb)); }, {}},
                {"libzint one BMP", [&] { zintBmpInto(dir.file(kPeerFile)); }, {}});
}

std::string ext4Parent() {
    const char* env = std::getenv("TARVEL_BENCH_DISK_DIR");
    return env && *env ? env : "/var/tmp";
}

// Something of ours against libzint rewriting its one BMP, in an ext4
// directory that already holds the previous export and libzint's file.
void againstZintOverExisting(benchmark::State& state, const std::string& label, double target, const char* note,
                             const char* ours, const std::function<void(const std::string&)>& run) {
    const ScratchDirectory dir(ext4Parent());
    exportInto(dir.path());
    zintBmpInto(dir.file(kPeerFile));
    measurePair(state, {label + fileSystemName(dir.fileSystemType()), ReferenceKind::Peer, target, note},
                {ours, [&] { run(dir.path()); }, {}},
                {"libzint one BMP over an existing one", [&] { zintBmpInto(dir.file(kPeerFile)); }, {}});
}

void exportOverExisting(benchmark::State& state) {
    againstZintOverExisting(state, "Export über vorhandene Dateien, ", 3.0, "", "five files",
                            [](const std::string& dir) { exportInto(dir); });
}

// The two parts of the figure above: the export without its flushes, and
// its flushes alone (each file's data, then the directory's) with nothing
// left to write.
void exportOverExistingNoFlush(benchmark::State& state) {
    againstZintOverExisting(state, "  davon ohne die Flushes, ", 0,
                            "the files written and renamed over the old ones, nothing flushed", "five files, no flush",
                            [](const std::string& dir) { exportInto(dir, tarvel::Flush::ByCaller); });
}

void flushExportedFiles(const std::string& dir) {
    for (const char* name : kExportNames) {
        const int fd = open((dir + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fdatasync(fd) != 0) {
            std::perror(name);
            std::exit(1);
        }
        close(fd);
    }
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || fsync(fd) != 0) {
        std::perror(dir.c_str());
        std::exit(1);
    }
    close(fd);
}

void flushesAlone(benchmark::State& state) {
    againstZintOverExisting(state, "  davon die Flushes allein, ", 0,
                            "fdatasync of the five files and fsync of the directory with nothing new to write",
                            "5 x fdatasync + fsync(dir)", flushExportedFiles);
}

// What the window's thread spends on an export over the existing files: it
// hands the picture to the export's thread, which does everything above.
// Each round waits, untimed, for the previous export to end, so that the
// peer's file is not written alongside it.
void windowThreadAlone(benchmark::State& state) {
    const ScratchDirectory dir(ext4Parent());
    exportInto(dir.path());
    zintBmpInto(dir.file(kPeerFile));
    tarvel::BackgroundExport exporter;
    const auto reference = tarvel::metafileReferenceAt96Dpi(1920, 1080);
    const QString directory = QString::fromStdString(dir.path());
    const auto waitForExport = [&] {
        exporter.wait();
        QCoreApplication::processEvents();  // the watcher's news of the ends
    };
    measurePair(state,
                {"  davon im Fenster-Thread, " + fileSystemName(dir.fileSystemType()), ReferenceKind::Peer, 0,
                 "the window's thread handing the picture to the export's thread; writing and flushing run there"},
                {"start of the export", [&] { exporter.start(defaultPicture(), reference, directory); },
                 waitForExport},
                {"libzint one BMP over an existing one", [&] { zintBmpInto(dir.file(kPeerFile)); }, waitForExport});
    waitForExport();
}

void exportIntoEmpty(benchmark::State& state) {
    const ScratchDirectory dir(ext4Parent());
    const std::string where = fileSystemName(dir.fileSystemType());
    measurePair(state, {"Export in ein leeres Verzeichnis, " + where, ReferenceKind::Peer, 0, ""},
                {"five files", [&] { exportInto(dir.path()); }, [&] { dir.removeAll(); }},
                {"libzint one BMP", [&] { zintBmpInto(dir.file(kPeerFile)); }, [&] { dir.removeAll(); }});
}

}  // namespace

void registerExportBenchmarks(bool smoke) {
    benchmark::RegisterBenchmark("export/tmpfs", exportToTmpfs);
    benchmark::RegisterBenchmark("export/jpeg floor", jpegAgainstFloor);
    // A flush takes milliseconds: give the disk figures enough rounds.
    auto* over = benchmark::RegisterBenchmark("export/ext4 over existing", exportOverExisting);
    auto* noFlush = benchmark::RegisterBenchmark("export/ext4 over existing, no flush", exportOverExistingNoFlush);
    auto* flushes = benchmark::RegisterBenchmark("export/ext4 flushes alone", flushesAlone);
    auto* windowThread = benchmark::RegisterBenchmark("export/ext4 window thread alone", windowThreadAlone);
    auto* empty = benchmark::RegisterBenchmark("export/ext4 empty directory", exportIntoEmpty);
    if (!smoke) {
        over->MinTime(2.0);
        noFlush->MinTime(2.0);
        flushes->MinTime(2.0);
        windowThread->MinTime(2.0);
        empty->MinTime(2.0);
    }
}

}  // namespace bench
