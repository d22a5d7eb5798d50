// SPDX-License-Identifier: GPL-3.0-or-later
// The GSHHG reader of a tool built without libnetcdf-dev.
#include "gshhg.h"

bool read_gshhg(const std::string& path, double, double, double, double, int, int, std::vector<degree_line>&,
                std::string& error) {
    error = "cannot read " + path +
            ": this packetplan-mkmap was built without its GSHHG (netCDF) reader; install the Debian package "
            "libnetcdf-dev and build it again";
    return false;
}
