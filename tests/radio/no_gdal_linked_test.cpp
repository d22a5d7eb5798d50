// SPDX-License-Identifier: GPL-3.0-or-later
// GDAL is loaded by the radio layer at its first use: no program links it, so the
// viewer starts without it (and without its hundred libraries' start), and the
// planner pays it only when it opens a DEM.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

std::string linked_libraries(const std::string& program) {
    std::string text;
    FILE* ldd = popen(("ldd '" + program + "' 2>&1").c_str(), "r");
    if (!ldd) return text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, ldd)) > 0;) text.append(buffer, n);
    pclose(ldd);
    return text;
}

}  // namespace

TEST(RadioLayer, NoProgramLinksGdal) {
    for (const char* program : {VIEWER, HEADLESS, CHECK}) {
        SCOPED_TRACE(program);
        std::string libraries = linked_libraries(program);
        EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
        EXPECT_EQ(libraries.find("libgdal"), std::string::npos) << libraries;
    }
}
