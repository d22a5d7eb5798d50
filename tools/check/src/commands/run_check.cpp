// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/run_check.h"

#include <new>

#include "commands/check_line.h"
#include "commands/check_run.h"
#include "commands/command_table.h"
#include "commands/exit_status.h"
#include "core/state.h"
#include "inputs/location_hint.h"
#include "inputs/sites.h"

namespace {

// What the row needs read for this command line: the map list only when a picture is
// drawn on a map that the command line does not name or frame itself.
input_needs needs_for(const command_row& row, const check_options& options) {
    input_needs needs = row.needs;
    bool picture = !options.png.empty() || !options.kml.empty();
    bool framed = !options.map.empty() || !options.centre.empty() || !options.zoom.empty();
    needs.map_list = needs.map_list && picture && !framed;
    // A profile between two LOCATIONs stands on no server of the list; a coverage of a
    // LOCATION only draws them, when there is a list.
    bool located = !options.operands.empty();
    for (const std::string& word : options.operands) {
        lat_lon at;
        std::string error;
        located = located && (word == "home" || parse_location(word, false, at, error));
    }
    if (located && options.command == "profile") needs.servers = need_none;
    if (located && options.command == "coverage") needs.servers = need_optional;
    // The web page judges its links over the DEM when there is one.
    if (options.command == "export" && options.format == "html") needs.dem = need_optional;
    return needs;
}

// The hints for the LOCATIONs of the command line that lie far from the network.
void tell_far_locations(const check_run& run) {
    std::vector<std::string> words = run.options.operands;
    if (!run.options.centre.empty()) words.push_back(run.options.centre);
    for (const std::string& word : words) {
        std::string hint = far_location_hint(word, run.inputs.set, run.inputs.have_config, run.inputs.maps);
        if (!hint.empty()) fprintf(run.err, "packetplan-check: %s\n", hint.c_str());
    }
}

// The configuration's setting lines for the model's options that the command line did
// not give, then the model's inputs settled; false with a message naming the key and
// the configuration.
bool take_settings(const check_inputs& inputs, check_options& options, std::string& error) {
    std::vector<model_setting_line> lines;
    for (const config_setting& setting : inputs.settings) lines.push_back({setting.key, setting.value});
    return read_model_setting_lines(check_option_declarations(options), options.given, lines, inputs.config_path,
                                    options.model, error) &&
           settle_model_settings(options.model, options.settings, error);
}

}  // namespace

int run_failed(const check_run& run, const std::string& message) {
    fprintf(run.err, "packetplan-check: %s\n", message.c_str());
    return status_bad;
}

int run_check(const std::vector<std::string>& words, FILE* out, FILE* err) {
    check_options options;
    std::string error;
    switch (read_check_line(words, options, error)) {
        case line_help:
            fputs(check_usage().c_str(), out);
            return status_clean;
        case line_version:
            print_version("packetplan-check", out);
            return status_clean;
        case line_mistake:
            return report_usage_mistake("packetplan-check", error, err);
        case line_read:
            break;
    }
    const command_row& row = *find_command(options.command);
    state = program_state();
    check_inputs inputs;
    input_options reading{options.command, options.list,          options.config, options.channels,
                          options.spacing_khz, options.spacing_given, options.dems};
    if (!read_check_inputs(reading, needs_for(row, options), inputs, error)) {
        fprintf(err, "packetplan-check: %s\n", error.c_str());
        return status_bad;
    }
    if (!take_settings(inputs, options, error)) {
        fprintf(err, "packetplan-check: %s\n", error.c_str());
        return status_bad;
    }
    check_run run{options, inputs, options.format.empty() ? row.formats[0] : options.format, out, err};
    tell_far_locations(run);
    // The inputs read, what runs out of memory now is the answer's own work, not the
    // list (main says that of the reading).
    try {
        return row.run(run);
    } catch (const std::bad_alloc&) {
        fflush(out);
        fprintf(err, "packetplan-check: out of memory: %s%s needs more memory than there is\n", options.command.c_str(),
                inputs.have_dem ? " over the DEM" : "");
        return status_bad;
    }
}
