// SPDX-License-Identifier: GPL-3.0-or-later
// The sample data set as the program will read it: a server list every record of which
// the loader accepts and that gives every display mode something to show, and a help
// text that names every command key in lines the help window holds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& name) {
    std::ifstream in(std::string(SAMPLE_DATA) + "/" + name, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The entries of a location field's link list, between its first two "~".
std::vector<std::string> links(const std::string& location) {
    size_t a = location.find('~');
    if (a == std::string::npos) return {};
    size_t b = location.find('~', a + 1);
    std::string list = location.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    std::vector<std::string> out;
    std::istringstream in(list);
    std::string entry;
    while (std::getline(in, entry, ',')) out.push_back(entry);
    return out;
}

}  // namespace

TEST(sample_server_list, every_record_passes_the_loader) {
    int records = 0;
    for (const std::string& line : lines_of("twometer.pln")) {
        if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
        SCOPED_TRACE(line);
        ++records;
        EXPECT_LT(line.size() + 1, 99u);
        std::vector<std::string> f = words(line);
        ASSERT_EQ(f.size(), 4u);
        for (const std::string& field : f) EXPECT_LE(field.size(), 34u);
        EXPECT_FALSE(has(f[0] + f[1] + f[2], "{"));
        EXPECT_TRUE(!has(f[3], "[") || f[3].size() >= 8);
        EXPECT_TRUE(!has(f[3], "<") || (has(f[3], ">") && has(f[3], "/")));
        double channel = atof(f[0].c_str());
        EXPECT_TRUE(channel > 144.9 && channel < 145.8);
    }
    EXPECT_GE(records, 100);
    EXPECT_LE(records, 200);
}

TEST(sample_server_list, every_display_mode_and_lan_shows_a_network) {
    std::map<std::string, int> kinds;
    std::map<std::string, std::map<std::string, int>> lan_links;  // LAN mode: entry -> holders
    bool both_forms[2] = {false, false};
    for (const std::string& line : lines_of("twometer.pln")) {
        if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
        std::vector<std::string> f = words(line);
        const std::string& kind = f[1];
        bool switch_alias = kind.size() >= 2 && tolower(kind[0]) == 's' && tolower(kind[1]) == 'w';
        bool node = has(kind, "node"), yccc = has(kind, "YCCC"), lh = has(kind, "LH"), tilde = has(kind, "~");
        bool bbs = !node && !yccc && !lh && !tilde && !has(kind, "ampr") && !switch_alias;
        kinds["node"] += node;
        kinds["YCCC"] += yccc;
        kinds["lighthouse"] += lh;
        kinds["switch"] += tilde;
        kinds["BBS"] += bbs;
        kinds["grey"] += has(f[3], "*");
        kinds["antenna"] += has(f[3], "{");
        both_forms[0] |= f[3][0] == '[';
        both_forms[1] |= f[3][0] == '<';
        std::string lan = node && !has(f[2], "<APRS>") && !has(f[3], "(KA") ? "node"
                          : tilde || kind.rfind("IP", 0) == 0          ? "switch"
                          : bbs                                         ? "BBS"
                                                                        : "";
        if (!lan.empty() && has(f[3], "[") && has(f[3], "~"))
            for (const std::string& entry : links(f[3])) ++lan_links[lan][entry];
    }
    for (const char* kind : {"node", "YCCC", "lighthouse", "switch", "BBS", "grey", "antenna"}) {
        SCOPED_TRACE(kind);
        EXPECT_GE(kinds[kind], 3);
    }
    EXPECT_TRUE(both_forms[0] && both_forms[1]);
    for (const char* lan : {"node", "switch", "BBS"}) {
        SCOPED_TRACE(lan);
        int joined = 0;
        for (const auto& [entry, holders] : lan_links[lan]) joined += holders >= 2;
        EXPECT_GE(joined, 5) << "links drawn between two servers or more";
    }
}

TEST(sample_help, names_every_key_in_lines_the_window_holds) {
    std::vector<std::string> lines = lines_of("trelmo.hlp");
    EXPECT_LE(lines.size() + 1, 28u) << "the help window holds 28 rows, the closing line one of them";
    std::set<std::string> named;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 73u) << line;
        // The keys stand in the first ten columns, before the explanation.
        for (const std::string& w : words(line.substr(0, std::min<size_t>(line.size(), 10)))) named.insert(w);
    }
    for (const char* key : {"Arrows", "PgDn", "PgUp", "Home", "c", "m", "Space", "g", "r", "p", "?", "i", "f", "+", "-",
                            "RETURN", "d", "b", "n", "s", "y", "l", "L", "t", "e", "h", "ESC"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(named.count(key));
    }
}
