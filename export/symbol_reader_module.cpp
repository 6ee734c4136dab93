// readSymbol() for tarvel-cli: the decoder is a module of its own
// (libtarvel-reader.so, export/symbol_reader_entry.cpp with zxing-cpp),
// loaded when the first symbol is read. Where it lies is fixed by where
// the program lies: beside it in the build tree, in the library folder's
// "tarvel" folder when installed. No search path, no environment variable
// and not the current directory decide which file is loaded.

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "core/errors.h"
#include "export/symbol_reader.h"

#ifndef TARVEL_READER_FROM_PROGRAM
#error "TARVEL_READER_FROM_PROGRAM: the module's path relative to the installed program's folder"
#endif

namespace tarvel {

namespace {

constexpr char kModuleName[] = "libtarvel-reader.so";

std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return {};
    std::string folder(path.data(), static_cast<std::size_t>(n));
    folder.erase(folder.find_last_of('/') + 1);
    return folder;
}

struct LoadedReader {
    decltype(&tarvel_read_symbol) read = nullptr;
    std::string failure;  // why it could not be loaded, German
};

LoadedReader load() {
    LoadedReader out;
    const std::string folder = programFolder();
    if (folder.empty()) {
        out.failure = "der Ordner des Programms ist nicht zu finden";
        return out;
    }
    std::string tried;
    for (const std::string& path : {folder + TARVEL_READER_FROM_PROGRAM, folder + kModuleName}) {
        if (access(path.c_str(), F_OK) != 0) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            out.failure = path + " l\xC3\xA4sst sich nicht laden (" + (why ? why : "unbekannt") + ")";
            return out;
        }
        // Kept loaded to the process's end.
        out.read = reinterpret_cast<decltype(&tarvel_read_symbol)>(dlsym(module, "tarvel_read_symbol"));
        if (!out.read) out.failure = path + " ist nicht Tarvels Leser";
        return out;
    }
    out.failure = std::string(kModuleName) + " fehlt (gesucht: " + tried + ")";
    return out;
}

void deliverAnswer(void* context, const char* text, std::size_t textSize, const unsigned char* bytes,
                   std::size_t bytesSize) {
    auto& answer = *static_cast<ReaderAnswer*>(context);
    answer.text.assign(text, textSize);
    answer.bytes.assign(reinterpret_cast<const char*>(bytes), bytesSize);
}

}  // namespace

ReaderAnswer readSymbol(const ReaderQuery& query) {
    static const LoadedReader reader = load();
    if (!reader.read)
        throw ConvertError(
            "Der Strichcode kann nicht zur Pr\xC3\xBC"
            "fung gelesen werden: " +
            reader.failure);
    const TarvelReaderQuery plain{query.pixels, query.width,     query.height, query.rowBytes,
                                  query.format, query.withAddOn, query.latin1};
    ReaderAnswer answer;
    const int read = reader.read(&plain, deliverAnswer, &answer);
    if (read < 0) throw std::bad_alloc();
    answer.readable = read == 1;
    return answer;
}

}  // namespace tarvel
