// SPDX-License-Identifier: GPL-3.0-or-later
// The answer of either mode of the Irregular Terrain Model once its path is prepared:
// the reference attenuation, the variability and the loss, with the intermediate values.
#pragma once

#include "radio/itm_path.h"

// Completes the result (whose warnings are those of the inputs) for the prepared path.
void answer_path(const itm_path& path, const itm_radio& radio, const itm_fractions& fractions, itm_result& result);
