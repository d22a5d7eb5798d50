// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/coverage_kml.h"

#include <filesystem>

#include "files/server_record.h"
#include "forms/export.h"
#include "forms/kind_colours.h"
#include "forms/output.h"
#include "forms/zip_archive.h"
#include "inputs/channel_plan.h"
#include "platform/files.h"

namespace {

// Turns a finished coverage into KML, either one document with its two pictures beside it or all
// three in one KMZ archive. Both writers get their document from coverage_kml_text, which only
// puts the picture names it is given into the links, so each writer must store the pictures under
// those same names. The overlay has to be made beforehand, as its title, box, png and legend_png
// are taken as they stand. Placemarks refer by id to the styles written at the head of the
// document, so the two sides must build the ids alike.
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

// Six decimals keep a position to about 0.1 m of latitude.
std::string degrees(double value) {
    char text[32];
    snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// A colour of KML: aabbggrr in hexadecimal, opaque.
std::string kml_colour(uint32_t rgb) {
    char text[16];
    // KML wants the red byte last, so the bytes are taken from the low end up: 0x4ADE80 becomes
    // ff80de4a.
    snprintf(text, sizeof text, "ff%02x%02x%02x", rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    return text;
}

// The verdicts' colours on other maps, in the order of link_verdict.
const uint32_t verdict_rgb[] = {0x4ADE80, 0xFACC15, 0xEF4444, 0x94A3B8};
const uint32_t neighbour_rgb = 0x9CA3AF, site_rgb = 0xFFFFFF;

// The id goes into the attribute without escaping, so it must be free of quotes and markup. The
// icon and its label share one colour.
std::string style(const std::string& id, uint32_t rgb, double scale) {
    return "<Style id=\"" + id + "\"><IconStyle><color>" + kml_colour(rgb) + "</color><scale>" + fixed(scale, 1) +
           "</scale></IconStyle><LabelStyle><color>" + kml_colour(rgb) + "</color></LabelStyle></Style>\n";
}

std::string styles() {
    std::string text = style("site", site_rgb, 1.3) + style("neighbour", neighbour_rgb, 1.0);
    for (const kind_colour& k : kind_colours) text += style(std::string("kind-") + k.word, k.rgb, 1.2);
    // The verdict's value is the index into verdict_rgb, so a verdict added to the enum needs its
    // colour at the same place in that table.
    for (int v = link_works; v <= link_no_terrain; ++v)
        text += style(std::string("verdict-") + link_verdict_name(static_cast<link_verdict>(v)), verdict_rgb[v], 0.8);
    return text;
}

// The message is set on failure alone; after a success error keeps what it held.
bool write_whole(const std::string& path, const std::string& content, const char* what, std::string& error) {
    int failure = replace_file_content(path.c_str(), content);
    if (failure) error = std::string("cannot write ") + what + " " + path + ": " + file_error_text(failure);
    return failure == 0;
}

// Only the last extension is dropped: maps/net.v2.kml with "-legend.png" gives
// maps/net.v2-legend.png.
std::string beside(const std::string& path, const char* suffix) {
    std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + suffix)).string();
}

}  // namespace

// Builds the document in drawing order: styles, the ground overlay, the legend, then one folder
// for the servers or the site and one for the places.
std::string coverage_kml_text(const coverage_area& area, const server_set& set, const coverage_overlay& overlay,
                              const std::string& image_href, const std::string& legend_href) {
    std::string title = xml_text(overlay.title);
    // The legend's top left corner is pinned 1% in from the left and top edges of the screen,
    // since KML counts these fractions from the lower left.
    std::string kml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
                      "<name>" + title + "</name>\n" + styles() +
                      "<GroundOverlay>\n<name>" + title + "</name>\n<Icon><href>" + xml_text(image_href) +
                      "</href></Icon>\n<LatLonBox>\n<north>" + degrees(overlay.north) + "</north>\n<south>" +
                      degrees(overlay.south) + "</south>\n<east>" + degrees(overlay.east) + "</east>\n<west>" +
                      degrees(overlay.west) + "</west>\n</LatLonBox>\n</GroundOverlay>\n"
                      "<ScreenOverlay>\n<name>Legend</name>\n<Icon><href>" + xml_text(legend_href) +
                      "</href></Icon>\n<overlayXY x=\"0\" y=\"1\" xunits=\"fraction\" yunits=\"fraction\"/>\n"
                      "<screenXY x=\"0.01\" y=\"0.99\" xunits=\"fraction\" yunits=\"fraction\"/>\n"
                      "<size x=\"0\" y=\"0\" xunits=\"pixels\" yunits=\"pixels\"/>\n</ScreenOverlay>\n";
    // Positions here count longitude west positive while KML wants east positive, hence the sign
    // change: a lon of 71.5 is written as -71.5. The style_id is not escaped and must be one that
    // styles() defines.
    auto placemark = [&](const std::string& name, lat_lon at, const std::string& description, const std::string& style_id) {
        kml += "<Placemark>\n<name>" + xml_text(name) + "</name>\n<description>" + xml_text(description) +
               "</description>\n<styleUrl>#" + style_id + "</styleUrl>\n<Point><coordinates>" + degrees(-at.lon) + "," +
               degrees(at.lat) + ",0</coordinates></Point>\n</Placemark>\n";
    };
    kml += std::string("<Folder>\n<name>") + (area.channel ? "servers" : "site") + "</name>\n";
    if (area.channel) {
        for (const coverage_server& s : area.servers) {
            const server& record = set.servers[s.record];
            // A server marked same is styled by its kind, the others share the plain neighbour
            // style. Each is described with its own record's channel, not the area's.
            placemark(record.alias(), record.at,
                      std::string(s.same ? "server" : "neighbour") + " on " + channel_text(record.channel_hz) +
                          " MHz, " + kind_name(record.marks) + ", antenna " + std::to_string(s.height_ft) + " ft",
                      s.same ? std::string("kind-") + kind_colours[kind_colour_of(record.marks)].word : "neighbour");
        }
    } else {
        // The site may be a server of the list or a bare position. It is matched by exact alias
        // among the placed servers, the last match winning; with none, the kind is left out and
        // the "site" style used.
        const server* record = nullptr;
        for (const server& s : set.servers)
            if (s.alias() == area.site.name && s.placed) record = &s;
        placemark(area.site.name, area.site.at,
                  std::string("site") + (record ? ", " + kind_name(record->marks) : "") + ", antenna " +
                      std::to_string(area.site.height_ft) + " ft",
                  record ? std::string("kind-") + kind_colours[kind_colour_of(record->marks)].word : "site");
    }
    kml += "</Folder>\n<Folder>\n<name>places</name>\n";
    // Without terrain there is no margin or clearance to tell, so such a place gets its verdict's
    // name alone.
    for (const coverage_place& p : area.places)
        placemark(p.name, p.at,
                  std::string(link_verdict_name(p.verdict)) +
                      (p.verdict == link_no_terrain
                           ? ""
                           : ", margin " + fixed(p.margin_db, 1) + " dB, " + verdict_name(p.clearance)),
                  std::string("verdict-") + link_verdict_name(p.verdict));
    kml += "</Folder>\n</Document>\n</kml>\n";
    return kml;
}

std::string kml_overlay_path(const std::string& path) { return beside(path, "-overlay.png"); }
std::string kml_legend_path(const std::string& path) { return beside(path, "-legend.png"); }

// The pictures go first and the KML last, each step running only if the one before succeeded, so a
// new KML is not written when one of its pictures failed. Files already replaced by then stay
// replaced.
bool write_coverage_kml(const coverage_area& area, const server_set& set, const coverage_overlay& overlay,
                        const std::string& path, std::string& error) {
    std::string image = kml_overlay_path(path), legend = kml_legend_path(path);
    // The links are bare file names, which a reader resolves from the KML's own folder, so the
    // three files can be moved together.
    auto name = [](const std::string& p) { return std::filesystem::path(p).filename().string(); };
    return write_whole(image, overlay.png, "the overlay", error) &&
           write_whole(legend, overlay.legend_png, "the legend", error) &&
           write_whole(path, coverage_kml_text(area, set, overlay, name(image), name(legend)), "the KML", error);
}

// The links given to the document must equal the entry names of the pictures letter for letter, as
// they are resolved inside the archive.
bool write_coverage_kmz(const coverage_area& area, const server_set& set, const coverage_overlay& overlay,
                        const std::string& path, std::string& error) {
    // The document first, as KMZ readers take the archive's first KML for it.
    std::vector<zip_entry> entries = {
        {"doc.kml", coverage_kml_text(area, set, overlay, "files/overlay.png", "files/legend.png"), true},
        {"files/overlay.png", overlay.png, false},
        {"files/legend.png", overlay.legend_png, false}};
    std::string archive, why;
    // The archive is made in memory before path is touched, so a failure here leaves an existing
    // file as it was.
    if (!zip_archive_bytes(entries, archive, why)) {
        error = "cannot make the KMZ " + path + ": " + why;
        return false;
    }
    return write_whole(path, archive, "the KMZ", error);
}
