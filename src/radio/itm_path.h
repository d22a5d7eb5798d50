// SPDX-License-Identifier: GPL-3.0-or-later
// The path as the Irregular Terrain Model sees it: the preparatory values of the
// algorithm's section 3 (wave number, the Earth's effective curvature, the ground's
// transfer impedance, horizons and effective heights), in either mode.
#pragma once

#include <complex>

#include "radio/itm.h"

struct itm_path {
    bool point_to_point = false;
    double distance_m = 0;                 // d
    double wave_number = 0;                // k, 1/m (1.1)
    double antenna_m[2] = {0, 0};          // hg
    double effective_m[2] = {0, 0};        // he
    double horizon_m[2] = {0, 0};          // dL1, dL2
    double horizon_angle_rad[2] = {0, 0};  // theta_e1, theta_e2
    double delta_h_m = 0;                  // the asymptotic terrain irregularity
    double refractivity = 0;               // Ns
    double curvature = 0;                  // gamma_e (1.3)
    std::complex<double> impedance;        // Zg (1.4)
    // (3.5)-(3.8)
    double smooth_horizon_m[2] = {0, 0};  // dLs1, dLs2
    double smooth_horizons_m = 0;         // dLs
    double horizons_m = 0;                // dL
    double angle_rad = 0;                 // theta_e
};

// The model's constants of the frequency and the atmosphere.
double wave_number_of(double frequency_mhz);
double effective_curvature(double ns);
std::complex<double> ground_impedance(double wave_number, double permittivity, double conductivity,
                                      itm_polarisation polarisation);

// The distance at which the smooth Earth hides an effective height: sqrt(2 he / gamma_e).
double smooth_horizon_of(double effective_m, double curvature);

// The area mode's estimates (3.1)-(3.4) of terminal j's effective height, horizon
// distance and horizon angle from its structural height, its siting and delta_h.
void estimate_horizon(itm_path& path, int j, itm_siting siting);

// The horizon distance and angle (3.3), (3.4) of terminal j from its effective height
// and delta_h, as the line-of-sight case of the point-to-point mode takes them.
void estimate_horizon_of_height(itm_path& path, int j);

// Completes the path with (3.5)-(3.8) once its horizons are set.
void finish_path(itm_path& path);

// delta_h(s) (3.9): the interdecile range expected of a path of length s.
double delta_h_at(double delta_h_m, double s);

// sigma_h(s) (3.10): the standard deviation of the terrain's heights over length s.
double height_deviation_at(double delta_h_m, double s);
