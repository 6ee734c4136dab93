// The floor of `make bench-batch`: only the file system work a batch of
// atomically written files needs, with no drawing and no program start
// beyond this one's. COUNT files of the given bytes, named 1.bmp, 2.bmp, ...
// in DIR, each made as an unnamed file, written, then linked under its
// name; the lines are shared out over THREADS threads (the machine's
// cores when not given, as tarvel-cli does). As in the
// batch, the file system is flushed ahead every tenth of a second while the
// files are written, and once more at the end. Prints the seconds it took.
//
//   tarvel_batch_floor DIR COUNT SAMPLE_FILE [THREADS]

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

void writeOne(int dir, long number, const std::string& bytes) {
    const int fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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
    std::atomic<unsigned> finished{0};
    std::vector<std::thread> workers;
    const unsigned threads =
        argc == 5 ? static_cast<unsigned>(std::max(1, std::atoi(argv[4])))
                  : std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (long n; (n = next.fetch_add(1)) <= count;) writeOne(dir, n, bytes);
            ++finished;
        });
    // Looks every 5 ms whether the workers are done, flushes every 100 ms.
    for (int tick = 1; finished < threads; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (tick % 20 == 0 && finished < threads) ::syncfs(dir);
    }
    for (std::thread& w : workers) w.join();
    if (::syncfs(dir) != 0 || ::fsync(dir) != 0) fail("flush");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f\n", seconds);
    return 0;
}
