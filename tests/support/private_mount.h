#pragma once
// A file system of its own mounted over a directory, in a mount namespace
// of the calling thread only: a tiny tmpfs that fills up, or one that is
// read-only. tarvel-cli started from this thread (QProcess starts it from
// the calling thread) sees the mount; nothing outside the test ever does.
// Needs CAP_SYS_ADMIN (the tests run as root).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

class PrivateMount {
public:
    enum class Access { Writable, ReadOnly };
    static constexpr long kPage = 4096;

    PrivateMount(const QString& path, long pages, Access access = Access::Writable) : path_(QFile::encodeName(path)) {
        previous_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (previous_ < 0 || ::unshare(CLONE_NEWNS) != 0) {
            error_ = std::string("eigener Mount-Namensraum nicht möglich: ") + std::strerror(errno);
            return;
        }
        unshared_ = true;
        // Keeps the mount from propagating back into the namespace we came from.
        const QByteArray options = "size=" + QByteArray::number(pages * kPage);
        const unsigned long flags = access == Access::ReadOnly ? MS_RDONLY : 0;
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tarvel-test", path_.constData(), "tmpfs", flags, options.constData()) != 0) {
            error_ = std::string("tmpfs nicht einhängbar: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~PrivateMount() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
        if (unshared_) {
            EXPECT_EQ(::setns(previous_, CLONE_NEWNS), 0) << std::strerror(errno);
        }
        if (previous_ >= 0) ::close(previous_);
    }
    PrivateMount(const PrivateMount&) = delete;
    PrivateMount& operator=(const PrivateMount&) = delete;

    // Empty when the mount stands.
    const std::string& error() const { return error_; }

private:
    QByteArray path_;
    int previous_ = -1;
    bool unshared_ = false;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace testsupport
