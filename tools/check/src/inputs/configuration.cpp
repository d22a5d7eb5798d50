// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/configuration.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "program/startup.h"

bool read_configuration(const std::string& path, bool required, bool& have_config, std::vector<std::string>& dems,
                        std::vector<config_setting>& settings, std::string& error) {
    int reason = 0;
    FILE* file = open_data_file(path.c_str(), "r", &reason);
    have_config = file != nullptr;
    if (!file) {
        // No plan.ini is none; one that is there but cannot be read is not taken as none.
        if (!required && reason == ENOENT) return true;
        error = "cannot read the configuration " + path + ": " + strerror(reason);
        return false;
    }
    settings.clear();
    read_config_words(file, &settings);
    dems = config_dem_paths(settings, path);
    fclose(file);
    derive_list_paths();
    return true;
}
