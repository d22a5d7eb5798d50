// SPDX-License-Identifier: GPL-3.0-or-later
#include "coverage_area.h"

#include <cmath>

terrain_verdict cell_verdict(float ratio, float loss) {
    if (std::isnan(loss)) return verdict_no_terrain;
    return std::isnan(ratio) ? verdict_clear : verdict_of(ratio);
}
