#include "files/server_list.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "platform/console.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

// A field is read in pieces of at most this many characters, the rest of a longer
// run counting as a further field; a piece this long cannot be stored.
const int field_piece = server_field_length + 1;

struct record_fields {
    char field[4][field_piece + 1];
    int count;  // fields found on the line
};

void split_fields(const char* line, record_fields& out) {
    out.count = 0;
    const char* p = line;
    for (;;) {
        while (*p && isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        int n = 0;
        char piece[field_piece + 1];
        while (n < field_piece && p[n] && !isspace(static_cast<unsigned char>(p[n]))) {
            piece[n] = p[n];
            ++n;
        }
        piece[n] = '\0';
        p += n;
        if (out.count < 4) copy_text(out.field[out.count], piece);
        ++out.count;
    }
}

[[noreturn]] void refuse(FILE* file, const char* format, const char* line) {
    fclose(file);
    console_print(format, line);
    end_program(1);
}

bool leading_sw(const char* kind) {
    return tolower(static_cast<unsigned char>(kind[0])) == 's' && tolower(static_cast<unsigned char>(kind[1])) == 'w';
}

// The usage letter of a server of this kind. On an alternate channel that already
// has servers, a switch must both be named one and carry the leading "sw".
char usage_letter(const char* kind, bool strict_switch) {
    if (contains(kind, "YCCC")) return 'Y';
    if (contains(kind, "node")) return 'N';
    bool named = contains(kind, "ampr") || contains(kind, "switch");
    bool switch_like = strict_switch ? named && leading_sw(kind) : named || leading_sw(kind);
    return switch_like ? 'S' : 'B';
}

void add_letter(char (&entry)[10], char letter) {
    const char text[2] = {letter, '\0'};
    if (strcmp(entry, "nothing") == 0)
        copy_text(entry, text);
    else if (!strchr(entry, letter))
        append_text(entry, text);
}

void add_usage(const char* channel, const char* kind) {
    for (int j = 0; j < 25; ++j) {
        if (contains(channel, program_state::standard_freqs[j])) {
            add_letter(state.standard_usage[j], usage_letter(kind, false));
            return;
        }
    }
    for (int j = 0; j < 23; ++j) {
        if (contains(channel, program_state::alternate_freqs[j])) {
            char (&entry)[10] = state.alternate_usage[j];
            add_letter(entry, usage_letter(kind, strcmp(entry, "nothing") != 0));
            return;
        }
    }
}

// Asks whether to create the missing list and makes it with its two default lines;
// the list appears only complete, or the program ends saying why it could not.
FILE* create_server_list() {
    run_shell("cls");
    console_print("Cannot find file %s. Shall we create one? y/n: ", state.server_path);
    int answer = read_key_echo();
    if (answer != 'y' && answer != 'Y') end_program(1);
    int error = replace_file_content(state.server_path,
                                     "145.55 SAREX (SpaceShuttle)/MIR unk\n"
                                     "145.79 NationalAPRS everywhereUSA unk\n");
    FILE* in = error ? nullptr : open_data_file(state.server_path, "r", &error);
    if (!in) {
        console_print("\nCannot create file %s: %s.\n", state.server_path, file_error_text(error));
        end_program(1);
    }
    return in;
}

}  // namespace

bool is_comment_line(const char* line) { return line[0] == '#' || line[0] == ' '; }

void load_servers() {
    remove_leftover_temporary(state.server_path);
    int error = 0;
    FILE* file = open_data_file(state.server_path, "r", &error);
    // Only a missing list is made anew; one that exists but cannot be read is never
    // replaced.
    if (!file && data_file_exists(state.server_path)) {
        console_print("Cannot read file %s: %s.\n", state.server_path, file_error_text(error));
        end_program(1);
    }
    if (!file) file = create_server_list();

    for (auto& entry : state.standard_usage) copy_text(entry, "nothing");
    for (auto& entry : state.alternate_usage) copy_text(entry, "nothing");
    memset(state.server_table, 0, sizeof state.server_table);
    int records = 0;

    char line[server_line_size];
    while (read_text_line(file, line, sizeof line)) {
        if (is_comment_line(line)) continue;
        if (records == max_server_records) refuse(file, "%s", "Data file exceeds array size - data lost.\n");
        record_fields fields;
        split_fields(line, fields);
        if (fields.count != 4) refuse(file, "%s does not contain 4 segments", line);
        for (const auto& field : fields.field)
            if (strlen(field) > static_cast<size_t>(server_field_length))
                refuse(file, "%s holds a field longer than 34 characters", line);
        const char* location = fields.field[3];
        if (contains(location, "[") && strlen(location) < 8) refuse(file, "%s GS does not contain 8 characters", line);
        if (contains(location, "<") && (!contains(location, ">") || !contains(location, "/")))
            refuse(file, "%s lat/lon format is incorrect", line);
        for (int f = 0; f < 4; ++f) copy_text(state.server_table[4 * records + f], fields.field[f]);
        add_usage(fields.field[0], fields.field[1]);
        ++records;
    }
    fclose(file);
    state.server_string_count = 4 * records;
}
