#pragma once
// The build-time generators write their tables through this: a file is
// written only when its text changed, so that an unchanged table compiles
// nothing again, and through a rename, so that a failed write leaves the
// old one.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace tools {

// False, with a message on standard error, when the file cannot be written.
inline bool writeIfChanged(const std::string& path, const std::string& text) {
    std::ifstream old(path, std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (previous == text) return true;
    const std::string fresh = path + ".new";
    std::ofstream file(fresh, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file || std::rename(fresh.c_str(), path.c_str()) != 0) {
        std::cerr << "cannot write " << path << "\n";
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
