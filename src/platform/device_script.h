// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted device of packetplan-headless: keys from a script, a virtual clock,
// and snapshots. Tests drive it directly through these routines.
#pragma once

#include <string>

// Replaces the key script (one command a line, as in a --keys file) and restarts the
// virtual clock at the local time start ("YYYY-MM-DDTHH:MM:SS"). False, with the
// reason in error, when the script or the time cannot be read.
bool script_reset(const std::string& script, const std::string& start, std::string& error);

// Where snapshots go.
void script_set_snaps_dir(const std::string& dir);

// Reads the command-line options (the program's file name first) as device_start
// does; false, with the reason in error, when they cannot be used.
bool script_read_options(int argc, char** argv, std::string& error);
