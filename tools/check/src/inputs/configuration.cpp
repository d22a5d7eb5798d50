// SPDX-License-Identifier: GPL-3.0-or-later
#include "inputs/configuration.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "program/startup.h"

namespace {

std::vector<std::string> config_dem_paths(const std::vector<config_setting>& settings, const std::string& config_path) {
    std::vector<std::string> paths;
    std::string directory = std::filesystem::path(config_path).parent_path().string();
    for (const config_setting& setting : settings) {
        if (setting.key != "dem" || setting.value.empty()) continue;
        std::string value = setting.value;
        if (value[0] != '/' && !directory.empty() && value.rfind("/vsi", 0) != 0) value = directory + "/" + value;
        paths.push_back(value);
    }
    return paths;
}

}  // namespace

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
