// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/export.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "forms/list_forms.h"
#include "forms/output.h"
#include "forms/piece_sink.h"
#include "geo/distance.h"
#include "inputs/channel_plan.h"
#include "draw/cp437.h"
#include "platform/files.h"
#include "servers/display_filter.h"

namespace {

// The export goes to the checked standard output, or a file being replaced, as it is made:
// a list of a million servers is never held as one document.
using export_sink = piece_sink;

bool failed(const export_sink& to) { return to.stream ? ferror(to.stream) != 0 : to.file->error != 0; }

// After each feature: false once a write has failed, as nothing more can be written.
bool feature_made(export_sink& to) {
    if (to.text.size() >= piece_size) hand_on(to);
    return !failed(to);
}

void append_number(std::string& out, double value) {
    // As printf's "%.6f" writes it (both round the exact value), without its cost.
    char text[400];
    auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    out.append(text, written.ptr);
}

// A position as GIS formats have it: longitude east positive, within (-180, 180].
struct gis_point {
    double lon, lat;
};

gis_point gis_point_of(lat_lon at) {
    double east = within_half_turn(-at.lon);
    return {east == 0 ? 0 : east, at.lat};  // never "-0.000000"
}

// Longitude, then latitude.
void append_lon_lat(std::string& out, gis_point p, const char* separator) {
    append_number(out, p.lon);
    out += separator;
    append_number(out, p.lat);
}

// The straight line of the map from a to b, the shorter way round, as one part, or
// as two when it crosses the antimeridian: cut there, the first part ending at 180
// (or -180) and the second beginning at the other, at the latitude the line has there,
// as RFC 7946 (3.1.9) asks of GeoJSON. Each part has two points.
struct line_geometry {
    gis_point points[4];
    int parts;
};

line_geometry line_parts(lat_lon a, lat_lon b) {
    gis_point from = gis_point_of(a), to = gis_point_of(b);
    // An end on the antimeridian is taken on the side of the other end.
    if (from.lon == 180 && to.lon < 0) from.lon = -180;
    if (to.lon == 180 && from.lon < 0) to.lon = -180;
    if (std::fabs(to.lon - from.lon) <= 180) return {{from, to}, 1};
    double edge = from.lon > 0 ? 180 : -180;
    double span = to.lon + 2 * edge - from.lon;  // to the far end, across the edge
    double lat = from.lat + (edge - from.lon) / span * (to.lat - from.lat);
    return {{from, {edge, lat}, {-edge, lat}, to}, 2};
}

// A line's parts in each format: a LineString, or a MultiLineString when it is cut.
void append_geojson_line(std::string& out, const line_geometry& line) {
    out += line.parts == 1 ? "{\"type\": \"LineString\", \"coordinates\": " : "{\"type\": \"MultiLineString\", \"coordinates\": [";
    for (int i = 0; i < line.parts; ++i) {
        out += i ? ", [" : "[";
        for (int k = 0; k < 2; ++k) {
            out += k ? ", [" : "[";
            append_lon_lat(out, line.points[2 * i + k], ", ");
            out += "]";
        }
        out += "]";
    }
    out += line.parts == 1 ? "}" : "]}";
}

void append_kml_line(std::string& out, const line_geometry& line) {
    if (line.parts > 1) out += "<MultiGeometry>";
    for (int i = 0; i < line.parts; ++i) {
        out += "<LineString><coordinates>";
        for (int k = 0; k < 2; ++k) {
            if (k) out += " ";
            append_lon_lat(out, line.points[2 * i + k], ",");
        }
        out += "</coordinates></LineString>";
    }
    if (line.parts > 1) out += "</MultiGeometry>";
}

std::string wkt_line(const line_geometry& line) {
    std::string out = line.parts == 1 ? "LINESTRING " : "MULTILINESTRING (";
    for (int i = 0; i < line.parts; ++i) {
        out += i ? ", (" : "(";
        for (int k = 0; k < 2; ++k) {
            if (k) out += ", ";
            append_lon_lat(out, line.points[2 * i + k], " ");
        }
        out += ")";
    }
    if (line.parts > 1) out += ")";
    return out;
}

std::string links_text(const server& s) {
    std::vector<std::string_view> entries;
    append_link_entries(s, entries);
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) text += ',';
        text += entries[i];
    }
    return text;
}

void append_xml_text(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (c >= 0x80)
            append_utf8(out, c);
        else if (c >= 0x20 || c == '\t') out += static_cast<char>(c);
    }
}

struct property {
    const char* name;
    std::string value;
    bool text;  // a string, not a number or truth value
};

// The properties of a server and of a link, filled into the same list feature after
// feature, so that their texts' memory serves the next.
const int server_property_count = 9, link_property_count = 6;

// JSON writes a channel the record does not give as null.
void server_properties(const server& s, std::vector<property>& p, bool json = false) {
    p.resize(server_property_count);
    p[0] = {"alias", s.alias(), true};
    p[1] = {"kind", kind_name(s.marks), true};
    p[2] = json && !s.channel_hz ? property{"channel", "null", false} : property{"channel", channel_as_written(s), true};
    p[3] = {"place", std::string(s.field(2)), true};
    p[4] = {"height_ft", std::to_string(s.height_ft), false};
    p[5] = {"coverage_miles", miles_text(s.radius_miles), false};
    p[6] = {"grey", s.grey ? "true" : "false", false};
    p[7] = {"links", links_text(s), true};
    p[8] = {"line", std::to_string(s.line), false};
}

void link_properties(const server_set& set, const named_link& l, std::vector<property>& p) {
    const char* status = link_status_name(l.status);
    p.resize(link_property_count);
    p[0] = {"name", l.name, true};
    p[1] = {"a", set.servers[l.a].alias(), true};
    p[2] = {"b", set.servers[l.b].alias(), true};
    p[3] = {"distance_miles", miles_text(great_circle_miles(set.servers[l.a].at, set.servers[l.b].at)), false};
    p[4] = {"reach_miles", miles_text(l.reach_miles), false};
    p[5] = {"status", status, true};
}

// Every link between two placed servers, in the order find_links gives them.
template <class each_link>
void for_each_placed_link(const server_set& set, const link_report& report, each_link&& each) {
    for (const named_link& l : report.links)
        if (set.servers[l.a].placed && set.servers[l.b].placed && !each(l)) return;
}

line_geometry geometry_of(const server_set& set, const named_link& l) {
    return line_parts(set.servers[l.a].at, set.servers[l.b].at);
}

void geojson(const server_set& set, const link_report& report, export_sink& to) {
    std::string& out = to.text;
    out += "{\"type\": \"FeatureCollection\", \"features\": [";
    bool first = true;
    std::vector<property> properties;
    auto begin_feature = [&] {
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"type\": \"Feature\", \"geometry\": ";
    };
    auto end_feature = [&] {
        out += ", \"properties\": {";
        for (size_t i = 0; i < properties.size(); ++i) {
            if (i) out += ", ";
            out += json_string(properties[i].name);
            out += ": ";
            out += properties[i].text ? json_string(properties[i].value) : properties[i].value;
        }
        out += "}}";
        return feature_made(to);
    };
    for (const server& s : set.servers) {
        if (!s.placed) continue;
        begin_feature();
        out += "{\"type\": \"Point\", \"coordinates\": [";
        append_lon_lat(out, gis_point_of(s.at), ", ");
        out += "]}";
        server_properties(s, properties, true);
        if (!end_feature()) return;
    }
    for_each_placed_link(set, report, [&](const named_link& l) {
        begin_feature();
        append_geojson_line(out, geometry_of(set, l));
        link_properties(set, l, properties);
        return end_feature();
    });
    out += "\n]}\n";
}

void kml(const server_set& set, const link_report& report, export_sink& to) {
    std::string& out = to.text;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
           "<name>";
    append_xml_text(out, set.path);
    out += "</name>\n";
    std::vector<property> properties;
    auto begin_placemark = [&](const std::string& name) {
        out += "<Placemark><name>";
        append_xml_text(out, name);
        out += "</name><ExtendedData>";
        for (const property& p : properties) {
            out += "<Data name=\"";
            out += p.name;
            out += "\"><value>";
            append_xml_text(out, p.value);
            out += "</value></Data>";
        }
        out += "</ExtendedData>";
    };
    auto end_placemark = [&] {
        out += "</Placemark>\n";
        return feature_made(to);
    };
    out += "<Folder><name>servers</name>\n";
    for (const server& s : set.servers) {
        if (!s.placed) continue;
        server_properties(s, properties);
        begin_placemark(s.alias());
        out += "<Point><coordinates>";
        append_lon_lat(out, gis_point_of(s.at), ",");
        out += "</coordinates></Point>";
        if (!end_placemark()) return;
    }
    out += "</Folder>\n<Folder><name>links</name>\n";
    for_each_placed_link(set, report, [&](const named_link& l) {
        link_properties(set, l, properties);
        begin_placemark(l.name);
        append_kml_line(out, geometry_of(set, l));
        return end_placemark();
    });
    out += "</Folder>\n</Document>\n</kml>\n";
}

// One row a feature, its geometry as WKT in the first column, as GDAL's CSV reader
// takes it; a server leaves the link's columns empty and a link the server's.
void csv(const server_set& set, const link_report& report, export_sink& to) {
    const int columns = 17;
    append_csv_row(to.text, {"WKT", "feature", "alias", "kind", "channel", "place", "height_ft", "coverage_miles",
                             "grey", "links", "line", "name", "a", "b", "distance_miles", "reach_miles", "status"});
    std::vector<property> properties;
    std::vector<std::string> row(columns);
    for (const server& s : set.servers) {
        if (!s.placed) continue;
        server_properties(s, properties);
        for (std::string& cell : row) cell.clear();  // their memory serves the next row
        row[0] = "POINT (";
        append_lon_lat(row[0], gis_point_of(s.at), " ");
        row[0] += ")";
        row[1] = "server";
        for (int i = 0; i < server_property_count; ++i) row[2 + i] = properties[i].value;
        append_csv_row(to.text, row);
        if (!feature_made(to)) return;
    }
    for_each_placed_link(set, report, [&](const named_link& l) {
        link_properties(set, l, properties);
        for (std::string& cell : row) cell.clear();  // their memory serves the next row
        row[0] = wkt_line(geometry_of(set, l));
        row[1] = "link";
        for (int i = 0; i < link_property_count; ++i) row[2 + server_property_count + i] = properties[i].value;
        append_csv_row(to.text, row);
        return feature_made(to);
    });
}

void write_export(const server_set& set, const link_report& report, const std::string& format, export_sink& to) {
    if (format == "kml")
        kml(set, report, to);
    else if (format == "csv")
        csv(set, report, to);
    else
        geojson(set, report, to);
    if (!failed(to)) hand_on(to);
}

}  // namespace

std::string kind_name(unsigned marks) {
    static const struct {
        unsigned mark;
        const char* name;
    } names[] = {{kind_bbs, "BBS"}, {kind_node, "node"}, {kind_switch, "switch"}, {kind_yccc, "YCCC"},
                 {kind_lighthouse, "lighthouse"}};
    std::string kinds;
    for (const auto& n : names)
        if (marks & n.mark) kinds += (kinds.empty() ? "" : "+") + std::string(n.name);
    return kinds.empty() ? "other" : kinds;
}

bool export_servers(const server_set& set, const link_report& report, const std::string& format,
                    const std::string& output, FILE* standard_out, std::string& error) {
    // The standard output ("-" names it too) is checked as the program ends. A file
    // is replaced whole, so that an interrupted export never leaves half of one.
    if (output.empty() || output == "-") {
        export_sink to{standard_out, nullptr, {}};
        write_export(set, report, format, to);
        return true;
    }
    file_replacement file;
    int failure = begin_file_replacement(output.c_str(), file);
    if (!failure) {
        export_sink to{nullptr, &file, {}};
        try {
            write_export(set, report, format, to);
        } catch (...) {
            abandon_file_replacement(file);  // out of memory part way: the old file stays
            throw;
        }
        failure = commit_file_replacement(file);
    }
    if (failure) error = "cannot write " + output + ": " + file_error_text(failure);
    return !failure;
}
