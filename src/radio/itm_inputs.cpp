// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/itm_inputs.h"

#include <cmath>

#include "radio/itm_path.h"

namespace {

bool positive(double x) { return std::isfinite(x) && x > 0; }

}  // namespace

itm_error check_radio(const itm_radio& radio, unsigned& warnings) {
    if (!positive(radio.frequency_mhz)) return itm_error_frequency;
    if (!(radio.permittivity >= 1) || !(radio.conductivity >= 0) || !std::isfinite(radio.permittivity) ||
        !std::isfinite(radio.conductivity))
        return itm_error_ground;
    if (radio.climate < itm_equatorial || radio.climate > itm_maritime_temperate_sea) return itm_error_climate;
    if (radio.polarisation != itm_horizontal && radio.polarisation != itm_vertical) return itm_error_ground;
    if (radio.frequency_mhz < 20 || radio.frequency_mhz > 20000) warnings |= itm_warn_frequency;
    return itm_ok;
}

itm_error check_fractions(const itm_fractions& fractions, unsigned& warnings) {
    int mode = fractions.variability % 10, left_out = fractions.variability / 10;
    if (fractions.variability < 0 || mode > itm_broadcast || left_out > 3) return itm_error_variability;
    for (double pct : {fractions.time_pct, fractions.location_pct, fractions.situation_pct}) {
        if (!(pct > 0 && pct < 100)) return itm_error_fraction;
        if (pct < 0.1 || pct > 99.9) warnings |= itm_warn_fraction;
    }
    return itm_ok;
}

itm_error check_refractivity(double ns) {
    if (!std::isfinite(ns) || ns < 0 || !(effective_curvature(ns) > 0)) return itm_error_refractivity;
    return itm_ok;
}

itm_error check_path(double distance_m, const double antenna_m[2], double ns, unsigned& warnings) {
    if (!positive(distance_m)) return itm_error_distance;
    for (int j = 0; j < 2; ++j) {
        if (!positive(antenna_m[j])) return itm_error_antenna;
        if (antenna_m[j] < 0.5 || antenna_m[j] > 3000) warnings |= itm_warn_antenna;
    }
    if (itm_error e = check_refractivity(ns); e != itm_ok) return e;
    if (distance_m < 1e3 || distance_m > 2000e3) warnings |= itm_warn_distance;
    if (ns < 250 || ns > 400) warnings |= itm_warn_refractivity;
    return itm_ok;
}

itm_error check_profile(std::span<const double> heights, double step_m, const double antenna_m[2]) {
    if (heights.size() < 2 || !positive(step_m)) return itm_error_profile;
    for (double z : heights)
        if (!std::isfinite(z)) return itm_error_profile;
    for (int j = 0; j < 2; ++j)
        if (!positive(antenna_m[j])) return itm_error_antenna;
    return itm_ok;
}

itm_fractions itm_reliability_confidence(int variability, double reliability_pct, double confidence_pct) {
    itm_fractions f;
    f.variability = variability;
    f.time_pct = reliability_pct;
    f.location_pct = 50;
    f.situation_pct = confidence_pct;
    return f;
}

const char* itm_error_text(itm_error error) {
    switch (error) {
        case itm_ok: return "no error";
        case itm_error_frequency: return "the frequency is not a positive number";
        case itm_error_distance: return "the distance is not a positive number";
        case itm_error_antenna: return "an antenna height is not a positive number";
        case itm_error_ground:
            return "the ground's permittivity is below 1, its conductivity negative, or the polarisation unknown";
        case itm_error_refractivity:
            return "the surface refractivity is negative or too large for the Earth's curvature";
        case itm_error_climate: return "the radio climate is not one of 1 to 7";
        case itm_error_variability: return "the mode of variability is not 0 to 3 with 10 and 20 added";
        case itm_error_fraction: return "a percentage is not strictly between 0 and 100";
        case itm_error_terrain: return "the terrain irregularity is negative or a siting is not 0 to 2";
        case itm_error_profile:
            return "the profile has fewer than two heights, a step not positive, or a height that is not a number";
    }
    return "unknown error";
}

const char* itm_warning_text(itm_warning warning) {
    switch (warning) {
        case itm_warn_frequency: return "frequency outside 20 MHz to 20 GHz";
        case itm_warn_distance: return "distance outside 1 km to 2000 km";
        case itm_warn_antenna: return "antenna height outside 0.5 m to 3000 m";
        case itm_warn_refractivity: return "surface refractivity outside 250 to 400 N-units";
        case itm_warn_fraction: return "percentage outside 0.1 to 99.9";
        case itm_warn_heights_raised: return "line of sight beyond the estimated horizons: effective heights raised";
        case itm_warn_no_time_curves: return "the climate's curves of time variability are not known: left out";
    }
    return "unknown warning";
}
