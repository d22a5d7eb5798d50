// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check writing into a pipe whose reader has gone (head, a closed viewer):
// every command ends with status 2 and no word, never by the signal.
#include <gtest/gtest.h>

#include "dem_fixture.h"
#include "fixture.h"
#include "run_check.h"

TEST(ClosedPipe, EveryCommandEndsWithStatus2AndNoWord) {
    std::string dir = "closed-pipe";
    write_file(dir + "/ridge.pln",
               "145.01 W1-BBS West [JN39au]~N1,N2~\n145.05 W2-BBS Plain [JN29xt]~N1~\n145.01 E1-BBS East [JN39cu]~N2~\n");
    write_dem(dir + "/ridge.tif", {5.85, 50.0, 1.0 / 1200, 600, 360, [](int column, int) { return 200.0 + column / 6.0; }});
    for (const char* command :
         {"--help", "lint", "clashes", "links", "channel JN39au", "export", "export --format html",
          "links --dem ridge.tif", "profile W1-BBS E1-BBS --dem ridge.tif", "relay W1-BBS E1-BBS --dem ridge.tif",
          "coverage W1-BBS --radius 2 --dem ridge.tif"}) {
        SCOPED_TRACE(command);
        // The reader closes its end before the planner starts; the planner's status is
        // kept in a file, the pipeline's being the reader's.
        run_result r = run_in(dir, std::string("{ sleep 0.2; '" CHECK "' --list ridge.pln ") + command +
                                       " 2>pipe.err; echo $? >pipe.status; } | { exec 0<&-; sleep 0.6; }");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(slurp(test_dir() + dir + "/pipe.status"), "2\n");
        EXPECT_EQ(slurp(test_dir() + dir + "/pipe.err"), "");
    }
}
