// tarvel-cli starts without Qt: no Qt library is named in its dynamic
// section, so the loader never places one, whatever the formats.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

// Every library tarvel-cli needs at run time, as the dynamic section names
// them; none is Qt's.
TEST(CliWithoutQt, TheProgramLinksNoQtLibrary) {
    const std::string command = "readelf -d '" + std::string(TARVEL_CLI_PATH) + "'";
    FILE* readelf = ::popen(command.c_str(), "r");
    ASSERT_NE(readelf, nullptr);
    std::string dynamic;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, readelf)) > 0;) dynamic.append(buffer, n);
    ASSERT_EQ(::pclose(readelf), 0) << command;
    ASSERT_NE(dynamic.find("Shared library: [libc.so.6]"), std::string::npos) << dynamic;
    // The painter's own libraries are there, so the list is the real one.
    ASSERT_NE(dynamic.find("Shared library: [libpng16.so.16]"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("libQt"), std::string::npos) << dynamic;
}

}  // namespace
