// A second Ctrl+C while the last flush waits for the disk ends the run at
// once, and still says whether the files written are complete. The test
// holds tarvel-cli inside that flush: a seccomp filter set in the child
// before it starts hands each syncfs to the test, which sends SIGINT to
// the waiting thread, as the terminal would, while the call waits.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstring>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "tests/cli/cli_process.h"

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#endif

// In the child, before tarvel-cli starts: every syncfs waits for the
// listener, whose descriptor goes to the test through the socket.
void handSyncfsToTheTest(int socket) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_syncfs, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) ::_exit(97);
    const long listener = ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
    if (listener < 0) ::_exit(98);
    char data = 0;
    iovec part{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int fd = static_cast<int>(listener);
    std::memcpy(CMSG_DATA(header), &fd, sizeof fd);
    if (::sendmsg(socket, &message, 0) != 1) ::_exit(99);
    ::close(fd);
}

int receiveListener(int socket) {
    char data = 0;
    iovec part{&data, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    if (::recvmsg(socket, &message, 0) != 1) return -1;
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS) return -1;
    int fd = -1;
    std::memcpy(&fd, CMSG_DATA(header), sizeof fd);
    return fd;
}

// Answers the child's syncfs calls until it ends: the first call gets a
// SIGINT (the run stops after the lines in hand), and so does the call
// restarted after it; a call that comes back once more after a signal was
// not the last flush (a flush ahead, on the way) and is let through. The
// last flush never comes back: the second signal ends the program there.
// Returns how many signals were sent.
int interruptTheLastFlush(int listener, pid_t child) {
    enum class Sent { Nothing, Signal, Let } last = Sent::Nothing;
    int signalsSent = 0;
    for (;;) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 60000) <= 0 || !(waiting.revents & POLLIN)) return signalsSent;  // ended (POLLHUP)
        seccomp_notif call{};
        if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;  // withdrawn meanwhile
        if (last == Sent::Signal && signalsSent >= 2) {
            seccomp_notif_resp go{};
            go.id = call.id;
            go.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            ::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &go);
            last = Sent::Let;
        } else {
            ::syscall(SYS_tgkill, child, static_cast<pid_t>(call.pid), SIGINT);
            ++signalsSent;
            last = Sent::Signal;
        }
    }
}

}  // namespace

TEST(CliStopSignals, ASecondCtrlCDuringTheLastFlushSaysTheFilesAreComplete) {
    // A batch's message counts the lines whose results were printed
    // (%1): those are the files that stand.
    struct Case {
        const char* what;
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {"a batch",
         {"--batch", "-", "--name", "{n}"},
         "Abgebrochen beim letzten Schreiben auf den Datenträger: %1 Zeilen geschrieben; alle geschriebenen Dateien "
         "sind vollständig, stehen aber vielleicht noch nicht auf dem Datenträger"},
        {"one symbol",
         {"--data", "17"},
         "Abgebrochen beim letzten Schreiben auf den Datenträger: alle Dateien sind vollständig geschrieben, stehen "
         "aber vielleicht noch nicht auf dem Datenträger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        int sockets[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        const int childSocket = sockets[1];
        process.setChildProcessModifier([childSocket] { handSyncfsToTheTest(childSocket); });
        process.start(QStringLiteral(TARVEL_CLI_PATH),
                      QStringList{"--symbology", "code128b", "--text-size", "0", "--formats", "bmp", "--out", "out"} +
                          c.arguments);
        ::close(sockets[1]);
        ASSERT_TRUE(process.waitForStarted());
        const int listener = receiveListener(sockets[0]);
        ::close(sockets[0]);
        ASSERT_GE(listener, 0);
        process.write("1\n2\n3\n");
        ASSERT_TRUE(process.waitForBytesWritten(30000));
        process.closeWriteChannel();
        const int signalsSent = interruptTheLastFlush(listener, static_cast<pid_t>(process.processId()));
        ::close(listener);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_GE(signalsSent, 2);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 130);
        QStringList files;
        for (const auto& [line, text] : clitest::completedLines(process.readAllStandardOutput()))
            files << QStringLiteral("%1.bmp").arg(line);
        if (c.arguments.first() == "--data") files = QStringList{"Bar.bmp"};
        files.sort();
        EXPECT_FALSE(files.isEmpty());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_TRUE(err.endsWith(QString::fromUtf8(c.message).arg(files.size()) + '\n')) << err.toStdString();
        // Every file stands whole under its name, and nothing else does.
        EXPECT_EQ(QDir(dir.path() + "/out")
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                  files);
        for (const QString& file : files)
            EXPECT_FALSE(QImage(dir.path() + "/out/" + file).isNull()) << file.toStdString();
    }
}
