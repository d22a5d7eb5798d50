// SPDX-License-Identifier: GPL-3.0-or-later
// The planner's exit statuses, as linters have them.
#pragma once

constexpr int status_clean = 0;     // nothing found
constexpr int status_findings = 1;  // lint errors, clashes, out-of-reach or one-sided links ...
constexpr int status_bad = 2;       // bad usage, an input that cannot be read, an output that cannot be written
