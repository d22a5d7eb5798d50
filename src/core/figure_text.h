// SPDX-License-Identifier: GPL-3.0-or-later
// Figures written as text with a fixed number of decimals, as the planner's answers
// and the profile's picture write them.
#pragma once

#include <string>

// A number with two decimals, as every distance is written.
std::string miles_text(double miles);

// A figure with a fixed number of decimals.
std::string fixed(double value, int decimals);
