#include "picture.h"

#include <cerrno>
#include <cstring>

#include "answers.h"
#include "core/state.h"
#include "core/text.h"
#include "map/map_draw.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"
#include "program/startup.h"
#include "servers/symbols.h"

namespace {

const int finding_colour = 12;

// The servers go through the program's table a table-full at a time, so that a list
// of any length is drawn by the program's own routine.
void draw_all_servers(const server_set& set) {
    const int per_table = static_cast<int>(sizeof state.server_table / sizeof state.server_table[0]) / 4;
    for (size_t first = 0; first < set.servers.size(); first += per_table) {
        memset(state.server_table, 0, sizeof state.server_table);
        size_t count = std::min(set.servers.size() - first, static_cast<size_t>(per_table));
        for (size_t k = 0; k < count; ++k)
            for (int f = 0; f < 4; ++f) copy_text(state.server_table[4 * k + f], set.servers[first + k].fields[f].c_str());
        state.server_string_count = static_cast<int32_t>(4 * count);
        for (size_t k = 0; k < count; ++k)
            draw_server(static_cast<int32_t>(4 * k), set.servers[first + k].joined.c_str());
    }
}

view_point on_screen(const server& s) { return position_on_screen(s.at); }

void join(const server& a, const server& b) {
    view_point from = on_screen(a), to = on_screen(b);
    move_to(from.x, from.y);
    line_to(to.x, to.y);
}

}  // namespace

bool draw_map_picture(const server_set& set, bool have_config, std::string& error) {
    if (!have_config) {
        error = "--png needs a configuration (plan.ini or --config FILE) to find the map and home";
        return false;
    }
    FILE* map = open_data_file(state.map_path, "r");
    if (!map) {
        error = std::string("cannot read the map ") + state.map_path + " of the configuration: " + strerror(errno);
        return false;
    }
    fclose(map);
    if (!set_graphics_mode()) {
        error = "cannot draw the picture: the program's font cannot be read";
        return false;
    }
    measure_screen();
    place_start_view();
    state.zoom = 1;
    state.centre_on_home = 1;
    state.off_map_acknowledged = 1;  // a home off the map is simply not drawn
    load_and_draw_map();
    draw_all_servers(set);
    draw_home_and_circles();
    if (state.map_file) fclose(state.map_file);
    state.map_file = nullptr;
    return true;
}

bool draw_map_picture(const server_set& set, bool have_config, const picture_frame& frame, std::string& error) {
    if (!draw_map_picture(set, have_config, error)) return false;
    // The map is known now: its pan moved to the centre, then drawn again at the zoom.
    view_point centre = position_on_screen(frame.centre);
    recentre_view(centre.x, centre.y);
    state.zoom = frame.zoom;
    state.centre_on_home = 0;
    clear_screen(0);
    load_and_draw_map();
    draw_all_servers(set);
    draw_home_and_circles();
    if (state.map_file) fclose(state.map_file);
    state.map_file = nullptr;
    return true;
}

view_point position_on_screen(lat_lon at) {
    state.work_lat = static_cast<float>(at.lat);
    state.work_lon = static_cast<float>(at.lon);
    return work_position_on_screen();
}

bool draw_findings(const server_set& set, bool clashes, const std::string& path, bool have_config, std::string& error) {
    if (!draw_map_picture(set, have_config, error)) return false;
    int previous = set_color(finding_colour);
    if (clashes) {
        for (const clash& c : find_clashes(set).clashes) join(set.servers[c.a], set.servers[c.b]);
    } else {
        for (const named_link& l : find_links(set).links)
            if (l.status == link_out_of_reach) join(set.servers[l.a], set.servers[l.b]);
    }
    set_color(previous);
    if (!write_screen_png(path)) {
        error = "cannot write the picture " + path;
        return false;
    }
    return true;
}
