// tarvel-cli starts without Qt: no Qt library is named in its dynamic
// section, so the loader never places one, whatever the formats.

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/process_facts.h"

namespace {

// Every library tarvel-cli needs at run time, as the dynamic section names
// them; none is Qt's.
TEST(CliWithoutQt, TheProgramLinksNoQtLibrary) {
    const std::string dynamic = testsupport::dynamicSection(TARVEL_CLI_PATH);
    ASSERT_NE(dynamic.find("Shared library: [libc.so.6]"), std::string::npos) << dynamic;
    // The painter's own libraries are there, so the list is the real one.
    ASSERT_NE(dynamic.find("Shared library: [libpng16.so.16]"), std::string::npos) << dynamic;
    EXPECT_EQ(dynamic.find("libQt"), std::string::npos) << dynamic;
}

}  // namespace
