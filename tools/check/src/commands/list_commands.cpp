// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the list: lint, clashes, links, channel and export; over the
// terrain when the run has a DEM.
#include "answers/channel_ranking.h"
#include "answers/clashes.h"
#include "answers/lint.h"
#include "answers/terrain_clashes.h"
#include "answers/terrain_links.h"
#include "answers/terrain_reach.h"
#include "commands/commands.h"
#include "commands/exit_status.h"
#include "core/number_text.h"
#include "core/state.h"
#include "forms/coverage_page.h"
#include "forms/export.h"
#include "forms/link_lines.h"
#include "forms/list_forms.h"
#include "forms/map_picture.h"
#include "forms/network_page_export.h"
#include "forms/terrain_forms.h"
#include "inputs/map_inputs.h"
#include "inputs/sites.h"

namespace {

// The picture's view of the command line: its centre, zoom and map; false with a
// message when the centre is no LOCATION.
bool view_of(const check_run& run, picture_view& view, std::string& error) {
    const check_options& o = run.options;
    // Without --zoom the view keeps 0; otherwise only the number the text starts with counts.
    view.zoom = o.zoom.empty() ? 0 : leading_decimal(o.zoom.c_str());
    view.map = o.map;
    view.have_centre = !o.centre.empty();
    // The centre is parsed only when --centre is given, so leaving it out is no mistake. The
    // prefix put before the message tells it apart from one about an operand.
    if (view.have_centre && !parse_location(o.centre, run.inputs.have_config, view.centre, error)) {
        error = "--centre: " + error;
        return false;
    }
    return true;
}

// The lines drawn over the map (over the relief with a DEM), when a picture is asked
// for, with the meanings of their colours.
bool draw_lines(const check_run& run, const std::vector<picture_line>& lines, const std::vector<line_meaning>& meanings,
                std::string& error) {
    // No --png counts as success, so the commands call this without testing for the option
    // themselves.
    if (run.options.png.empty()) return true;
    picture_view view;
    const check_inputs& in = run.inputs;
    // The && stops at the first failure: nothing is drawn from a view whose centre did not parse,
    // and error holds the message of the step that failed. A null DEM pointer stands for a run
    // without one.
    return view_of(run, view, error) && draw_pairs_picture(in.set, lines, meanings, view, in.have_config, in.maps,
                                                           in.have_dem ? &in.dem : nullptr, run.options.png, error);
}

// The pairs of an answer in the colour of a finding; legend names what a line means.
bool draw_pairs(const check_run& run, const std::vector<std::pair<size_t, size_t>>& pairs, const char* legend,
                std::string& error) {
    // All the pairs share one colour, so a single legend entry is enough.
    return draw_lines(run, finding_lines(pairs), {{finding_colour, legend}}, error);
}

}  // namespace

// True when the run has no DEM and the model is "itm"; the terrain routines are then called with a
// null DEM. It is false as soon as there is a DEM, whatever the model, which is why callers test
// have_dem || by_length(run). It stands outside the unnamed namespace because relay_command in
// another source file calls it.
bool by_length(const check_run& run) { return !run.inputs.have_dem && run.options.model.model == "itm"; }

// Only the report's errors decide the exit status; whatever else the report holds is written
// without changing it.
int lint_command(const check_run& run) {
    const check_inputs& in = run.inputs;
    lint_report report = lint_answer(in.set, in.have_dem ? &in.dem : nullptr);
    write_lint(report, in.set.path, run.format, run.out);
    return report.errors ? status_findings : status_clean;
}

// Takes one of two routes. With a DEM, or by length, the terrain routine judges and writes in one
// call and hands back the pairs for the picture. Otherwise the pairs come from for_each_clash and
// the answer from write_clashes. On both routes a count of 0 gives the clean status.
int clashes_command(const check_run& run) {
    const check_inputs& in = run.inputs;
    std::string error;
    if (in.have_dem || by_length(run)) {
        std::vector<std::pair<size_t, size_t>> pairs;
        // The pairs are gathered only for a picture: a null pointer tells the writer that nobody
        // wants them. They exist only once this call is over, so here the answer is written before
        // the picture is drawn, the other way round from the route below.
        size_t found = write_terrain_clashes(in.set, in.have_dem ? &in.dem : nullptr, run.options.settings, run.format,
                                             run.out, run.options.png.empty() ? nullptr : &pairs, run.err);
        const char* legend = in.have_dem ? "line: a clash, in reach over the terrain" : "line: a clash, in reach by the model";
        if (!draw_pairs(run, pairs, legend, error)) return run_failed(run, error);
        return found == 0 ? status_clean : status_findings;
    }
    if (!run.options.png.empty()) {
        std::vector<std::pair<size_t, size_t>> pairs;
        // A walk of its own over the clashes, made just for the picture, since write_clashes
        // returns only their number.
        for_each_clash(in.set, [&](const clash& c) { pairs.push_back({c.a, c.b}); });
        if (!draw_pairs(run, pairs, "line: a clash, same or neighbour channel in reach", error))
            return run_failed(run, error);
    }
    return write_clashes(in.set, run.format, run.out) == 0 ? status_clean : status_findings;
}

// Both routes judge first, then draw, then write. A picture that fails therefore ends the command
// before any of the answer is on the output.
int links_command(const check_run& run) {
    const check_inputs& in = run.inputs;
    std::string error;
    if (in.have_dem || by_length(run)) {
        terrain_link_report links = judge_named_links(in.set, in.have_dem ? &in.dem : nullptr, run.options.settings);
        std::vector<picture_line> lines;
        std::vector<line_meaning> meanings;
        terrain_link_lines(links, lines, meanings);
        if (!draw_lines(run, lines, meanings, error)) return run_failed(run, error);
        write_terrain_links(in.set, links, run.options.settings, !in.have_dem, run.format, run.out);
        return links.findings ? status_findings : status_clean;
    }
    link_report report = find_links(in.set, true);
    // Either kind of trouble is a finding: a link that only one side names, or a named link out of
    // reach. One of them is enough for the findings status.
    bool found = !report.one_sided.empty();
    for (const named_link& l : report.links) found = found || l.status == link_out_of_reach;
    std::vector<picture_line> lines;
    std::vector<line_meaning> meanings;
    reach_link_lines(report, lines, meanings);
    if (!draw_lines(run, lines, meanings, error)) return run_failed(run, error);
    write_links(in.set, report, run.format, run.out);
    return found ? status_findings : status_clean;
}

int channel_command(const check_run& run) {
    const check_inputs& in = run.inputs;
    channel_answer answer{{}, run.options.height_ft, in.have_dem || by_length(run), {}};
    // The answer borrows the run's settings by pointer and copies nothing, which holds because the
    // run outlives it. by_length tells the writer that the reach was judged without a DEM.
    if (answer.over_terrain) {
        answer.settings = &run.options.settings;
        answer.by_length = !in.have_dem;
    }
    std::string error;
    // Counts on the operand being there; its presence is not tested here.
    if (!parse_location(run.options.operands[0], in.have_config, answer.at, error)) return run_failed(run, error);
    if (answer.over_terrain) {
        std::vector<char> heard;
        if (!terrain_reach(in.set, in.have_dem ? &in.dem : nullptr, run.options.settings, answer.at, answer.height_ft,
                           heard, error))
            return run_failed(run, error);
        // heard has one flag for each server, in the order of in.set, so the index i that the
        // ranking passes selects the flag directly. The flags replace the ranking's own test of
        // reach, used in the branch below.
        answer.ranking = rank_channels(in.set, answer.at, answer.height_ft, [&](size_t i) { return heard[i] != 0; });
    } else {
        answer.ranking = rank_channels(in.set, answer.at, answer.height_ft);
    }
    write_channel(in.set, answer, run.format, run.out);
    // A ranking has no findings, so once it is written the status is clean whatever it holds.
    return status_clean;
}

int export_command(const check_run& run) {
    std::string error;
    // Tested before anything is read or written, so the wrong pair of options leaves no half-made
    // output.
    if (!run.options.coverage.empty() && run.format != "html")
        return run_failed(run, "--coverage lays a coverage over the web page: it needs --format html");
    if (run.format == "html") {
        std::string map_text;
        // The map's text is read only with a configuration; without one the page gets an empty
        // name and an empty text.
        if (run.inputs.have_config && !read_map_text(map_text, error)) return run_failed(run, error);
        const check_inputs& in = run.inputs;
        std::string map_name = in.have_config ? state.map_path : "";
        // Over a DEM (or by length) each link in the colour of its verdict.
        network_page page = in.have_dem || by_length(run)
                                ? network_page_of(in.set, judge_named_links(in.set, in.have_dem ? &in.dem : nullptr,
                                                                            run.options.settings),
                                                  map_name, map_text)
                                : network_page_of(in.set, find_links(in.set), map_name, map_text);
        if (!run.options.coverage.empty()) {
            coverage_overlay overlay;
            // The coverage is read back from a GeoTIFF file named on the command line; nothing is
            // computed anew here. It joins the page before the page is written.
            if (!coverage_geotiff_overlay(run.options.coverage, overlay, error)) return run_failed(run, error);
            page.coverage = page_overlay_of(overlay);
        }
        // This writer gets the error stream itself and fills no message, so the bad status is
        // returned directly and not through run_failed, which would print a line more.
        return write_network_page(page, run.options.output, run.out, run.err) ? status_clean : status_bad;
    }
    if (!export_servers(run.inputs.set, find_links(run.inputs.set), run.format, run.options.output, run.out, error))
        return run_failed(run, error);
    return status_clean;
}
