// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/profile.h"

#include <cstdio>

#include "answers/terrain_paths.h"

// Looks up a before b and stops at the first site without ground, so when both lie outside error
// names only a.
bool sites_on_dem(const dem_set& dem, const terrain_site& a, const terrain_site& b, std::string& error) {
    dem_cursor cursor(dem);
    for (const terrain_site* site : {&a, &b}) {
        double h;
        std::string why;
        if (dem_ground_or_why(cursor, site->at, h, why)) continue;
        char text[200];
        // A very long name is cut to fit text; why is joined on afterwards and so stays whole.
        snprintf(text, sizeof text, "the site %s (%.4f,%.4f) ", site->name.c_str(), site->at.lat, site->at.lon);
        error = text + why;
        return false;
    }
    return true;
}

bool answer_profile(const server_set& set, bool have_config, const dem_set& dem, const terrain_settings& settings,
                    const std::string& a, const std::string& b, int height_a_ft, int height_b_ft,
                    profile_answer& answer, std::string& error) {
    if (!find_site(set, have_config, a, answer.a, error) || !find_site(set, have_config, b, answer.b, error)) return false;
    // Any negative height keeps the one find_site filled in, while 0 replaces it; this must come
    // before judge_link reads the heights.
    if (height_a_ft >= 0) answer.a.height_ft = height_a_ft;
    if (height_b_ft >= 0) answer.b.height_ft = height_b_ft;
    // Only the two ends are checked here: a gap in the DEM between them still returns true, with
    // link telling of it as no_terrain.
    if (!sites_on_dem(dem, answer.a, answer.b, error)) return false;
    answer.frequency_mhz = path_frequency_mhz(settings, answer.a.channel_hz, answer.b.channel_hz);
    dem_cursor cursor(dem);
    answer.link = judge_link(cursor, {answer.a.at, static_cast<double>(answer.a.height_ft)},
                             {answer.b.at, static_cast<double>(answer.b.height_ft)}, answer.frequency_mhz, settings,
                             detail_clear_heights, &answer.profile);
    return true;
}
