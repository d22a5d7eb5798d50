// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/network_page.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "draw/cp437.h"
#include "forms/page_files.h"
#include "geo/geo.h"
#include "forms/output.h"
#include "forms/piece_sink.h"
#include "platform/files.h"

// Builds one HTML page that carries everything it shows: Leaflet's script and style with the
// style's images inlined, the program's own style and script, and the record as JSON in a script
// element. write_network_page reads Leaflet before it touches the output, so a missing library
// leaves an existing page as it was. write_page then fixes the order of the parts and write_data
// turns the record into JSON. Both append straight to the sink's text, which hand_on passes to the
// stream or the file being replaced.
const char* const leaflet_directory = "/usr/share/javascript/leaflet";

namespace {

// The page goes to the caller's stream, or a file being replaced, as it is made: the page
// of a large list is never held as one text beside its record.
using page_sink = piece_sink;

// Called after an element is complete, so the text can pass piece_size by the length of that
// element before it goes.
void piece_made(page_sink& to) {
    if (to.text.size() >= piece_size) hand_on(to);
}

// The rows of a list in the page's data, one a line, each in brackets and handed on as made.
template <typename T, typename F>
void append_rows(page_sink& to, const std::vector<T>& rows, F append_row) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // The comma stands before every row but the first, as JSON allows none after the last; an
        // empty list adds nothing between the caller's brackets.
        to.text += i ? ",\n[" : "\n[";
        append_row(rows[i]);
        to.text += ']';
        piece_made(to);
    }
}

// Leaflet as the page carries it.
struct leaflet_files {
    std::string script, style;
};

bool read_leaflet_file(const std::string& path, std::string& content, std::string& error) {
    int reason = 0;
    if (read_whole_file(path.c_str(), content, &reason)) return true;
    error = "cannot read " + path + ": " + file_error_text(reason) +
            " (the page needs Leaflet: install the Debian package libjs-leaflet)";
    return false;
}

// The note of a source map that is not beside the page goes: a browser's tools would
// look for it.
void drop_source_map_note(std::string& text, std::string_view note) {
    // The last occurrence is taken, so the same words earlier in the text stay.
    size_t at = text.rfind(note);
    if (at == std::string::npos) return;
    size_t end = text.find('\n', at);
    // The rest of the line goes with its newline: "a\n//# sourceMappingURL=x\nb" becomes "a\nb".
    // In the style this also takes a closing comment mark on that line. Without a newline
    // everything to the end goes.
    text.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
}

// The style's images (url(images/NAME)) as data: URLs, as a page from a disk has no
// folder of images beside it.
bool inline_images(const std::string& dir, std::string& style, std::string& error) {
    const std::string_view mark = "url(images/";
    std::string out;
    size_t from = 0;
    for (size_t at; (at = style.find(mark, from)) != std::string::npos;) {
        size_t name_at = at + mark.size(), end = style.find(')', name_at);
        // An unclosed url( ends the search, and the append after the loop copies the rest
        // unchanged.
        if (end == std::string::npos) break;
        std::string bytes;
        if (!read_leaflet_file(dir + "/images/" + style.substr(name_at, end - name_at), bytes, error)) return false;
        out.append(style, from, at - from);
        out += "url(data:image/png;base64,";
        out += base64_text(bytes);
        // Resumes at the closing parenthesis, not after it, so that it is copied with the next
        // stretch: "a url(images/x.png) b" gives "a ", the data URL, then ") b".
        from = end;
    }
    out.append(style, from);
    // The caller's style is replaced only once every image has been read; a failure leaves it
    // whole.
    style = std::move(out);
    return true;
}

bool read_leaflet(const char* dir, leaflet_files& files, std::string& error) {
    std::string folder = dir;
    if (!read_leaflet_file(folder + "/leaflet.js", files.script, error) ||
        !read_leaflet_file(folder + "/leaflet.css", files.style, error) || !inline_images(folder, files.style, error))
        return false;
    drop_source_map_note(files.script, "//# sourceMappingURL=");
    drop_source_map_note(files.style, "/*# sourceMappingURL=");
    return true;
}

// A text of the record as a JSON string inside the page.
void append_text(std::string& out, const std::string& cp437) { out += script_safe_json(json_string(cp437)); }

void append_fixed(std::string& out, double value, int decimals) {
    // Room for the longest double in fixed form, 309 digits before the point, with sign and
    // decimals, so the conversion's error code is not looked at.
    char text[400];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string_view digits(text, written.ptr - text);
    // trailing zeros say nothing; "-0" is 0
    if (digits.find('.') != std::string_view::npos) {
        while (digits.back() == '0') digits.remove_suffix(1);
        if (digits.back() == '.') digits.remove_suffix(1);
    }
    if (digits == "-0") digits = "0";
    out += digits;
}

// Five decimals of a degree are a metre; a longitude rounded to them stays within
// (-180, 180].
void append_lat_lon(std::string& out, page_point p) {
    append_fixed(out, p.lat, 5);
    out += ',';
    // Rounded first, then wrapped: -179.999999 rounds to -180 and becomes 180. Wrapped first, it
    // would still be printed as -180.
    append_fixed(out, within_half_turn(std::round(p.lon * 1e5) / 1e5), 5);
}

void append_colour(std::string& out, uint32_t rgb) {
    char text[16];
    // Padding to six digits keeps leading zeros, 0xFF giving "#0000ff"; the mask keeps higher bits
    // from making it longer.
    snprintf(text, sizeof text, "\"#%06x\"", static_cast<unsigned>(rgb & 0xFFFFFF));
    out += text;
}

void append_keys(std::string& out, const std::vector<page_key>& keys) {
    out += '[';
    for (size_t i = 0; i < keys.size(); ++i) {
        out += i ? ",{\"word\":" : "{\"word\":";
        append_text(out, keys[i].word);
        out += ",\"colour\":";
        append_colour(out, keys[i].rgb);
        out += ",\"label\":";
        append_text(out, keys[i].label);
        out += '}';
    }
    out += ']';
}

// The record as the page's script reads it; the lists as arrays of arrays, each
// element in the order network.js names it.
void write_data(const network_page& page, page_sink& to) {
    // A reference to the sink's own string, so it stays good in the row functions below while
    // pieces are handed on between appends.
    std::string& out = to.text;
    out += "{\"title\":";
    append_text(out, page.title);
    out += ",\n\"map\":{\"name\":";
    append_text(out, page.map_name);
    out += ",\"keys\":";
    append_keys(out, page.line_keys);
    out += ",\"placeSizeScale\":";
    append_fixed(out, page.place_size_scale, 6);
    out += ",\"lines\":[";
    // A row is the key, then one flat array of numbers, two to a point: [key,[lat,lon,lat,lon]].
    append_rows(to, page.lines, [&](const page_line& line) {
        out += std::to_string(line.key);
        out += ",[";
        for (size_t k = 0; k < line.points.size(); ++k) {
            if (k) out += ',';
            append_lat_lon(out, line.points[k]);
            piece_made(to);  // a line of a large map may hold many points
        }
        out += ']';
    });
    out += "],\n\"places\":[";
    append_rows(to, page.places, [&](const page_place& p) {
        append_text(out, p.name);
        out += ',';
        append_lat_lon(out, p.at);
        out += ',';
        append_fixed(out, p.size, 3);
    });
    out += "]},\n\"servers\":{\"keys\":";
    append_keys(out, page.server_keys);
    out += ",\"list\":[";
    // Ten elements: five texts, height, latitude, longitude, grey as 1 or 0, and key. The script
    // reads them by position, so a change of order here needs the same change there.
    append_rows(to, page.servers, [&](const page_server& s) {
        for (const std::string* text : {&s.alias, &s.kind, &s.channel, &s.place, &s.location}) {
            append_text(out, *text);
            out += ',';
        }
        out += std::to_string(s.height_ft);
        out += ',';
        append_lat_lon(out, s.at);
        out += s.grey ? ",1," : ",0,";
        out += std::to_string(s.key);
    });
    out += "]},\n\"links\":{\"keys\":";
    append_keys(out, page.link_keys);
    out += ",\"list\":[";
    append_rows(to, page.links, [&](const page_link& l) {
        append_text(out, l.name);
        out += ',' + std::to_string(l.a) + ',' + std::to_string(l.b) + ',';
        // Goes in without quotes, so the text must read as a JSON number.
        out += miles_text(l.miles);
        out += ',' + std::to_string(l.key);
    });
    out += "]},\n\"coverage\":";
    if (!page.coverage) {
        out += "null}";
        return;
    }
    const page_overlay& c = *page.coverage;
    out += "{\"label\":";
    append_text(out, c.label);
    out += ",\"north\":";
    append_fixed(out, c.north, 6);
    out += ",\"south\":";
    append_fixed(out, c.south, 6);
    out += ",\"east\":";
    append_fixed(out, within_half_turn(c.east), 6);
    out += ",\"west\":";
    append_fixed(out, within_half_turn(c.west), 6);
    out += ",\"keys\":";
    append_keys(out, c.keys);
    out += ",\"png\":\"data:image/png;base64,";
    // Base64 has no quote, backslash or "<", so it needs no escaping here.
    out += base64_text(c.png);
    out += "\"}}";
}

// The title as the text of an HTML element, in UTF-8.
void append_html_text(std::string& out, const std::string& cp437) {
    // The bytes are taken as unsigned: where char is signed, those from 0x80 up would be negative
    // and fail both range tests. Control characters are dropped.
    for (unsigned char c : cp437) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c >= 0x80) append_utf8(out, c);
        else if (c >= 0x20) out += static_cast<char>(c);
    }
}

void write_page(const network_page& page, const leaflet_files& leaflet, page_sink& to) {
    std::string& out = to.text;
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"packetplan-check " PACKETPLAN_VERSION "\">\n<title>";
    append_html_text(out, page.title);
    out += "</title>\n<style>\n";
    out += leaflet.style;
    out += "\n</style>\n<style>\n";
    // After Leaflet's style, so that at equal specificity the page's own rules win.
    out += page_style;
    out += "</style>\n</head>\n<body>\n<div id=\"map\"></div>\n"
           "<noscript><p class=\"pp-noscript\">This map of the network needs JavaScript.</p></noscript>\n"
           "<script type=\"application/json\" id=\"network-data\">";
    write_data(page, to);
    out += "</script>\n<!--\n";
    out += leaflet_licence;
    out += "-->\n<script>\n";
    // Passes on what is gathered before the library's script is added, so that the buffer need not
    // hold both.
    hand_on(to);
    out += leaflet.script;
    out += "\n</script>\n<script>\n";
    // Comes last because scripts run in document order: the map's element, the data and Leaflet
    // are there by then.
    out += page_script;
    out += "</script>\n</body>\n</html>\n";
    // The remainder is usually shorter than a piece and would not reach the output without this.
    hand_on(to);
}

}  // namespace

std::string script_safe_json(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (c == '<') {
            out += "\\u003c";
        } else if (c == '\xE2' && i + 2 < json.size() && json[i + 1] == '\x80' &&
                   (json[i + 2] == '\xA8' || json[i + 2] == '\xA9')) {
            out += json[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Each three bytes become four digits, with "=" filling a short last group. The bytes 4D 61 make
// the group 0x4D6100, whose six-bit parts 19, 22 and 4 give "TWE=".
std::string base64_text(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t left = bytes.size() - i;
        // Through uint8_t, since a negative char would spread its sign over the upper bits and
        // push the first index past the table.
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (left > 1) group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (left > 2) group |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[group >> 18];
        out += digits[(group >> 12) & 63];
        out += left > 1 ? digits[(group >> 6) & 63] : '=';
        out += left > 2 ? digits[group & 63] : '=';
    }
    return out;
}

// An empty output or "-" means the caller's stream, which is left open; any other name is a file
// that is replaced at the commit. False comes with a message on err.
bool write_network_page(const network_page& page, const std::string& output, FILE* out, FILE* err,
                       const char* leaflet_dir) {
    leaflet_files leaflet;
    std::string error;
    if (!read_leaflet(leaflet_dir, leaflet, error)) {
        fprintf(err, "packetplan-check: %s\n", error.c_str());
        return false;
    }
    if (output.empty() || output == "-") {
        page_sink to{out, nullptr, {}};
        write_page(page, leaflet, to);
        return true;  // the stream is checked as it is closed
    }
    file_replacement file;
    // Zero means success; a failure here or at the commit ends in the one message below.
    int failure = begin_file_replacement(output.c_str(), file);
    if (!failure) {
        page_sink to{nullptr, &file, {}};
        try {
            write_page(page, leaflet, to);
        } catch (...) {
            abandon_file_replacement(file);  // out of memory part way: the old file stays
            throw;
        }
        failure = commit_file_replacement(file);
    }
    if (failure) {
        fprintf(err, "packetplan-check: cannot write %s: %s\n", output.c_str(), file_error_text(failure));
        return false;
    }
    return true;
}
