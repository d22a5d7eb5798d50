// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted device: the program runs unchanged, its keys come from a script, its
// clock is virtual, and the script's snap commands write snapshots of the screen.
#include "platform/device_script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/command_line.h"
#include "platform/device.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/screen_texts.h"
#include "platform/snapshot.h"
#include "platform/workdir.h"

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

// What the command line asked for besides a run: its options are read before any of
// them is acted on.
enum class wants { run, help, version };
wants wanted = wants::run;
std::string workdir;     // --workdir's directory
bool use_workdir = false;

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

const char help_text[] =
    "Usage: packetplan-headless [--workdir [DIR]] [--name FILE] [--time YYYY-MM-DDTHH:MM:SS]\n"
    "                           [--keys SCRIPT] [--snaps DIR]\n"
    "Runs packetplan on a scripted device: keys from a script, a virtual clock, and\n"
    "snapshots of the screen (NAME.png, NAME.txt, NAME.attr.txt). It runs in the\n"
    "current directory, which holds the data files.\n"
    "\n"
    "  --workdir [DIR]  run in DIR (default ~/packetplan), made when missing; when\n"
    "                   new or without plan.ini it is given the sample files it\n"
    "                   lacks; no file there is overwritten\n"
    "  --name FILE      the program's own file name as the program sees it\n"
    "  --time T         the local time at the start (default: now)\n"
    "  --keys SCRIPT    the key script, - for standard input (default: none)\n"
    "  --snaps DIR      where snapshots go (default: the working directory), made\n"
    "                   with its parents when missing\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Key script commands, one a line (# starts a comment): key K, raw A S, type TEXT,\n"
    "wait MS, snap NAME. The snapshot end is written as the program ends.\n"
    "Exit status: the program's own; 3 when the script is used up while the program\n"
    "waits for a key; 2 a mistake on the command line or in the key script, or a\n"
    "--snaps directory that cannot be made.\n"
    "See packetplan-headless(1).\n";

[[noreturn]] void usage(const std::string& message) { usage_mistake("packetplan-headless", message); }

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
    for (int i = 1; i < argc;) {
        std::string option = argv[i];
        if (option == "--help" || option == "--version") {
            wanted = option == "--help" ? wants::help : wants::version;
            return true;
        }
        if (take_workdir_option(argc, argv, &i, workdir)) {
            use_workdir = true;
            continue;
        }
        if (option != "--name" && option != "--time" && option != "--keys" && option != "--snaps") {
            error = (option[0] == '-' ? "unknown option " : "unexpected argument ") + option;
            return false;
        }
        if (i + 1 >= argc) {
            error = "the option " + option + " needs a value";
            return false;
        }
        std::string value = argv[i + 1];
        i += 2;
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
        } else {
            snaps_dir = value;
        }
    }
    return parse_script(keys_text, script, error);
}

const char* device_start(int argc, char** argv) {
    std::string error;
    if (!script_read_options(argc, argv, error)) usage(error);
    if (wanted == wants::help) {
        fputs(help_text, stdout);
        exit(0);
    }
    if (wanted == wants::version) {
        print_version("packetplan-headless");
        exit(0);
    }
    std::error_code made;
    // Snapshots named on the command line stay where the caller meant them.
    if (use_workdir) snaps_dir = std::filesystem::absolute(snaps_dir, made).string();
    std::filesystem::create_directories(snaps_dir, made);
    if (made || !std::filesystem::is_directory(snaps_dir)) {
        fprintf(stderr, "packetplan-headless: the snapshot directory %s cannot be made: %s\n", snaps_dir.c_str(),
                made ? made.message().c_str() : "a file of that name is in the way");
        exit(2);
    }
    std::string notice;
    if (use_workdir && !enter_working_directory(workdir, notice, error)) {
        fprintf(stderr, "packetplan-headless: %s\n", error.c_str());
        exit(1);
    }
    if (!notice.empty()) fprintf(stderr, "packetplan-headless: %s\n", notice.c_str());
    return program_name.c_str();
}

bool device_open(char*, int) { return true; }

namespace {

// A snapshot file that cannot be written is said once on the standard error stream;
// the run goes on, as the program knows nothing of it.
void take_snapshot(const std::string& name) {
    for (const snapshot_failure& f : write_snapshot(snaps_dir, name))
        fprintf(stderr, "packetplan-headless: cannot write the snapshot %s: %s\n", f.path.c_str(), file_error_text(f.error));
}

}  // namespace

void device_close(int) { take_snapshot("end"); }

bool device_next_key(int* ascii, int* scan) {
    for (;;) {
        if (next_command >= script.size()) {
            forget_screen_texts();  // the program waits for a key: what it showed was seen
            end_program(3);
        }
        const command& c = script[next_command];
        if (c.kind == command::snap) {
            take_snapshot(c.name);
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
