// A batch's flushes on the way (FlushAhead): one each time another
// thousand files, or another 32 MiB, stand since the last, made on a
// thread of its own; a flush that fails on the way fails the flush at the
// end.

#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/batch/flush_ahead.h"
#include "export/atomic_files.h"
#include "tests/export/flush_log.h"

using namespace tarvel;
using tarvel::cli::FlushAhead;

namespace {

long fileSystemFlushes(const testsupport::FlushLog& log) {
    const auto calls = log.calls();
    return std::count_if(calls.begin(), calls.end(),
                         [](const auto& call) { return call.what == DiskFlush::FileSystem; });
}

// Waits until the log holds `count` flushes of the file system; false when
// it never does.
bool flushesReach(const testsupport::FlushLog& log, long count) {
    for (int look = 0; look < 1000; ++look) {
        if (fileSystemFlushes(log) >= count) return true;
        QThread::msleep(10);
    }
    return false;
}

}  // namespace

TEST(BatchFlushAhead, FlushesOnceForEachThousandFilesOrEach32MiB) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const OutputDirectory out(dir.path().toStdString());
    testsupport::FlushLog log(dir.path(), {});
    FlushAhead ahead(out);
    // Short of a thousand: no flush yet.
    ahead.written(FlushAhead::kFiles - 1, 1000);
    ahead.written(1, 100);
    ASSERT_TRUE(flushesReach(log, 1));
    // Several files at once cross the next step.
    for (int line = 0; line < 10; ++line) ahead.written(FlushAhead::kFiles / 10, 100);
    ASSERT_TRUE(flushesReach(log, 2));
    // A few big files.
    ahead.written(2, FlushAhead::kBytes);
    ASSERT_TRUE(flushesReach(log, 3));
    ahead.written(FlushAhead::kFiles - 3, 100);
    ahead.stop();
    EXPECT_EQ(fileSystemFlushes(log), 3);
    out.flush();
}

// The kernel tells of a lost write once per open directory: a flush ahead
// may be the only one to hear of it.
TEST(BatchFlushAhead, AFailedFlushOnTheWayFailsTheFlushAtTheEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const OutputDirectory out(dir.path().toStdString());
    testsupport::FlushLog log(dir.path(), {});
    log.fail(DiskFlush::FileSystem, 0);
    {
        FlushAhead ahead(out);
        ahead.written(FlushAhead::kFiles, 100);
        ASSERT_TRUE(flushesReach(log, 1));
    }
    try {
        out.flush();
        ADD_FAILURE() << "flushed";
    } catch (const FileSystemError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Verzeichnis " + dir.path().toStdString() + " kann nicht auf den Datenträger geschrieben werden");
    }
}
