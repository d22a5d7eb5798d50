// SPDX-License-Identifier: GPL-3.0-or-later
#include "answers/terrain_reach.h"

#include <cstdio>

#include "answers/terrain_paths.h"
#include "radio/budget.h"
#include "radio/for_each_path.h"
#include "radio/loss_bound.h"

bool surely_unheard(const terrain_settings& settings, path_end a, path_end b, double frequency_mhz) {
    return !may_hear(settings, a.at, b.at, frequency_mhz);
}

bool terrain_reach(const server_set& set, const dem_set* dem, const terrain_settings& settings, lat_lon at,
                   int height_ft, std::vector<char>& heard, std::string& error) {
    const auto& s = set.servers;
    path_end here{at, static_cast<double>(height_ft)};
    heard.assign(s.size(), 0);
    if (!dem) {
        for (size_t i = 0; i < s.size(); ++i)
            if (s[i].placed)
                heard[i] = link_by_length(here, end_of(s[i]), path_frequency_mhz(settings, s[i].channel_hz, 0), settings)
                               .figures.margin_db >= 0;
        return true;
    }
    dem_cursor cursor(*dem);
    double ground = 0;
    std::string why;
    if (!dem_ground_or_why(cursor, at, ground, why)) {
        char text[120];
        snprintf(text, sizeof text, "the new server's site %.4f,%.4f ", at.lat, at.lon);
        error = text + why;
        return false;
    }
    std::vector<double> grounds = site_grounds(*dem, set);
    auto horizons_reach = [&](size_t i) {
        return great_circle_miles(at, s[i].at) <= radio_horizon(height_ft) + s[i].radius_miles;
    };
    for_each_path(*dem, s.size(), [&](size_t i, dem_cursor& c) {
        if (!s[i].placed) return;
        double mhz = path_frequency_mhz(settings, s[i].channel_hz, 0);
        if (std::isnan(grounds[i])) {
            heard[i] = horizons_reach(i);
            return;
        }
        if (surely_unheard(settings, here, end_of(s[i]), mhz)) return;
        terrain_link link = judge_link(c, here, end_of(s[i]), mhz, settings, detail_clearance);
        heard[i] = judged(link) ? link.figures.margin_db >= 0 : horizons_reach(i);
    });
    return true;
}
