#pragma once
// What the system knows of a program or a running process: the libraries
// a program's dynamic section names, and a process's peak resident memory.

#include <cstdio>
#include <fstream>
#include <string>

#include <sys/types.h>

namespace testsupport {

// `readelf -d` of the file, or nothing when readelf failed.
inline std::string dynamicSection(const std::string& path) {
    const std::string command = "readelf -d '" + path + "'";
    FILE* readelf = ::popen(command.c_str(), "r");
    if (!readelf) return {};
    std::string dynamic;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, readelf)) > 0;) dynamic.append(buffer, n);
    return ::pclose(readelf) == 0 ? dynamic : std::string();
}

// The process's peak resident memory so far (VmHWM), in kB; -1 when it
// cannot be read.
inline long long peakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string field; std::getline(status, field);)
        if (field.starts_with("VmHWM:")) return std::stoll(field.substr(6));
    return -1;
}

}  // namespace testsupport
