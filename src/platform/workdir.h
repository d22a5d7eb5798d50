// SPDX-License-Identifier: GPL-3.0-or-later
// The working directory of a start from anywhere: made when missing, filled with
// the installed sample data unless it is in use already, and entered.
#pragma once

#include <string>

// ~/packetplan.
std::string default_working_directory();

// The sample data beside the program: PREFIX/share/packetplan of an installed
// program, or the source tree's data/ for the program of a build tree (reached
// through the build tree's sample-data link). Empty when neither is there.
std::string sample_data_directory();

// Makes dir (with its parents) and makes it the current directory. A directory that
// is new or holds no plan.ini is given every sample file missing there (never
// overwriting one), and notice says so; one with a plan.ini is left as it is, and
// notice is empty. False, with the reason in error, when it cannot; then nothing
// that was there is changed.
bool enter_working_directory(const std::string& dir, std::string& notice, std::string& error);
