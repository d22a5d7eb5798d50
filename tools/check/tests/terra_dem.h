// SPDX-License-Identifier: GPL-3.0-or-later
// The real DEM of the Luxembourg example: the 30" elevation raster of Luxembourg that
// Debian's r-cran-terra ships (ex/elev.tif), taken at test time into the build tree.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The raster, fetched once into the build tree (never into the sources); "" when it
// cannot be had.
inline std::string terra_dem() {
    std::string dir = TERRA_DIR;
    std::string tif = dir + "/x/usr/lib/R/site-library/terra/ex/elev.tif";
    if (std::filesystem::exists(tif)) return tif;
    std::string work = dir + ".download-" + std::to_string(getpid());
    std::string command = "mkdir -p '" + work + "' && cd '" + work +
                          "' && apt-get download r-cran-terra >/dev/null 2>&1 && dpkg-deb -x r-cran-terra_*.deb x && "
                          "{ [ -e '" +
                          dir + "' ] || mv '" + work + "' '" + dir + "'; }; rm -rf '" + work + "'";
    int status = std::system(command.c_str());
    return status == 0 && std::filesystem::exists(tif) ? tif : "";
}
