// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive made in memory by libzip (Debian's libzip), for a KMZ: the caller
// writes the bytes whole.
#pragma once

#include <string>
#include <vector>

struct zip_entry {
    std::string name;     // the path inside the archive, "/" between folders
    std::string content;
    bool compress;        // deflated; otherwise stored as it is (a PNG gains nothing)
};

// The archive of the entries in their order; false with libzip's reason.
bool zip_archive_bytes(const std::vector<zip_entry>& entries, std::string& bytes, std::string& error);
