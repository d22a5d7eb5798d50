// SPDX-License-Identifier: GPL-3.0-or-later
// The sanitizer build's defaults for the headless program: a report ends the run with
// status 99, which no golden case expects (theirs are 0 to 3), so a fault in a case
// that ends with an error status fails it too.
extern "C" const char* __asan_default_options() { return "exitcode=99"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=99:print_stacktrace=1"; }
