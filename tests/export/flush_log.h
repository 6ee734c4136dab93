#pragma once
// Every flush the file writer makes, in order, with what the watched names
// of a directory hold at that moment; any one of them can be made to fail
// as a disk would (EIO). Installed for the object's lifetime.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

#include <sys/stat.h>

#include "export/atomic_files.h"
#include "tests/export/temporary_cwd.h"

namespace testsupport {

class FlushLog {
public:
    struct Call {
        tarvel::DiskFlush what;
        dev_t device;
        ino_t inode;
        std::map<QString, QByteArray> atNames;  // a missing name holds an empty array
    };

    FlushLog(QString directory, QStringList names) : directory_(std::move(directory)), names_(std::move(names)) {
        current_ = this;
        tarvel::setDiskFlushHookForTests(&FlushLog::hook);
    }
    ~FlushLog() {
        tarvel::setDiskFlushHookForTests(nullptr);
        current_ = nullptr;
    }
    FlushLog(const FlushLog&) = delete;
    FlushLog& operator=(const FlushLog&) = delete;

    // The n-th flush of that kind from now on (0 the next one) fails.
    void fail(tarvel::DiskFlush what, int n) {
        std::lock_guard lock(mutex_);
        failing_ = what;
        failIn_ = n;
    }
    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    static int hook(tarvel::DiskFlush what, int fd) {
        FlushLog& self = *current_;
        struct stat st {};
        ::fstat(fd, &st);
        std::lock_guard lock(self.mutex_);
        Call call{what, st.st_dev, st.st_ino, {}};
        for (const QString& name : self.names_) call.atNames[name] = readFile(self.directory_ + u'/' + name);
        self.calls_.push_back(std::move(call));
        if (what == self.failing_ && self.failIn_ >= 0 && self.failIn_-- == 0) {
            errno = EIO;
            return -1;
        }
        return 0;
    }

    inline static FlushLog* current_ = nullptr;
    QString directory_;
    QStringList names_;
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    tarvel::DiskFlush failing_ = tarvel::DiskFlush::FileData;
    int failIn_ = -1;
};

}  // namespace testsupport
