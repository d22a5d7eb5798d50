// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/server_set.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "inputs/channel_plan.h"
#include "files/server_list.h"
#include "files/server_record.h"
#include "geo/location.h"
#include "platform/files.h"
#include "servers/link_plot.h"
#include "servers/symbols.h"

namespace {

const int longest_line = server_line_size - 2;  // characters before the line end

void add(server_set& set, int line, bool error, const char* code, const std::string& message,
         const std::string& text) {
    set.findings.push_back({line, error, code, message, text});
}

std::string without_line_end(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
    return text.substr(0, end);
}

// One record line of the list: its findings and, when the program would read it, its
// server.
void read_record(server_set& set, int line_number, const std::string& line) {
    // Counted before any check, so a faulty record takes a number too and the servers after it
    // keep their true place among the records.
    ++set.records;
    std::string text = without_line_end(line);
    if (set.records > max_server_records) {
        // The equality gives this finding at most once, however many records follow.
        if (set.records == max_server_records + 1)
            add(set, line_number, true, "too_many_records",
                "record " + std::to_string(set.records) + " and every one after it: the program stops after " +
                    std::to_string(max_server_records) + " records",
                text);
    }
    server_fields fields;
    split_server_fields(line.c_str(), fields);
    // A faulty record gives its finding and no server, so the code below can use all four fields.
    if (record_fault fault = server_record_fault(fields)) {
        record_fault_texts texts = fault_texts(fault, fields);
        char message[160];
        // The finding's text is a format that may show the number of fields; snprintf cuts the
        // message to the 159 characters that fit.
        snprintf(message, sizeof message, texts.finding, fields.count);
        add(set, line_number, true, texts.code, message, text);
        return;
    }
    server s;
    // Each start is noted after the blank is added, so server::field can find a field's end one
    // character before the next start. With fields of 6 and 10 characters the starts are 0, 7 and
    // 18. The last start is at most 3 * 34 + 3 = 105, which fits the uint8_t.
    for (int f = 0; f < 4; ++f) {
        if (f) s.joined += ' ';
        s.field_start[f] = static_cast<uint8_t>(s.joined.size());  // four fields of at most 34 characters
        s.joined += fields.field[f];
    }
    s.alias_field = fields.field[1];
    s.line = line_number;
    s.record = set.records;
    const char* location = fields.field[3];
    location_reading reading = read_location(location);
    // A location that is wrong or gives no position does not drop the server: it stays in the set
    // with placed false, and whoever measures from s.at must look at placed first.
    if (reading.problem) {
        add(set, line_number, true, "bad_location", reading.problem, text);
    } else if (reading.placed) {
        s.placed = true;
        s.at = reading.at;
        s.grid_placed = reading.form == location_grid;
    } else {
        add(set, line_number, false, "no_location",
            "the location is neither [grid square] nor <degrees and minutes>: the server takes part in nothing", text);
    }
    // The brace is sought in the whole joined record, not just in the location. Both "/" and "}"
    // must come somewhere after it, in either order, or the warning is given.
    size_t brace = s.joined.find('{');
    if (brace != std::string::npos &&
        (s.joined.find('/', brace) == std::string::npos || s.joined.find('}', brace) == std::string::npos))
        add(set, line_number, false, "bad_antenna", "a \"{\" without \"/\" or \"}\": the antenna counts as 50 ft", text);
    s.height_ft = antenna_height(s.joined.c_str());
    s.radius_miles = radio_horizon(s.height_ft);
    s.channel_hz = channel_hz_of(fields.field[0]);
    const std::string channel = fields.field[0];
    // A channel_hz of 0 marks a channel that could not be used, and is an error. A usable channel
    // that the plan lacks is only a warning, and keeps its figure.
    if (s.channel_hz == 0)
        add(set, line_number, true, "bad_channel", "the channel " + channel + " is not a number from 144 to 148 MHz: it takes part in no clash", text);
    else if (!in_plan(s.channel_hz))
        add(set, line_number, false, "channel_outside_plan", "the channel " + channel + " is not one of the plan's", text);
    s.grey = strchr(location, '*') != nullptr;
    s.marks = kind_marks(fields.field[1]);
    s.linked = strchr(location, '~') != nullptr;
    if (s.linked && !strchr(location, '[') && strchr(location, '<'))
        add(set, line_number, false, "links_ignored", "a \"<\" location with a link list: the link plot draws only grid squares", text);
    set.servers.push_back(std::move(s));
}

}  // namespace

// The views point into s.joined, so the server must outlive them and must not be moved or changed
// while they are in use. What entries already holds is kept, so the links of several servers can
// be gathered in one vector.
void append_link_entries(const server& s, std::vector<std::string_view>& entries) {
    if (s.linked) split_link_entries(s.field(3), entries);
}

bool read_server_set(const std::string& path, server_set& set, std::string& error) {
    // The set starts empty on every call, so nothing of an earlier list is left, even when the
    // reading fails.
    set = server_set();
    set.path = path;
    std::string bytes;
    if (!read_whole_file(path.c_str(), bytes)) {
        error = "cannot read the server list " + path + ": " + strerror(errno ? errno : ENOENT);
        return false;
    }
    size_t nul = bytes.find('\0');
    if (nul != std::string::npos) {
        error = "the server list " + path + " is not a text file (a NUL byte on line " +
                std::to_string(1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(nul), '\n')) + ")";
        return false;
    }
    // A server comes only from a line that has its end, so the count of line ends is room enough
    // and the vector need not grow while a long list is read.
    set.servers.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    // This only points into bytes, which must stay unchanged until the reading below is over.
    text_in_memory text{bytes.data(), bytes.data() + bytes.size()};
    std::string line;  // a line of several pieces, gathered
    read_server_list_pieces(text, [&](const server_list_piece& piece) {
        if (piece.begins_line) line.clear();
        line += piece.text;
        // A piece that begins a line but neither ends it nor is unended matches none of the three
        // cases: it is just gathered in line, and the line is judged when its last piece comes.
        if (piece.begins_line && piece.unended) {
            if (!line.empty() && !is_comment_line(line.c_str())) {
                ++set.records;
                add(set, piece.line, true, "no_line_end", "the last line has no line end: the program never reads it", line);
            }
        } else if (!piece.begins_line && (piece.ends_line || piece.unended)) {
            // The program reads a longer line in pieces of 99 characters.
            ++set.records;
            add(set, piece.line, true, "long_line",
                "the line is " + std::to_string(without_line_end(line).size()) + " characters long; the program reads at most " +
                    std::to_string(longest_line) + " at a time",
                without_line_end(line));
        } else if (piece.begins_line && piece.ends_line && !is_comment_line(line.c_str())) {
            read_record(set, piece.line, line);
        }
        return true;
    });
    // The swap gives the memory back at once, where clear() could keep it; the servers and
    // findings have their own copies of the text.
    std::string().swap(bytes);
    // Faulty records count here, so a list with nothing but faults is still read, with its
    // findings. One of comments alone is refused.
    if (set.records == 0) {
        error = "the server list " + path + " holds no server records";
        return false;
    }

    std::unordered_map<std::string, int> first_line;
    for (const server& s : set.servers) {
        auto [at, fresh] = first_line.emplace(s.alias(), s.line);
        if (!fresh)
            add(set, s.line, false, "duplicate_alias",
                "the alias " + s.alias() + " is used on line " + std::to_string(at->second) + " as well", s.joined);
    }
    // The duplicates were found after all the lines had been read, so the findings must be put
    // back in line order. A stable sort keeps those of one line in the order they were found.
    std::stable_sort(set.findings.begin(), set.findings.end(),
                     [](const finding& a, const finding& b) { return a.line < b.line; });
    return true;
}

std::string channel_as_written(const server& s) {
    // A channel_hz of 0 stands for no usable channel, and then the record's own text is given.
    return s.channel_hz ? channel_text(s.channel_hz) : std::string(s.field(0));
}
