#include "export.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "answers.h"
#include "channel_plan.h"
#include "check.h"
#include "geo/geo.h"
#include "output.h"
#include "pairs.h"
#include "draw/cp437.h"
#include "platform/files.h"
#include "servers/display_filter.h"

namespace {

std::string number(double value, int decimals) {
    char text[40];
    snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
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
std::string lon_lat(gis_point p, const char* separator) { return number(p.lon, 6) + separator + number(p.lat, 6); }

std::string lon_lat(lat_lon at, const char* separator) { return lon_lat(gis_point_of(at), separator); }

// The straight line of the map from a to b, the shorter way round, as one part, or
// as two when it crosses the antimeridian: cut there, the first part ending at 180
// (or -180) and the second beginning at the other, at the latitude the line has there,
// as RFC 7946 (3.1.9) asks of GeoJSON.
std::vector<std::vector<gis_point>> line_parts(lat_lon a, lat_lon b) {
    gis_point from = gis_point_of(a), to = gis_point_of(b);
    // An end on the antimeridian is taken on the side of the other end.
    if (from.lon == 180 && to.lon < 0) from.lon = -180;
    if (to.lon == 180 && from.lon < 0) to.lon = -180;
    if (std::fabs(to.lon - from.lon) <= 180) return {{from, to}};
    double edge = from.lon > 0 ? 180 : -180;
    double span = to.lon + 2 * edge - from.lon;  // to the far end, across the edge
    double lat = from.lat + (edge - from.lon) / span * (to.lat - from.lat);
    return {{from, {edge, lat}}, {{-edge, lat}, to}};
}

// A line's parts in each format: a LineString, or a MultiLineString when it is cut.
std::string geojson_line(const std::vector<std::vector<gis_point>>& parts) {
    std::string lines;
    for (size_t i = 0; i < parts.size(); ++i) {
        lines += i ? ", [" : "[";
        for (size_t k = 0; k < parts[i].size(); ++k) lines += (k ? ", [" : "[") + lon_lat(parts[i][k], ", ") + "]";
        lines += "]";
    }
    if (parts.size() == 1) return "{\"type\": \"LineString\", \"coordinates\": " + lines + "}";
    return "{\"type\": \"MultiLineString\", \"coordinates\": [" + lines + "]}";
}

std::string kml_line(const std::vector<std::vector<gis_point>>& parts) {
    std::string lines;
    for (const auto& part : parts) {
        lines += "<LineString><coordinates>";
        for (size_t k = 0; k < part.size(); ++k) lines += (k ? " " : "") + lon_lat(part[k], ",");
        lines += "</coordinates></LineString>";
    }
    return parts.size() == 1 ? lines : "<MultiGeometry>" + lines + "</MultiGeometry>";
}

std::string wkt_line(const std::vector<std::vector<gis_point>>& parts) {
    std::string lines;
    for (size_t i = 0; i < parts.size(); ++i) {
        lines += i ? ", (" : "(";
        for (size_t k = 0; k < parts[i].size(); ++k) lines += (k ? ", " : "") + lon_lat(parts[i][k], " ");
        lines += ")";
    }
    return parts.size() == 1 ? "LINESTRING " + lines : "MULTILINESTRING (" + lines + ")";
}

std::string links_text(const server& s) {
    std::string text;
    for (size_t i = 0; i < s.links.size(); ++i) text += (i ? "," : "") + s.links[i];
    return text;
}

std::string xml_text(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else if (c >= 0x80)
            append_utf8(out, c);
        else if (c >= 0x20 || c == '\t') out += static_cast<char>(c);
    }
    return out;
}

struct property {
    std::string name, value;
    bool text;  // a string, not a number or truth value
};

std::vector<property> server_properties(const server& s) {
    return {{"alias", s.alias(), true},
            {"kind", kind_name(s.marks), true},
            {"channel", channel_text(s.channel_hz), true},
            {"place", s.fields[2], true},
            {"height_ft", std::to_string(s.height_ft), false},
            {"coverage_miles", miles_text(s.radius_miles), false},
            {"grey", s.grey ? "true" : "false", false},
            {"links", links_text(s), true},
            {"line", std::to_string(s.line), false}};
}

std::vector<property> link_properties(const server_set& set, const named_link& l) {
    const char* status = l.status == link_ok ? "ok" : l.status == link_out_of_reach ? "out_of_reach" : "no_position";
    return {{"name", l.name, true},
            {"a", set.servers[l.a].alias(), true},
            {"b", set.servers[l.b].alias(), true},
            {"distance_miles", miles_text(great_circle_miles(set.servers[l.a].at, set.servers[l.b].at)), false},
            {"reach_miles", miles_text(l.reach_miles), false},
            {"status", status, true}};
}

std::string geojson(const server_set& set, const std::vector<named_link>& lines) {
    std::string out = "{\"type\": \"FeatureCollection\", \"features\": [";
    bool first = true;
    auto feature = [&](const std::string& geometry, const std::vector<property>& properties) {
        out += first ? "\n" : ",\n";
        first = false;
        out += "{\"type\": \"Feature\", \"geometry\": " + geometry + ", \"properties\": {";
        for (size_t i = 0; i < properties.size(); ++i)
            out += (i ? ", " : "") + json_string(properties[i].name) + ": " +
                   (properties[i].text ? json_string(properties[i].value) : properties[i].value);
        out += "}}";
    };
    for (const server& s : set.servers)
        if (s.placed) feature("{\"type\": \"Point\", \"coordinates\": [" + lon_lat(s.at, ", ") + "]}", server_properties(s));
    for (const named_link& l : lines)
        feature(geojson_line(line_parts(set.servers[l.a].at, set.servers[l.b].at)), link_properties(set, l));
    return out + "\n]}\n";
}

std::string kml(const server_set& set, const std::vector<named_link>& lines) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
        "<name>" + xml_text(set.path) + "</name>\n";
    auto placemark = [&](const std::string& name, const std::string& geometry, const std::vector<property>& properties) {
        out += "<Placemark><name>" + xml_text(name) + "</name><ExtendedData>";
        for (const property& p : properties)
            out += "<Data name=\"" + p.name + "\"><value>" + xml_text(p.value) + "</value></Data>";
        out += "</ExtendedData>" + geometry + "</Placemark>\n";
    };
    out += "<Folder><name>servers</name>\n";
    for (const server& s : set.servers)
        if (s.placed)
            placemark(s.alias(), "<Point><coordinates>" + lon_lat(s.at, ",") + "</coordinates></Point>", server_properties(s));
    out += "</Folder>\n<Folder><name>links</name>\n";
    for (const named_link& l : lines)
        placemark(l.name, kml_line(line_parts(set.servers[l.a].at, set.servers[l.b].at)), link_properties(set, l));
    return out + "</Folder>\n</Document>\n</kml>\n";
}

// One row a feature, its geometry as WKT in the first column, as GDAL's CSV reader
// takes it.
std::string csv(const server_set& set, const std::vector<named_link>& lines) {
    std::vector<std::vector<std::string>> rows = {{"WKT", "feature", "alias", "kind", "channel", "place", "height_ft",
                                                   "coverage_miles", "grey", "links", "line", "name", "a", "b",
                                                   "distance_miles", "reach_miles", "status"}};
    for (const server& s : set.servers) {
        if (!s.placed) continue;
        std::vector<property> p = server_properties(s);
        std::vector<std::string> row = {"POINT (" + lon_lat(s.at, " ") + ")", "server"};
        for (const property& q : p) row.push_back(q.value);
        row.resize(rows[0].size());
        rows.push_back(row);
    }
    for (const named_link& l : lines) {
        std::vector<property> p = link_properties(set, l);
        std::vector<std::string> row = {wkt_line(line_parts(set.servers[l.a].at, set.servers[l.b].at)), "link"};
        row.resize(11);
        for (const property& q : p) row.push_back(q.value);
        rows.push_back(row);
    }
    std::string out;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) out += (c ? "," : "") + csv_field(row[c]);
        out += '\n';
    }
    return out;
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

int export_servers(const server_set& set, const std::string& format, const std::string& output, FILE* standard_out,
                   FILE* err) {
    std::vector<named_link> lines;
    for (const named_link& l : find_links(set).links)
        if (set.servers[l.a].placed && set.servers[l.b].placed) lines.push_back(l);
    std::string text = format == "kml" ? kml(set, lines) : format == "csv" ? csv(set, lines) : geojson(set, lines);
    // The standard output ("-" names it too) is checked as the program ends. A file
    // is replaced whole, so that an interrupted export never leaves half of one.
    if (output.empty() || output == "-") {
        fwrite(text.data(), 1, text.size(), standard_out);
        return status_clean;
    }
    if (int error = replace_file_content(output.c_str(), text)) {
        fprintf(err, "packetplan-check: cannot write %s: %s\n", output.c_str(), file_error_text(error));
        return status_bad;
    }
    return status_clean;
}
