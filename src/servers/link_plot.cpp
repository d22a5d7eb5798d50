// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers/link_plot.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/number_text.h"
#include "core/numbers.h"
#include "core/state.h"
#include "files/channel_plan.h"
#include "files/server_record.h"
#include "geo/geo.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "servers/link_terrain.h"
#include "servers/symbols.h"

namespace {

const size_t partner_entry_length = link_entry_length;

// One line of link.lst, as views into the text read from it.
struct link_line {
    std::string_view text;      // with its line end
    std::string_view location;  // the fourth word: the record's location field
    int first_entry = 0, entry_count = 0;  // its link list, in link_pass::entries
    bool placed = false;        // the location names a grid square
    view_point at = {0, 0};
    lat_lon position = {0, 0};  // the grid square's centre
};

// A partner's entry as the matching sees it: its first 15 characters packed into two
// words, so that their order is that of the texts.
struct partner_entry {
    uint64_t high, low;
    int line, order;  // which line, and which entry of its list
};

struct link_pass {
    std::string text;  // link.lst as this pass writes it, up to its end marker
    std::vector<link_line> lines;
    std::vector<std::string_view> entries;
    std::vector<partner_entry> partners;  // ordered by text, then by place
};

// Eight bytes as one word, the first the most significant.
uint64_t big_endian_word(const unsigned char* bytes) {
    uint64_t word;
    memcpy(&word, bytes, 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
}

partner_entry pack(std::string_view entry, int line, int order) {
    unsigned char bytes[16] = {};
    // An empty entry may have no text at all to copy from.
    if (!entry.empty()) memcpy(bytes, entry.data(), std::min(entry.size(), sizeof bytes));
    return {big_endian_word(bytes), big_endian_word(bytes + 8), line, order};
}

bool by_text(const partner_entry& a, const partner_entry& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    return a.line != b.line ? a.line < b.line : a.order < b.order;
}

bool by_place(const partner_entry& a, const partner_entry& b) {
    return a.line != b.line ? a.line < b.line : a.order < b.order;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view fourth_word(std::string_view line) {
    size_t at = 0;
    for (int word = 0;; ++word) {
        while (at < line.size() && is_blank(line[at])) ++at;
        size_t end = at;
        while (end < line.size() && !is_blank(line[end])) ++end;
        if (word == 3) return line.substr(at, end - at);
        at = end;
    }
}

void add_entries(std::string_view word, link_pass& pass, link_line& line) {
    line.first_entry = static_cast<int>(pass.entries.size());
    split_link_entries(word, pass.entries);
    line.entry_count = static_cast<int>(pass.entries.size()) - line.first_entry;
}

// Takes the lines of the pass's text up to the line that begins with "EOF".
void read_link_lines(link_pass& pass) {
    std::string_view all = pass.text;
    size_t line_ends = std::count(all.begin(), all.end(), '\n');
    pass.lines.reserve(line_ends);
    pass.entries.reserve(3 * line_ends);
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        end = end == std::string_view::npos ? all.size() : end + 1;
        std::string_view text = all.substr(at, end - at);
        at = end;
        if (text.substr(0, 3) == "EOF") break;
        link_line line;
        line.text = text;
        line.location = fourth_word(text);
        add_entries(line.location, pass, line);
        char word[160];
        size_t length = std::min(line.location.size(), sizeof word - 1);
        line.location.copy(word, length);
        word[length] = '\0';
        if (decode_grid_location(word)) {
            line.placed = true;
            line.at = work_position_on_screen();
            line.position = {state.work_lat, state.work_lon};
        }
        pass.lines.push_back(line);
    }
}

void index_partners(link_pass& pass) {
    pass.partners.reserve(pass.entries.size());
    for (int p = 0; p < static_cast<int>(pass.lines.size()); ++p) {
        const link_line& line = pass.lines[p];
        for (int k = 0; k < line.entry_count; ++k)
            pass.partners.push_back(pack(pass.entries[line.first_entry + k].substr(0, partner_entry_length), p, k));
    }
    std::sort(pass.partners.begin(), pass.partners.end(), by_text);
}

// Every partner entry that entry t matches, in the order of the lines and of their
// lists: those equal to it and, for t of "R" and two more characters, the longer ones
// that t begins. Both stand together in the index, which is ordered by text.
void find_partners(std::string_view t, const link_pass& pass, std::vector<partner_entry>& found) {
    found.clear();
    if (t.size() > partner_entry_length) return;
    partner_entry key = pack(t, -1, -1);
    bool prefix_rule = t.size() == 3 && t[0] == 'R';
    auto it = std::lower_bound(pass.partners.begin(), pass.partners.end(), key, by_text);
    for (; it != pass.partners.end(); ++it) {
        bool equal = it->high == key.high && it->low == key.low;
        bool same_start = (it->high >> 40) == (key.high >> 40);
        if (!(prefix_rule ? same_start : equal)) break;
        found.push_back(*it);  // with the same start it is equal or longer
    }
    if (prefix_rule) std::sort(found.begin(), found.end(), by_place);
}

// Calls link(k, n) for every link the line draws, in drawing order: its entry k with
// each partner entry n that it finds, of a placed partner other than its own text.
template <typename F>
void for_each_link_of(const link_pass& pass, const link_line& line, std::vector<partner_entry>& found, F link) {
    for (int k = 0; k < line.entry_count; ++k) {
        find_partners(pass.entries[line.first_entry + k], pass, found);
        for (const partner_entry& n : found) {
            const link_line& partner = pass.lines[n.line];
            if (partner.placed && partner.text != line.text) link(k, n);
        }
    }
}

// The lines before the end marker: the marker is the first whose text begins with "E".
size_t lines_before_marker(const link_pass& pass) {
    size_t count = 0;
    while (count < pass.lines.size() && pass.lines[count].text[0] != 'E') ++count;
    return count;
}

// An end of a link as its record gives it: the grid square's centre, the antenna and
// the channel of field 1 (the line's first word).
plot_link_end end_of_line(const link_line& line) {
    std::string text(line.text);
    return {line.position, antenna_height(text.c_str()), record_channel_hz(text.c_str())};
}

// The link plot over the terrain: each pair of records the plot joins, judged once
// (the first in list order as a), the colour of the verdict of the pair of each link,
// and what the links came to, each pair and entry counted once.
struct terrain_colours {
    std::map<std::pair<int, int>, int> pair_of;  // the lines of a pair, the first in list order: its place in pairs
    std::vector<plot_link_pair> pairs;
    const std::vector<link_verdict>* verdicts = nullptr;
    std::set<std::tuple<int, int, std::string_view>> counted;
    int counts[4] = {0, 0, 0, 0};
};

std::pair<int, int> pair_key(int line, int partner) { return {std::min(line, partner), std::max(line, partner)}; }

void judge_plot(const link_pass& pass, size_t lines, std::vector<partner_entry>& found, terrain_colours& colours) {
    for (size_t i = 0; i < lines; ++i) {
        const link_line& line = pass.lines[i];
        if (!line.placed) continue;
        for_each_link_of(pass, line, found, [&](int, const partner_entry& n) {
            auto key = pair_key(static_cast<int>(i), n.line);
            if (colours.pair_of.count(key)) return;
            colours.pair_of[key] = static_cast<int>(colours.pairs.size());
            colours.pairs.push_back({end_of_line(pass.lines[key.first]), end_of_line(pass.lines[key.second])});
        });
    }
    colours.verdicts = &plot_link_verdicts(pass.text, colours.pairs);
}

// The colour of a link of the line to the partner by its entry t, counted.
int terrain_colour(terrain_colours& colours, int line, int partner, std::string_view t) {
    auto key = pair_key(line, partner);
    link_verdict verdict = (*colours.verdicts)[colours.pair_of.at(key)];
    if (colours.counted.insert({key.first, key.second, t}).second) ++colours.counts[verdict];
    return verdict_colour(verdict);
}

char* put_text(char* out, std::string_view text) { return text.copy(out, text.size()) + out; }

char* put_number(char* out, int32_t value) { return std::to_chars(out, out + 11, value).ptr; }

// "\t%s %s %d/%d %d/%d %i %s\n": the two entries, the two ends, the colour and the
// partner's location word.
void write_report_line(std::string& report, std::string_view t, std::string_view n, view_point from, view_point to,
                       int colour, std::string_view location) {
    char line[3 * 160];
    char* out = line;
    *out++ = '\t';
    out = put_text(out, t.substr(0, 160));
    *out++ = ' ';
    out = put_text(out, n);
    *out++ = ' ';
    out = put_number(out, from.x);
    *out++ = '/';
    out = put_number(out, from.y);
    *out++ = ' ';
    out = put_number(out, to.x);
    *out++ = '/';
    out = put_number(out, to.y);
    *out++ = ' ';
    out = put_number(out, colour);
    *out++ = ' ';
    out = put_text(out, location.substr(0, 160));
    *out++ = '\n';
    report.append(line, out - line);
}

}  // namespace

void split_link_entries(std::string_view word, std::vector<std::string_view>& entries) {
    std::string_view list;
    size_t open = word.find('~');
    if (open != std::string_view::npos) {
        size_t close = word.find('~', open + 1);
        list = word.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    }
    do {
        size_t comma = list.find(',');
        entries.push_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    } while (!list.empty());
}

bool link_entry_finds(std::string_view t, std::string_view n) {
    if (t.size() > link_entry_length) return false;
    n = n.substr(0, link_entry_length);
    if (t.size() == 3 && t[0] == 'R') return n.substr(0, 3) == t;
    return n == t;
}

int link_colour(const char* entry) {
    unsigned char first = static_cast<unsigned char>(entry[0]);
    if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) {
        int n = 80 - first;
        while (n > 15) n -= 15;
        while (n < 9) n += 7;
        return n;
    }
    // Stepping by sevens into 1 to 7 is taking the remainder, done at once so that a
    // huge number costs no time.
    int64_t n = trunc32(8 - leading_decimal(entry));
    return static_cast<int>(((n - 1) % 7 + 7) % 7 + 1);
}

void plot_links() {
    // The report is made in memory and written at the end in one piece. The memory of
    // both is kept from one plot to the next: a report of thousands of links, made anew
    // each time, would be fresh pages from the system every pass.
    static std::string report;
    static link_pass pass;
    report = "New plot - ";
    report.append(state.filter_mode, strnlen(state.filter_mode, sizeof state.filter_mode));
    report += '\n';
    pass.lines.clear();
    pass.entries.clear();
    pass.partners.clear();
    if (state.link_file) {
        // link.lst holds this pass's lines and the end marker behind them, nothing of
        // an earlier, longer pass.
        pass.text.assign(state.link_lines, state.link_lines_length);
        pass.text += "EOF";
        rewrite_open_file(state.link_file, pass.text);
        read_link_lines(pass);
    }
    index_partners(pass);

    std::vector<partner_entry> found;
    size_t lines = lines_before_marker(pass);
    std::string why;
    bool over_terrain = state.terrain_colours_on && terrain_dem_ready(why);
    terrain_colours colours;
    if (over_terrain) judge_plot(pass, lines, found, colours);
    for (size_t i = 0; i < lines; ++i) {
        const link_line& line = pass.lines[i];
        report += line.text;
        if (!line.placed) continue;
        int entry = -1, colour = 0;  // the entry whose colour was found last
        for_each_link_of(pass, line, found, [&](int k, const partner_entry& n) {
            std::string_view t = pass.entries[line.first_entry + k];
            if (k != entry) {
                colour = link_colour(std::string(t).c_str());
                entry = k;
            }
            const link_line& partner = pass.lines[n.line];
            set_color(over_terrain ? terrain_colour(colours, static_cast<int>(i), n.line, t) : colour);
            move_to(line.at.x, line.at.y);
            line_to(partner.at.x, partner.at.y);
            std::string_view n_text = pass.entries[partner.first_entry + n.order].substr(0, partner_entry_length);
            write_report_line(report, t, n_text, line.at, partner.at, colour, partner.location);
        });
    }
    write_scratch_file("lplot.lst", report);
    if (over_terrain) write_plot_verdicts_note(colours.counts);
    else if (state.terrain_colours_on) write_terrain_note(why);
}
