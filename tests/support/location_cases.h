// SPDX-License-Identifier: GPL-3.0-or-later
// One table of location fields, run through the program's drawing and position query
// and through the planner's reading of a list, so that both read every form alike.
#pragma once

struct location_case {
    const char* field;
    bool placed;      // the program draws the server there
    double lat, lon;  // degrees north, degrees west, when placed
    bool refused;     // lint's bad_location; the planner then places nothing
};

// Degrees and minutes of one sign as decimal degrees.
inline double dm(double degrees, double minutes) { return degrees + minutes / 60; }

inline const location_case location_cases[] = {
    // the four quadrants
    {"<4221.5/07105.5>", true, dm(42, 21.5), dm(71, 5.5), false},          // Boston: N, W
    {"<5205.4/-0507.3>", true, dm(52, 5.4), -dm(5, 7.3), false},           // the README's east form
    {"<5204.6/-0417.9>", true, dm(52, 4.6), -dm(4, 17.9), false},          // Den Haag
    {"<3459.8/-13952.2>", true, dm(34, 59.8), -dm(139, 52.2), false},      // Kanto: N, E
    {"<-3352.0/-15112.0>", true, -dm(33, 52), -dm(151, 12), false},        // Sydney: S, E
    {"<-3436.5/05822.5>", true, -dm(34, 36.5), dm(58, 22.5), false},       // Buenos Aires: S, W
    // both sides of the date line, the date line itself and 360 - lon
    {"<-4117.0/-17446.0>", true, -dm(41, 17), -dm(174, 46), false},        // Wellington
    {"<-4354.0/17630.0>", true, -dm(43, 54), dm(176, 30), false},          // the Chatham Islands
    {"<-1800.0/18000.0>", true, -18, 180, false},
    {"<-1800.0/-18000.0>", true, -18, -180, false},
    {"<3541.4/22018.5>", true, dm(35, 41.4), dm(220, 18.5), false},        // Tokyo as 360 - lon
    {"<-3352.0/20848.0>", true, -dm(33, 52), dm(208, 48), false},          // Sydney as 360 - lon
    {"<-4117.0/18514.0>", true, -dm(41, 17), dm(185, 14), false},          // Wellington, west of 180
    {"<9000/36000>", true, 90, 360, false},
    {"<-9000/-36000>", true, -90, -360, false},
    // the other forms that read
    {"<0000.0/00000.0>", true, 0, 0, false},
    {"<-0030.0/-0030.0>", true, -0.5, -0.5, false},  // the minutes take the sign of zero degrees
    {"<-052.5/-0012.0>", true, -dm(0, 52.5), -dm(0, 12), false},
    {"<+4221.5/+07105.5>", true, dm(42, 21.5), dm(71, 5.5), false},
    {"<4221/07105>", true, dm(42, 21), dm(71, 5), false},
    {"<4221./07105.>", true, dm(42, 21), dm(71, 5), false},
    {"<42/071>", true, 42, 71, false},                                               // whole degrees
    {"<-3/-05>", true, -3, -5, false},
    {"<004221.50/0007105.50>", true, dm(42, 21.5), dm(71, 5.5), false},
    {"*<4221.5/07105.5>{20/60}~R1~", true, dm(42, 21.5), dm(71, 5.5), false},
    {"[FN42ab]", true, 42 + 1.0 / 16, 71 + 23.0 / 24, false},
    {"[JO22nc]<4221.5/07105.5>", true, 52 + (2.5 * 2 + 1.25) / 60, -(4 + (5 * 13 + 2.5) / 60), false},
    {"[rf99xx]", true, -31 + (2.5 * 23 + 1.25) / 60, -180 + 2.5 / 60, false},  // just east of the date line
    {"[AE00aa]", true, -50 + 1.25 / 60, 178 + (5 * 23 + 2.5) / 60, false},     // just west of it
    // a grid square off the Earth: drawn where its letters say, as always, and refused
    {"[ZZ42aa]", true, 10.0 * ('Z' - 'J') + 2 + 1.25 / 60, 20.0 * ('I' - 'Z') + 10 + (5 * 23 + 2.5) / 60, true},
    // no position
    {"unk", false, 0, 0, false},
    // refused
    {"<4260.0/07105.5>", false, 0, 0, true},    // minutes of 60
    {"<4221.5/07160.0>", false, 0, 0, true},
    {"<9000.1/07105.5>", false, 0, 0, true},    // beyond the pole
    {"<-9100/07105.5>", false, 0, 0, true},
    {"<4221.5/36000.1>", false, 0, 0, true},    // beyond a whole turn
    {"<4221.5/-36100.0>", false, 0, 0, true},
    {"<99/071>", false, 0, 0, true},
    {"<423.5/07105.5>", false, 0, 0, true},     // one digit of minutes: 42 03.5 or 4 23.5?
    {"<4221.5/7105.5>", false, 0, 0, true},     // two places of longitude degrees: 71 or 710?
    {"<5205.4/0507.3>", false, 0, 0, true},
    {"<42.36/071.06>", false, 0, 0, true},      // decimal degrees are not this form
    {"<-33/-151>", false, 0, 0, true},
    {"<4236/07>", false, 0, 0, true},
    {"<4221.5x/07105.5>", false, 0, 0, true},
    {"<4221.5/07105.5x>", false, 0, 0, true},
    {"<4221.5//07105.5>", false, 0, 0, true},
    {"<4221.5/07105.5", false, 0, 0, true},     // the loader refuses the list
    {"<4221e1/07105.5>", false, 0, 0, true},
    {"<-/07105.5>", false, 0, 0, true},
    {"<abcd/efghi>", false, 0, 0, true},
    {"<--4221/07105>", false, 0, 0, true},
};
