// SPDX-License-Identifier: GPL-3.0-or-later
// The reference attenuation of the Irregular Terrain Model (the algorithm's section 4):
// a curve of the distance in three pieces, line of sight, diffraction and scatter, each
// fitted through values of its region's physics at a few distances.
#pragma once

#include "radio/itm_path.h"

// The diffraction region's line Aed + md d (4.2)-(4.8), and the clutter factor Afo (4.10)
// that its attenuation carries.
struct diffraction_line {
    double intercept_db = 0, slope_db_per_m = 0;  // Aed, md
    double clutter_db = 0;                       // Afo
};
diffraction_line diffraction_line_of(const itm_path& path);

// Adiff(s) (4.9)-(4.20): knife edges and the rounded Earth, weighted.
double diffraction_attenuation(const itm_path& path, double s, double clutter_db);

// The line-of-sight region's curve Ael + K1 d + K2 ln(d / dLs) (4.26)-(4.42).
struct line_of_sight_curve {
    double intercept_db = 0, k1 = 0, k2 = 0;  // Ael, K1 (dB/m), K2 (dB)
};
line_of_sight_curve line_of_sight_curve_of(const itm_path& path, const diffraction_line& diffraction);

// Alos(s) (4.43)-(4.51): extended diffraction and two rays, weighted.
double line_of_sight_attenuation(const itm_path& path, const diffraction_line& diffraction, double s);

// The scatter region's line Aes + ms d from dx on (4.52)-(4.59); dx infinite when the
// scatter is not defined for the path.
struct scatter_line {
    double intercept_db = 0, slope_db_per_m = 0;  // Aes, ms
    double start_m = 0;                          // dx
};
scatter_line scatter_line_of(const itm_path& path, const diffraction_line& diffraction);

// The two parts of Ascat(s) (4.60)-(4.67): 10 log(k H theta^4) + F(theta s, Ns), and the
// frequency gain function H0; not defined where both r1 and r2 are below 0.2.
struct scatter_terms {
    bool defined = false;
    double angle_db = 0, gain_db = 0;
};
scatter_terms scatter_terms_at(const itm_path& path, double s);

// The reference attenuation at the path's distance (4.1) and the region it falls in.
struct reference_attenuation {
    double attenuation_db = 0;
    itm_mode mode = itm_line_of_sight;
};
reference_attenuation reference_attenuation_of(const itm_path& path);
