// The scripted device: the program runs unchanged, its keys come from a script, its
// clock is virtual, and the script's snap commands write snapshots of the screen.
#include "platform/device_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/device.h"
#include "platform/end.h"
#include "platform/snapshot.h"

namespace {

struct command {
    enum kind_t { key, wait, snap } kind;
    int ascii = 0, scan = 0;
    uint32_t ms = 0;
    std::string name;
};

std::vector<command> script;
size_t next_command = 0;
uint32_t command_reached_ms = 0;  // virtual time at which next_command became current
uint32_t virtual_ms = 0;
int64_t start_seconds = 0;        // local time of the start, counted as if it were UTC
std::string snaps_dir = ".";
std::string program_name;

// US-layout scan codes of the printable characters 32 to 126.
const char* const us_layout[] = {
    " ", "1!", "2@", "3#", "4$", "5%", "6^", "7&", "8*", "9(", "0)", "-_", "=+",
    "qQ", "wW", "eE", "rR", "tT", "yY", "uU", "iI", "oO", "pP", "[{", "]}",
    "aA", "sS", "dD", "fF", "gG", "hH", "jJ", "kK", "lL", ";:", "'\"", "`~", "\\|",
    "zZ", "xX", "cC", "vV", "bB", "nN", "mM", ",<", ".>", "/?"};
const int us_scan[] = {57, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                       26, 27, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53};

bool printable_key(char c, int* ascii, int* scan) {
    for (size_t i = 0; i < sizeof us_scan / sizeof us_scan[0]; ++i) {
        if (strchr(us_layout[i], c)) {
            *ascii = static_cast<unsigned char>(c);
            *scan = us_scan[i];
            return true;
        }
    }
    return false;
}

struct named_key {
    const char* name;
    int ascii, scan;
};
const named_key key_names[] = {
    {"Up", 0, 72},      {"Down", 0, 80},    {"Left", 0, 75},    {"Right", 0, 77},  {"PgUp", 0, 73},
    {"PgDn", 0, 81},    {"Home", 0, 71},    {"End", 0, 79},     {"Insert", 0, 82}, {"Delete", 0, 83},
    {"Escape", 27, 1},  {"Return", 13, 28}, {"Space", 32, 57},  {"Tab", 9, 15},    {"Backspace", 8, 14},
    {"F1", 0, 59},      {"F2", 0, 60},      {"F3", 0, 61},      {"F4", 0, 62},     {"F5", 0, 63},
    {"F6", 0, 64},      {"F7", 0, 65},      {"F8", 0, 66},      {"F9", 0, 67},     {"F10", 0, 68},
    {"F11", 0, 87},     {"F12", 0, 88}};

bool parse_key(const std::string& k, int* ascii, int* scan) {
    if (k.size() == 1) return printable_key(k[0], ascii, scan);
    for (const named_key& n : key_names) {
        if (k == n.name) {
            *ascii = n.ascii;
            *scan = n.scan;
            return true;
        }
    }
    return false;
}

bool parse_script(const std::string& text, std::vector<command>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb.empty() || verb[0] == '#') continue;
        command c{};
        std::string a, b;
        bool ok = true;
        if (verb == "key") {
            c.kind = command::key;
            ok = static_cast<bool>(words >> a) && parse_key(a, &c.ascii, &c.scan);
            out.push_back(c);
        } else if (verb == "raw") {
            c.kind = command::key;
            ok = static_cast<bool>(words >> c.ascii >> c.scan) && c.ascii >= 0 && c.ascii < 256 && c.scan >= 0 &&
                 c.scan < 256;
            out.push_back(c);
        } else if (verb == "type") {
            size_t at = line.find("type") + 4;
            if (at < line.size() && line[at] == ' ') ++at;
            for (size_t i = at; i < line.size() && ok; ++i) {
                c.kind = command::key;
                ok = printable_key(line[i], &c.ascii, &c.scan);
                out.push_back(c);
            }
        } else if (verb == "wait") {
            long ms = -1;
            c.kind = command::wait;
            ok = static_cast<bool>(words >> ms) && ms >= 0;
            c.ms = static_cast<uint32_t>(ms);
            out.push_back(c);
        } else if (verb == "snap") {
            c.kind = command::snap;
            ok = static_cast<bool>(words >> c.name) && c.name.find('/') == std::string::npos;
            out.push_back(c);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "key script line " + std::to_string(number) + " cannot be read: " + line;
            return false;
        }
    }
    return true;
}

bool parse_time(const std::string& text, int64_t* seconds) {
    struct tm t = {};
    char tail = 0;
    if (sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
               &t.tm_sec, &tail) != 6)
        return false;
    if (t.tm_mon < 1 || t.tm_mon > 12 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 || t.tm_min > 59 ||
        t.tm_sec > 59)
        return false;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    *seconds = timegm(&t);
    return true;
}

int64_t local_now() {
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    return timegm(&local);
}

[[noreturn]] void usage(const char* message) {
    fprintf(stderr,
            "packetplan-headless: %s\n"
            "usage: packetplan-headless [--name FILE] [--time YYYY-MM-DDTHH:MM:SS] [--keys SCRIPT] [--snaps DIR]\n",
            message);
    exit(2);
}

}  // namespace

bool script_reset(const std::string& text, const std::string& start, std::string& error) {
    std::vector<command> parsed;
    int64_t seconds = 0;
    if (!parse_script(text, parsed, error)) return false;
    if (!parse_time(start, &seconds)) {
        error = "the time " + start + " is not of the form YYYY-MM-DDTHH:MM:SS";
        return false;
    }
    script = parsed;
    next_command = 0;
    command_reached_ms = virtual_ms = 0;
    start_seconds = seconds;
    return true;
}

void script_set_snaps_dir(const std::string& dir) { snaps_dir = dir; }

bool script_read_options(int argc, char** argv, std::string& error) {
    program_name = argv[0];
    std::string keys_text;
    start_seconds = local_now();
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (i + 1 >= argc) {
            error = "the option " + option + " needs a value";
            return false;
        }
        std::string value = argv[++i];
        if (option == "--name") {
            program_name = value;
        } else if (option == "--time") {
            if (!parse_time(value, &start_seconds)) {
                error = "the time " + value + " is not of the form YYYY-MM-DDTHH:MM:SS";
                return false;
            }
        } else if (option == "--keys") {
            std::stringstream buffer;
            if (value == "-") {
                buffer << std::cin.rdbuf();
            } else {
                std::ifstream in(value);
                if (!in) {
                    error = "cannot read the key script " + value;
                    return false;
                }
                buffer << in.rdbuf();
            }
            keys_text = buffer.str();
        } else if (option == "--snaps") {
            snaps_dir = value;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return parse_script(keys_text, script, error);
}

const char* device_start(int argc, char** argv) {
    std::string error;
    if (!script_read_options(argc, argv, error)) usage(error.c_str());
    return program_name.c_str();
}

bool device_open(char*, int) { return true; }

void device_close(int) { write_snapshot(snaps_dir, "end"); }

bool device_next_key(int* ascii, int* scan) {
    for (;;) {
        if (next_command >= script.size()) end_program(3);
        const command& c = script[next_command];
        if (c.kind == command::snap) {
            write_snapshot(snaps_dir, c.name);
        } else if (c.kind == command::wait) {
            if (virtual_ms - command_reached_ms < c.ms) {
                ++virtual_ms;
                return false;
            }
        } else {
            *ascii = c.ascii;
            *scan = c.scan;
            ++next_command;
            command_reached_ms = virtual_ms;
            return true;
        }
        ++next_command;
        command_reached_ms = virtual_ms;
    }
}

uint32_t device_clock_ms() { return virtual_ms; }

void device_wait_until(uint32_t ms) {
    if (static_cast<int32_t>(ms - virtual_ms) > 0) virtual_ms = ms;
}

int64_t device_calendar_seconds() { return start_seconds + virtual_ms / 1000; }

void device_local_time(int64_t seconds, struct tm* out) {
    time_t t = static_cast<time_t>(seconds);
    gmtime_r(&t, out);
}
