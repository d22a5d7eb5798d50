// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/check_inputs.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/state.h"
#include "inputs/configuration.h"
#include "platform/files.h"

namespace {

// The plan that --channels names, else the one the configuration names, else the
// program's; --spacing over its spacing.
bool read_plan(const input_options& options, check_inputs& inputs, std::string& error) {
    inputs.plan = program_plan();
    // The configuration's plan counts only when --channels is absent and a configuration was read,
    // so read_configuration has to run before this.
    bool configured = options.channels.empty() && inputs.have_config && state.channel_plan_path[0];
    // A shortened name could point to another file, so it is refused. The limit quoted is one less
    // than the array, which also holds the closing zero.
    if (configured && state.channel_plan_path_cut) {
        error = "the channels= file name in " + inputs.config_path + " is longer than " +
                std::to_string(sizeof state.channel_plan_path - 1) + " characters";
        return false;
    }
    std::string path = configured ? state.channel_plan_path : options.channels;
    // 0 tells read_channel_plan that no spacing was given, so the file's own applies; 12.5 kHz
    // becomes 12500.
    long spacing_hz = options.spacing_given ? std::lround(options.spacing_khz * 1000) : 0;
    if (!path.empty() && !read_channel_plan(path, spacing_hz, inputs.plan, error)) {
        if (configured) error += " (named in " + inputs.config_path + ")";
        return false;
    }
    if (path.empty()) {
        // Without a plan file the spacing option applies even when it was not given, through its
        // default. It must be a multiple of the step: 20 kHz passes, while 12.5 kHz leaves 2500
        // over 10000 and is refused.
        inputs.plan.spacing_hz = std::lround(options.spacing_khz * 1000);
        if (inputs.plan.spacing_hz % inputs.plan.step_hz != 0) {
            char text[400];
            snprintf(text, sizeof text, "--spacing %.2f needs --channels FILE: the program's channels stand on a 10 kHz step",
                     options.spacing_khz);
            error = text;
            return false;
        }
    }
    // Reached only when the plan has passed its checks, so a refused one never replaces the plan
    // in use.
    use_plan(inputs.plan);
    return true;
}

}  // namespace

// The configuration comes first because the plan and the DEM paths can come from it. The first
// failure ends the reading, and inputs then holds only what was read before it.
bool read_check_inputs(const input_options& options, const input_needs& needs, check_inputs& inputs,
                       std::string& error) {
    inputs.config_path = options.config.empty() ? "plan.ini" : options.config;
    std::vector<std::string> config_dems;
    if (needs.configuration != need_none &&
        !read_configuration(inputs.config_path, !options.config.empty(), inputs.have_config, config_dems,
                            inputs.settings, error))
        return false;
    if (needs.plan != need_none && !read_plan(options, inputs, error)) return false;
    if (needs.servers != need_none) {
        std::string path = options.list.empty() ? state.server_path : options.list;
        // A list the answer only draws is none when it is missing; one that --list
        // names, or that is there, is read (and one that cannot be read is a mistake).
        bool missing = needs.servers == need_optional && options.list.empty() &&
                       !std::filesystem::exists(resolve_data_name(path.c_str()));
        if (missing)
            inputs.set.path = path;
        else if (!read_server_set(path, inputs.set, error))
            return false;
    }
    if (needs.dem != need_none) {
        // DEMs given as options replace the configuration's, they are not added to them.
        inputs.dem_paths = options.dems.empty() ? config_dems : options.dems;
        if (needs.dem == need_required && inputs.dem_paths.empty()) {
            error = options.command + " needs a DEM: --dem PATH, or a line dem=PATH in plan.ini";
            return false;
        }
        if (!inputs.dem_paths.empty() && !open_dem(inputs.dem_paths, inputs.dem, error)) return false;
        // Set only after the DEM has opened. An optional DEM with no path leaves it false and is
        // no mistake.
        inputs.have_dem = !inputs.dem_paths.empty();
    }
    // Map places and lists depend on a configuration; without one they are skipped and the call
    // still succeeds.
    if (inputs.have_config && needs.map_places) read_map_places(inputs.maps);
    if (inputs.have_config && needs.map_list) read_map_list_entries(inputs.maps);
    return true;
}
