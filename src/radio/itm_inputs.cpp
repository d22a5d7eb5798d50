// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/itm_inputs.h"

#include <cmath>

#include "radio/itm_path.h"

namespace {

// Screens the model's inputs before a loss is computed from them. A check returns the first error
// it meets, while values merely outside the design ranges are OR-ed into the caller's warnings, so
// the flags of several checks add up. The tests that lead to an error are phrased so that NaN
// fails them.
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
    // Two settings share one number: the units digit is the mode, the tens digit what is left out,
    // so 12 gives mode 2 and left_out 1. A negative value needs its own test below, since -1 gives
    // mode -1 and left_out 0, which pass both upper bounds.
    int mode = fractions.variability % 10, left_out = fractions.variability / 10;
    if (fractions.variability < 0 || mode > itm_broadcast || left_out > 3) return itm_error_variability;
    for (double pct : {fractions.time_pct, fractions.location_pct, fractions.situation_pct}) {
        if (!(pct > 0 && pct < 100)) return itm_error_fraction;
        if (pct < 0.1 || pct > 99.9) warnings |= itm_warn_fraction;
    }
    return itm_ok;
}

itm_error check_refractivity(double ns) {
    // The curvature falls as Ns grows and reaches zero near Ns = 549.6. Beyond that
    // smooth_horizon_of would divide by zero or take the root of a negative number.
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
    // Heights below sea level pass, but one NaN would spread through the running sums to all later
    // entries.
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
