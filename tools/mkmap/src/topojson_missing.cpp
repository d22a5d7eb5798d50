// SPDX-License-Identifier: GPL-3.0-or-later
// The TopoJSON reader of a tool built without nlohmann-json3-dev.
#include "topojson.h"

bool read_topojson(const std::string& path, const std::vector<std::string>&, arc_choice, const std::string&,
                   std::vector<degree_line>&, std::string& error) {
    error = "cannot read " + path +
            ": this packetplan-mkmap was built without its TopoJSON reader; install the Debian package "
            "nlohmann-json3-dev and build it again";
    return false;
}
