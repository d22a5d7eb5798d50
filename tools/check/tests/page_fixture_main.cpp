// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page of the hand-made record of page_fixture.h to the file named on the
// command line, for the browser's test: network_page_fixture FILE
#include <cstdio>

#include "page_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fputs("usage: network_page_fixture FILE\n", stderr);
        return 2;
    }
    return write_network_page(pacific_page(), argv[1], stdout, stderr) ? 0 : 2;
}
