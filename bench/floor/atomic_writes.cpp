// The floor of `make bench-batch`: only the file system work a batch of
// atomically written files needs, with no drawing and no program start
// beyond this one's, done the way tarvel-cli does it. COUNT files of the
// given bytes, named 1.bmp, 2.bmp, ... in DIR, each an unnamed file
// (O_TMPFILE), written, then linked under its name; the lines are shared
// out over THREADS threads (the machine's cores when not given, as
// tarvel-cli does). As in the batch, one more thread keeps up to 64 unnamed
// files open ahead, refilled below 32, which the workers take while it has
// some (UnnamedFileStock); and the file system is flushed each time another
// 1000 files stand (FlushAhead), and once more at the end with the
// directory. Prints the seconds it took.
//
//   tarvel_batch_floor DIR COUNT SAMPLE_FILE [THREADS]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

int openUnnamed(int dir) { return ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }

// Unnamed files opened ahead by a thread of their own.
class Stock {
public:
    explicit Stock(int dir) : dir_(dir), thread_([this] { keepStocked(); }) {}
    ~Stock() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        low_.notify_one();
        thread_.join();
        for (const int fd : files_) ::close(fd);
    }
    Stock(const Stock&) = delete;
    Stock& operator=(const Stock&) = delete;

    // An unnamed file, from the stock or opened here.
    int take() {
        std::unique_lock lock(mutex_);
        if (files_.empty()) {
            lock.unlock();
            return openUnnamed(dir_);
        }
        const int fd = files_.back();
        files_.pop_back();
        const bool low = files_.size() == 31;
        lock.unlock();
        if (low) low_.notify_one();
        return fd;
    }

private:
    void keepStocked() {
        std::unique_lock lock(mutex_);
        for (;;) {
            low_.wait(lock, [this] { return stopping_ || files_.size() < 32; });
            while (!stopping_ && files_.size() < 64) {
                lock.unlock();
                const int fd = openUnnamed(dir_);
                lock.lock();
                if (fd < 0) fail("openat O_TMPFILE");
                files_.push_back(fd);
            }
            if (stopping_) return;
        }
    }

    int dir_;
    std::mutex mutex_;
    std::condition_variable low_;
    std::vector<int> files_;
    bool stopping_ = false;
    std::thread thread_;
};

void writeOne(int dir, int fd, long number, const std::string& bytes) {
    if (fd < 0) fail("openat O_TMPFILE");
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("write");
    const std::string name = std::to_string(number) + ".bmp";
    if (::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) != 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) != 0) fail("linkat");
    }
    if (::close(fd) != 0) fail("close");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s DIR COUNT SAMPLE_FILE [THREADS]\n", argv[0]);
        return 2;
    }
    const long count = std::atol(argv[2]);
    std::ifstream sample(argv[3], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    if (bytes.empty()) fail(argv[3]);

    const auto start = std::chrono::steady_clock::now();
    if (::mkdir(argv[1], 0777) != 0) fail("mkdir");
    const int dir = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) fail("open");
    std::atomic<long> next{1};
    // Files written, and whether the workers are done: the flusher's.
    std::mutex mutex;
    std::condition_variable due;
    std::atomic<long> written{0};
    std::atomic<unsigned> finished{0};
    // Under the lock, so that a flusher about to wait cannot miss it.
    const auto wake = [&] {
        const std::lock_guard lock(mutex);
        due.notify_one();
    };
    const unsigned threads =
        argc == 5 ? static_cast<unsigned>(std::max(1, std::atoi(argv[4])))
                  : std::max(1u, std::thread::hardware_concurrency());
    {
        Stock stock(dir);
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                for (long n; (n = next.fetch_add(1)) <= count;) {
                    writeOne(dir, stock.take(), n, bytes);
                    if (++written % 1000 == 0) wake();
                }
                ++finished;
                wake();
            });
        std::unique_lock lock(mutex);
        for (long flushedAt = 0;;) {
            due.wait(lock, [&] { return finished == threads || written - flushedAt >= 1000; });
            if (finished == threads) break;
            flushedAt = written;
            lock.unlock();
            ::syncfs(dir);
            lock.lock();
        }
        lock.unlock();
        for (std::thread& w : workers) w.join();
    }
    if (::syncfs(dir) != 0 || ::fsync(dir) != 0) fail("flush");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f\n", seconds);
    return 0;
}
