// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/server_list.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/state.h"
#include "core/text.h"
#include "files/channel_plan.h"
#include "files/server_record.h"
#include "platform/console.h"
#include "platform/end.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace {

[[noreturn]] void refuse(FILE* file, const char* format, const char* line) {
    fclose(file);
    console_print(format, line);
    end_program(1);
}

// As refuse, followed on a line of its own by where the record stands and what its
// line should have held.
[[noreturn]] void refuse_record(FILE* file, const char* format, const char* line, int line_number,
                                const char* expected) {
    fclose(file);
    console_print(format, line);
    console_print("\n%s, line %d: expected %s.\n", state.server_path, line_number, expected);
    end_program(1);
}

void add_letter(char (&entry)[10], char letter) {
    const char text[2] = {letter, '\0'};
    if (strcmp(entry, "nothing") == 0)
        copy_text(entry, text);
    else if (!strchr(entry, letter))
        append_text(entry, text);
}

void add_usage(const char* channel, const char* kind) {
    for (int j = 0; j < channels_in_table(0); ++j) {
        if (contains(channel, channel_at(0, j))) {
            add_letter(state.standard_usage[j], usage_letter(kind, false));
            return;
        }
    }
    for (int j = 0; j < channels_in_table(1); ++j) {
        if (contains(channel, channel_at(1, j))) {
            char (&entry)[10] = state.alternate_usage[j];
            // The stricter switch rule is the program's own, for its alternate channels.
            add_letter(entry, usage_letter(kind, !state.plan_count && strcmp(entry, "nothing") != 0));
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

    read_server_list_pieces(file, [&](const server_list_piece& piece) {
        const char* line = piece.text;
        if (piece.unended || is_comment_line(line)) return true;
        if (records == max_server_records) refuse(file, "%s", "Data file exceeds array size - data lost.\n");
        server_fields fields;
        split_server_fields(line, fields);
        if (record_fault fault = server_record_fault(fields)) {
            record_fault_texts texts = fault_texts(fault, fields);
            refuse_record(file, texts.refusal, line, piece.line, texts.expected);
        }
        for (int f = 0; f < 4; ++f) copy_text(state.server_table[4 * records + f], fields.field[f]);
        add_usage(fields.field[0], fields.field[1]);
        ++records;
        return true;
    });
    fclose(file);
    state.server_string_count = 4 * records;
}
