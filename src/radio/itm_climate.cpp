// SPDX-License-Identifier: GPL-3.0-or-later
#include <limits>

#include "radio/itm_variability.h"

// V_med, sigma_T- and sigma_T+ are curves of the effective distance for each climate
// that the model takes from Figure 10.13 of NBS Technical Note 101 and CCIR Report 238-3;
// the model's description names them but does not give them, so they are not known here.
time_curves climate_time_curves(itm_climate, double) { return {}; }

ducting_constants climate_ducting(itm_climate climate) {
    switch (climate) {
        case itm_equatorial: return {1.282, 1.224};
        case itm_continental_subtropical: return {2.161, 0.801};
        case itm_maritime_subtropical: return {1.282, 1.380};
        case itm_desert: return {std::numeric_limits<double>::infinity(), 0};
        case itm_continental_temperate: return {1.282, 1.224};
        case itm_maritime_temperate_land: return {1.282, 1.518};
        case itm_maritime_temperate_sea: return {1.282, 1.518};
    }
    return {};
}
