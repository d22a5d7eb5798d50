#include "servers/link_plot.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/state.h"
#include "geo/geo.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "servers/symbols.h"
#include "servers/text_values.h"

namespace {

const size_t partner_entry_length = 15;  // a partner's entries count with this many characters

// One line of link.lst with what the plot needs of it.
struct link_line {
    std::string text;       // as read, with its line end
    std::string location;   // the fourth word: the record's location field
    std::vector<std::string> entries;  // the link list, entries whole
    bool placed = false;    // the location names a grid square
    view_point at = {0, 0};
};

// An entry of a partner, as the matching sees it.
struct partner_entry {
    std::string text;  // at most partner_entry_length characters
    int line, order;   // which line, and which entry of its list
};

std::string fourth_word(const std::string& line) {
    size_t at = 0;
    for (int word = 0; word < 4; ++word) {
        while (at < line.size() && isspace(static_cast<unsigned char>(line[at]))) ++at;
        size_t end = at;
        while (end < line.size() && !isspace(static_cast<unsigned char>(line[end]))) ++end;
        if (word == 3) return line.substr(at, end - at);
        at = end;
    }
    return "";
}

// The entries between the first "~" of the word and the next one: split at commas,
// a trailing comma ending the list, an empty list holding one empty entry.
std::vector<std::string> link_entries(const std::string& word) {
    size_t open = word.find('~');
    std::string list;
    if (open != std::string::npos) {
        size_t close = word.find('~', open + 1);
        list = word.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    std::vector<std::string> entries;
    std::string rest = list;
    do {
        size_t comma = rest.find(',');
        entries.push_back(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
    } while (!rest.empty());
    return entries;
}

// Reads the lines of link_file up to the one that begins with "EOF".
std::vector<link_line> read_link_lines() {
    std::vector<link_line> lines;
    char chunk[256];
    std::string text;
    while (fgets(chunk, sizeof chunk, state.link_file)) {
        text += chunk;
        if (text.back() != '\n' && !feof(state.link_file)) continue;
        if (text.compare(0, 3, "EOF") == 0) break;
        link_line line;
        line.text = text;
        line.location = fourth_word(text);
        line.entries = link_entries(line.location);
        if (decode_grid_location(line.location.c_str())) {
            line.placed = true;
            line.at = work_position_on_screen();
        }
        lines.push_back(std::move(line));
        text.clear();
    }
    return lines;
}

// Entry t of the line at hand links to entry n of a partner when they are equal, or
// when t is "R" and two more characters that begin the longer n.
bool entries_match(const std::string& t, const std::string& n) {
    if (t == n) return true;
    return t.size() == 3 && t[0] == 'R' && n.size() > 3 && n.compare(0, 3, t) == 0;
}

bool by_text(const partner_entry& a, const partner_entry& b) { return a.text < b.text; }

bool by_place(const partner_entry* a, const partner_entry* b) {
    return a->line != b->line ? a->line < b->line : a->order < b->order;
}

// Every partner entry that entry t matches, in the order of the lines and of their
// lists. sorted holds all partner entries ordered by text (and by place among equals),
// so the equal ones and those that t begins stand together.
void find_partners(const std::string& t, const std::vector<partner_entry>& sorted,
                   std::vector<const partner_entry*>& found) {
    found.clear();
    bool prefix_rule = t.size() == 3 && t[0] == 'R';
    if (t.size() > partner_entry_length) return;
    partner_entry key{t, 0, 0};
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key, by_text);
    for (; it != sorted.end() && (prefix_rule ? it->text.compare(0, 3, t) == 0 : it->text == t); ++it)
        if (entries_match(t, it->text)) found.push_back(&*it);
    if (prefix_rule) std::sort(found.begin(), found.end(), by_place);
}

}  // namespace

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
    int64_t n = trunc32(8 - text_value(entry));
    return static_cast<int>(((n - 1) % 7 + 7) % 7 + 1);
}

void plot_links() {
    FILE* report = open_data_file("lplot.lst", "w");
    if (report) fprintf(report, "New plot - %s\n", state.filter_mode);
    std::vector<link_line> lines;
    if (state.link_file) {
        fputs("EOF", state.link_file);
        fflush(state.link_file);
        rewind(state.link_file);
        lines = read_link_lines();
    }

    std::vector<partner_entry> sorted;
    for (int p = 0; p < static_cast<int>(lines.size()); ++p)
        for (int k = 0; k < static_cast<int>(lines[p].entries.size()); ++k)
            sorted.push_back({lines[p].entries[k].substr(0, partner_entry_length), p, k});
    std::stable_sort(sorted.begin(), sorted.end(), by_text);

    std::vector<const partner_entry*> found;
    for (const link_line& line : lines) {
        if (line.text[0] == 'E') break;
        if (report) fputs(line.text.c_str(), report);
        if (!line.placed) continue;
        for (const std::string& t : line.entries) {
            find_partners(t, sorted, found);
            for (const partner_entry* n : found) {
                const link_line& partner = lines[n->line];
                if (!partner.placed || partner.text == line.text) continue;
                int colour = link_colour(t.c_str());
                set_color(colour);
                move_to(line.at.x, line.at.y);
                line_to(partner.at.x, partner.at.y);
                if (report)
                    fprintf(report, "\t%s %s %d/%d %d/%d %i %s\n", t.c_str(), n->text.c_str(), line.at.x, line.at.y,
                            partner.at.x, partner.at.y, colour, partner.location.c_str());
            }
        }
    }
    if (report) fclose(report);
}
