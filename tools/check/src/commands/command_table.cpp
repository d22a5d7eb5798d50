// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/command_table.h"

#include <algorithm>

#include "commands/commands.h"

namespace {

const char* const picture_options[] = {"--png", "--centre", "--zoom", "--map"};
const char* const channel_options[] = {"--height"};
const char* const profile_options[] = {"--png", "--height-a", "--height-b"};
const char* const relay_options[] = {"--height", "--count", "--png"};
const char* const coverage_options[] = {"--channel", "--radius", "--height",  "--rx-height",   "--png",
                                        "--kml",     "--kmz",    "--geotiff", "--geotiff-crs"};
const char* const export_options[] = {"--output", "--coverage"};
const char* const answer_formats[] = {"text", "csv", "json"};
const char* const export_formats[] = {"geojson", "kml", "csv", "html"};

const char* const two_sites = "two sites A and B: aliases of the list or LOCATIONs";

// What the commands read: the configuration when there is one, the channel plan and
// the server list always; a DEM when one is given (or required, or never looked at);
// the map list for a picture, the maps' places for coverage.
constexpr input_needs needs_of(input_need dem, bool map_list = false, bool map_places = false) {
    return {need_optional, need_required, need_required, dem, map_list, map_places};
}

const command_row rows[] = {
    {.name = "lint",
     .needs = needs_of(need_optional),
     .formats = answer_formats,
     .run = lint_command,
     .forms = {{{"lint", "every record the program would skip, cut or misread"}, {}}}},
    {.name = "clashes",
     .needs = needs_of(need_optional, true),
     .options = picture_options,
     .formats = answer_formats,
     .run = clashes_command,
     .forms = {{{"clashes [--png FILE]", "servers on the same or a neighbour channel that reach each other"}, {}}}},
    {.name = "links",
     .needs = needs_of(need_optional, true),
     .options = picture_options,
     .formats = answer_formats,
     .run = links_command,
     .forms = {{{"links [--png FILE]", "named links: out of reach, one-sided, without a position"}, {}}}},
    {.name = "channel",
     .operands = 1,
     .missing = "a LOCATION: a grid square (FN42ab), LAT,LON (42.36,71.06), <4221.60/07103.60> or home",
     .needs = needs_of(need_optional),
     .options = channel_options,
     .formats = answer_formats,
     .run = channel_command,
     .forms = {{{"channel LOCATION [--height FT]", "the channels ranked for a new server at LOCATION"}, {}}}},
    {.name = "profile",
     .operands = 2,
     .missing = two_sites,
     .needs = needs_of(need_required),
     .options = profile_options,
     .formats = answer_formats,
     .run = profile_command,
     .forms = {{{"profile A B [--png FILE] [--height-a FT] [--height-b FT]",
                 "the path from A to B over the terrain (needs a DEM)"},
                {}}}},
    {.name = "relay",
     .operands = 2,
     .missing = two_sites,
     .needs = needs_of(need_optional, true),
     .options = relay_options,
     .formats = answer_formats,
     .run = relay_command,
     .forms = {{{"relay A B [--height FT] [--count N] [--png FILE]", "the best places for a relay between A and B"},
                {}}}},
    {.name = "coverage",
     .operands = 1,
     .missing = "a SITE (an alias of the list or a LOCATION) or --channel MHZ",
     .instead = "--channel",
     .either = "a SITE or --channel MHZ",
     .needs = needs_of(need_required, true, true),
     .options = coverage_options,
     .formats = answer_formats,
     .run = coverage_command,
     .forms = {{{"coverage SITE --dem PATH [--radius MILES] [--height FT] [--rx-height FT] [--png FILE] [--kml FILE] "
                 "[--kmz FILE] [--geotiff FILE] [--geotiff-crs CRS]",
                 "where SITE is heard over the terrain"},
                {"coverage --channel MHZ --dem PATH [the same options]", "a channel's servers and collision areas"}}}},
    {.name = "export",
     .needs = needs_of(need_none),
     .options = export_options,
     .formats = export_formats,
     .run = export_command,
     .forms = {{{"export [--format geojson|kml|csv] [--output FILE]", "servers and links for GIS tools"},
                {"export --format html [--output FILE] [--coverage FILE.tif]",
                 "the network as a web page, a coverage on it"}}}},
};

// Words listed as a sentence: "a", "a and b", "a, b and c"; "or" in place of "and".
std::string listed(const std::vector<std::string>& words, const char* last) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? std::string(" ") + last + " " : std::string(", ")) + words[i];
    return text;
}

bool takes(const command_row& row, const char* option) {
    return std::any_of(row.options.begin(), row.options.end(), [&](const char* o) { return std::string(o) == option; });
}

// The commands whose rows take the option; none for an option of every command.
std::vector<std::string> commands_taking(const char* option) {
    std::vector<std::string> names;
    for (const command_row& row : rows)
        if (takes(row, option)) names.push_back(row.name);
    return names;
}

// A usage line in the columns of --help: its words wrapped at the screen's width, a
// bracketed group never cut, and what it answers from column 34, on a line of its own
// when the usage is wider.
std::string form_lines(const command_form& form) {
    const size_t column = 34, width = 78;
    std::vector<std::string> words;
    int depth = 0;
    for (char c : std::string(form.usage)) {
        if (words.empty() || (c == ' ' && depth == 0)) words.emplace_back();
        if (c == ' ' && depth == 0) continue;
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        words.back() += c;
    }
    std::string text, line = "  " + words[0];
    const std::string indent(line.size() + 1, ' ');
    for (size_t i = 1; i < words.size(); ++i) {
        if (line.size() + 1 + words[i].size() > width) {
            text += line + "\n";
            line = indent + words[i];
        } else {
            line += " " + words[i];
        }
    }
    text += line;
    if (text.size() == line.size() && line.size() + 2 <= column)
        return text + std::string(column - line.size(), ' ') + form.summary + "\n";
    return text + "\n" + std::string(column, ' ') + form.summary + "\n";
}

}  // namespace

std::span<const command_row> command_table() { return rows; }

const command_row* find_command(const std::string& name) {
    for (const command_row& row : rows)
        if (name == row.name) return &row;
    return nullptr;
}

std::string command_names_text() {
    std::vector<std::string> names;
    for (const command_row& row : rows) names.push_back(row.name);
    return listed(names, "or");
}

std::string command_line_fault(const command_row& row, const check_options& options,
                               std::span<const option_declaration> declared,
                               const std::vector<const option_declaration*>& given) {
    auto stands = [&](const char* name) {
        return std::any_of(given.begin(), given.end(), [&](const option_declaration* o) { return std::string(o->name) == name; });
    };
    std::string name = row.name;
    if (row.instead && stands(row.instead)) {
        if (!options.operands.empty()) return name + " takes " + row.either + ", not both";
    } else if (static_cast<int>(options.operands.size()) < row.operands) {
        return name + " needs " + row.missing;
    }
    const std::string& format = options.format;
    if (!format.empty() && std::find(row.formats.begin(), row.formats.end(), format) == row.formats.end())
        return "bad value \"" + format + "\" for --format: expected " +
               listed(std::vector<std::string>(row.formats.begin(), row.formats.end()), "or");
    for (const option_declaration* option : given) {
        std::vector<std::string> commands = commands_taking(option->name);
        if (commands.empty() || takes(row, option->name)) continue;
        std::vector<const option_declaration*> same;
        for (const option_declaration& other : declared)
            if (commands_taking(other.name) == commands) same.push_back(&other);
        return option_names_text(same) + (same.size() > 1 ? " belong to " : " belongs to ") + listed(commands, "and") +
               " (see --help)";
    }
    return "";
}

std::string check_usage() {
    std::string text =
        "Usage: packetplan-check [--list FILE] [--config FILE] [--format text|csv|json] COMMAND [ARGS]\n\n"
        "Answers a network coordinator's questions from packetplan's own files.\n\nCommands:\n";
    for (const command_row& row : rows)
        for (const command_form& form : row.forms)
            if (form.usage) text += form_lines(form);
    text +=
        "\nWith a DEM (--dem, or a line dem=PATH in plan.ini) links, clashes, channel, lint and\n"
        "relay judge every path over the terrain: Fresnel clearance, path loss and margin.\n"
        "A and B: an alias of the list or a LOCATION.\n\nOptions:\n";
    check_options options;
    text += options_help(check_option_declarations(options));
    text +=
        "  --help            this text\n"
        "  --version         the program's name and version\n\n"
        "LOCATION: a grid square (FN42ab), LAT,LON in decimal degrees, north and west\n"
        "positive (42.36,71.06; N, S, E and W letters may follow: 48.85N,2.35E), or home.\n\n"
        "Exit status: 0 nothing found, 1 findings (lint errors, clashes, out-of-reach,\n"
        "obstructed or one-sided links, links without margin, an obstructed profile,\n"
        "collision areas of coverage --channel), 2 bad usage, an input that cannot be read,\n"
        "an output that cannot be written or a site outside every DEM.\n";
    return text;
}
