// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_kml.h"

#include <filesystem>

#include "forms/output.h"
#include "inputs/channel_plan.h"
#include "platform/files.h"

namespace {

std::string xml_text(const std::string& text) {
    std::string json = json_string(text);  // UTF-8 of the list's code page
    std::string plain = json.substr(1, json.size() - 2), out;
    for (char c : plain) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

std::string degrees(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.6f", value);
    return text;
}

}  // namespace

bool write_coverage_kml(const coverage_area& area, const server_set& set, const picture_box& box, const std::string& path,
                        const std::string& image, std::string& error) {
    namespace fs = std::filesystem;
    fs::path kml_dir = fs::absolute(fs::path(path)).parent_path(), image_path = fs::absolute(fs::path(image));
    std::string href = image_path.parent_path() == kml_dir ? image_path.filename().string() : image_path.string();
    std::string title = area.channel ? "Coverage of " + channel_text(area.channel_hz) + " MHz" : "Coverage of " + area.site.name;
    std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                      "<name>" + xml_text(title) + "</name>\n<GroundOverlay>\n<name>" + xml_text(title) +
                      "</name>\n<color>a0ffffff</color>\n<Icon><href>" + xml_text(href) + "</href></Icon>\n<LatLonBox>\n"
                      "<north>" + degrees(box.north) + "</north>\n<south>" + degrees(box.south) + "</south>\n<east>" +
                      degrees(box.east) + "</east>\n<west>" + degrees(box.west) + "</west>\n</LatLonBox>\n</GroundOverlay>\n";
    auto placemark = [&](const std::string& name, lat_lon at, const std::string& description) {
        kml += "<Placemark>\n<name>" + xml_text(name) + "</name>\n<description>" + xml_text(description) +
               "</description>\n<Point><coordinates>" + degrees(-at.lon) + "," + degrees(at.lat) +
               ",0</coordinates></Point>\n</Placemark>\n";
    };
    if (area.channel) {
        for (const coverage_server& s : area.servers) {
            const server& record = set.servers[s.record];
            placemark(record.alias(), record.at,
                      std::string(s.same ? "server" : "neighbour") + " on " + channel_text(record.channel_hz) + " MHz, antenna " +
                          std::to_string(s.height_ft) + " ft");
        }
    } else {
        placemark(area.site.name, area.site.at, "site, antenna " + std::to_string(area.site.height_ft) + " ft");
    }
    for (const coverage_place& p : area.places)
        placemark(p.name, p.at,
                  std::string(link_verdict_name(p.verdict)) +
                      (p.verdict == link_no_terrain ? ""
                                                    : ", margin " + fixed(p.margin_db, 1) + " dB, " +
                                                          verdict_name(p.clearance)));
    kml += "</Document>\n</kml>\n";
    int failure = replace_file_content(path.c_str(), kml);
    if (failure) {
        error = "cannot write the KML " + path + ": " + file_error_text(failure);
        return false;
    }
    return true;
}
