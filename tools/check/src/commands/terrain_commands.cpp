// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of paths: profile A B over the DEM, and relay A B over the DEM or by
// the radio horizons.
#include "answers/profile.h"
#include "answers/relay.h"
#include "answers/terrain_paths.h"
#include "commands/commands.h"
#include "commands/exit_status.h"
#include "forms/profile_form.h"
#include "forms/relay_form.h"
#include "forms/relay_picture.h"
#include "forms/terrain_cells.h"
#include "screens/profile_picture.h"

// Runs through three outcomes in order: no figures at all is a failure, figures that do not count
// are shown but end as a finding, and a judged path ends by its verdict.
int profile_command(const check_run& run) {
    const check_options& o = run.options;
    const check_inputs& in = run.inputs;
    profile_answer answer;
    std::string error;
    if (!answer_profile(in.set, in.have_config, in.dem, o.settings, o.operands[0], o.operands[1], o.height_a_ft,
                        o.height_b_ft, answer, error))
        return run_failed(run, error);
    // Built before the tests because two exits below use it: the failure without figures and the
    // finding over too many voids.
    std::string no_terrain = "the path " + answer.a.name + " to " + answer.b.name +
                             " has no terrain: " + no_terrain_reason(answer.link);
    if (!has_figures(answer.link)) return run_failed(run, no_terrain);
    // Drawn before the text is written, so a picture that fails leaves no answer on the output.
    if (!o.png.empty() && !draw_profile(answer.a.name, answer.b.name, answer.profile, answer.link, o.png, error))
        return run_failed(run, error);
    write_profile(answer, o.settings, run.format, run.out);
    // Over too many voids the figures are shown, as a finding that says why they do not count.
    if (!judged(answer.link)) {
        fprintf(run.err, "packetplan-check: %s\n", no_terrain.c_str());
        return status_findings;
    }
    return is_finding(answer.link) ? status_findings : status_clean;
}

int relay_command(const check_run& run) {
    const check_options& o = run.options;
    const check_inputs& in = run.inputs;
    relay_answer answer;
    std::string error;
    // The DEM may be null here; by_length then says whether the model or the radio horizons decide
    // the reach.
    if (!answer_relay(in.set, in.have_config, in.have_dem ? &in.dem : nullptr, by_length(run), o.settings,
                      o.operands[0], o.operands[1], o.height_ft, o.count, answer, error, run.err))
        return run_failed(run, error);
    // The factor is a floating-point ratio, so the limit lies a hair above 1: a factor of 1.00005
    // left by rounding prints nothing, while 2 prints "2.0 times".
    if (answer.coarser > 1.0001)
        fprintf(run.err, "packetplan-check: relay: a grid of %.0f m, %.1f times %s, to stay within the time\n",
                answer.grid_m, answer.coarser, answer.over_terrain ? "the DEM's spacing" : "3\"");
    if (!o.png.empty() && !draw_relay_picture(in.set, answer, in.have_config, in.maps, in.have_dem ? &in.dem : nullptr, o.png, error))
        return run_failed(run, error);
    write_relay(answer, o.settings, run.format, run.out);
    // Any relay answer that could be worked out is clean; failures have returned earlier.
    return status_clean;
}
