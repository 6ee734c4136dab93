// Which libraries a text makes the painter load: a fresh process that links
// neither HarfBuzz nor fontconfig (tests/render/probe/, which reads its own
// memory map after drawing) loads neither for an EAN-13's digits, HarfBuzz
// for a text beyond Latin-1, and fontconfig too for a character the
// built-in face lacks; and its pictures are those this process draws. With
// a library made unloadable (an empty file mounted over it in a mount
// namespace of the child's own), the texts that need it are refused with a
// German message naming it, and the others still draw.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "render/paint_picture.h"
#include "tests/render/probe/probe_symbols.h"

using namespace tarvel;

namespace {

// The file a library of this process was loaded from (the test program
// links Qt, which links both), its links resolved.
std::string loadedFile(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto slash = line.find('/');
        if (slash == std::string::npos || line.find("/" + name) == std::string::npos) continue;
        char resolved[PATH_MAX];
        if (::realpath(line.c_str() + slash, resolved)) return resolved;
    }
    return {};
}

struct ProbeRun {
    int status = -1;  // the exit status, -1 when it did not exit
    std::string loaded, rest;
};

// Runs the probe for the symbol; with `hidden` files, in a mount namespace
// of its own with /dev/null mounted over each.
ProbeRun runProbe(const std::string& symbol, const std::vector<std::string>& hidden = {}) {
    ProbeRun run;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        if (!hidden.empty()) {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit(10);
            for (const std::string& file : hidden)
                if (::mount("/dev/null", file.c_str(), nullptr, MS_BIND, nullptr) != 0) ::_exit(11);
        }
        ::execl(TARVEL_TEXT_PROBE, TARVEL_TEXT_PROBE, symbol.c_str(), static_cast<char*>(nullptr));
        ::_exit(12);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const auto line = out.find('\n');
    run.loaded = out.substr(0, line);
    run.rest = line == std::string::npos ? std::string() : out.substr(line + 1);
    return run;
}

// The picture as the probe writes it: its size, then its rows.
std::string pictureHere(const std::string& symbol) {
    const MonoPicture picture = paintPicture(*probe::symbolNamed(symbol), 96);
    return std::to_string(picture.width()) + " " + std::to_string(picture.height()) + "\n" +
           std::string(reinterpret_cast<const char*>(picture.row(0)), picture.sizeInBytes());
}

struct LoadCase {
    const char* symbol;
    const char* loaded;
};

const LoadCase kLoadCases[] = {
    {"ean13", "loaded:"},
    {"omega", "loaded: harfbuzz"},
    {"cjk", "loaded: harfbuzz fontconfig"},
};

}  // namespace

TEST(TextLibraries, ATextLoadsOnlyTheLibrariesItNeeds) {
    for (const LoadCase& c : kLoadCases) {
        const ProbeRun run = runProbe(c.symbol);
        EXPECT_EQ(run.status, 0) << c.symbol;
        EXPECT_EQ(run.loaded, c.loaded) << c.symbol;
        EXPECT_TRUE(run.rest == pictureHere(c.symbol)) << c.symbol << ": not the picture drawn here";
    }
}

struct UnloadableCase {
    const char* symbol;
    const char* hidden;   // the library made unloadable
    const char* message;  // empty: drawn as here
};

const UnloadableCase kUnloadableCases[] = {
    {"ean13", "libharfbuzz.so", ""},
    {"ean13", "libfontconfig.so", ""},
    {"omega", "libfontconfig.so", ""},
    {"omega", "libharfbuzz.so",
     "Der Text des Barcodes kann nicht gezeichnet werden: die Bibliothek \xE2\x80\x9Elibharfbuzz.so.0\xE2\x80\x9C "
     "l\xC3\xA4sst sich nicht laden"},
    {"cjk", "libfontconfig.so",
     "Der Text des Barcodes kann nicht gezeichnet werden: die Bibliothek \xE2\x80\x9Elibfontconfig.so.1\xE2\x80\x9C "
     "l\xC3\xA4sst sich nicht laden"},
};

TEST(TextLibraries, ATextNeedingALibraryThatCannotBeLoadedIsRefused) {
    for (const UnloadableCase& c : kUnloadableCases) {
        const std::string file = loadedFile(c.hidden);
        ASSERT_FALSE(file.empty()) << c.hidden << " is not loaded in the test program";
        const ProbeRun run = runProbe(c.symbol, {file});
        const std::string what = std::string(c.symbol) + " without " + c.hidden;
        if (std::string(c.message).empty()) {
            EXPECT_EQ(run.status, 0) << what;
            EXPECT_TRUE(run.rest == pictureHere(c.symbol)) << what << ": not the picture drawn here";
            continue;
        }
        EXPECT_EQ(run.status, 3) << what;
        EXPECT_TRUE(run.rest.starts_with("refused\n" + std::string(c.message))) << what << ": " << run.rest;
    }
}
