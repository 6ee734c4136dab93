// Draws one of the symbols of probe_symbols.h at 96 dpi in a fresh process
// that links neither HarfBuzz nor fontconfig, then tells which of the two
// the process has loaded, from its own memory map:
//
//   tarvel_text_libraries_probe NAME
//
// Writes "loaded:" and the names of the loaded ones ("harfbuzz",
// "fontconfig") on the first line, then "WIDTH HEIGHT" and the picture's
// rows as they are in memory; or "refused" and the painter's message when
// the drawing is refused (exit status 3). Exit status 2 for an unknown name.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "core/errors.h"
#include "render/paint_picture.h"
#include "tests/render/probe/probe_symbols.h"

namespace {

std::string loadedLibraries() {
    std::ifstream maps("/proc/self/maps");
    bool harfBuzz = false, fontconfig = false;
    for (std::string line; std::getline(maps, line);) {
        harfBuzz = harfBuzz || line.find("/libharfbuzz.so") != std::string::npos;
        fontconfig = fontconfig || line.find("/libfontconfig.so") != std::string::npos;
    }
    return std::string("loaded:") + (harfBuzz ? " harfbuzz" : "") + (fontconfig ? " fontconfig" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<tarvel::Symbol> symbol = argc == 2 ? probe::symbolNamed(argv[1]) : std::nullopt;
    if (!symbol) {
        std::cerr << "usage: tarvel_text_libraries_probe ean13|omega|cjk\n";
        return 2;
    }
    try {
        const tarvel::MonoPicture picture = tarvel::paintPicture(*symbol, 96);
        std::cout << loadedLibraries() << "\n" << picture.width() << " " << picture.height() << "\n";
        std::cout.write(reinterpret_cast<const char*>(picture.row(0)),
                        static_cast<std::streamsize>(picture.sizeInBytes()));
    } catch (const tarvel::ConvertError& e) {
        std::cout << loadedLibraries() << "\nrefused\n" << e.what() << "\n";
        return 3;
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
