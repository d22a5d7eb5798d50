// SPDX-License-Identifier: GPL-3.0-or-later
#include "topojson.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

using json = nlohmann::json;

namespace {

// Collects the arc indexes of a geometry's (possibly nested) arc lists; ~i is arc i.
void collect_arcs(const json& arcs, std::set<long>& used) {
    if (arcs.is_number_integer()) {
        long i = arcs.get<long>();
        used.insert(i < 0 ? ~i : i);
    } else if (arcs.is_array()) {
        for (const json& a : arcs) collect_arcs(a, used);
    }
}

// How many geometries of the object use each arc.
void count_uses(const json& geometry, std::map<long, int>& uses) {
    if (geometry.contains("geometries")) {
        for (const json& g : geometry["geometries"]) count_uses(g, uses);
        return;
    }
    std::set<long> used;
    if (geometry.contains("arcs")) collect_arcs(geometry["arcs"], used);
    for (long i : used) ++uses[i];
}

bool decode_arc(const json& topology, const json& arc, degree_line& line) {
    if (!arc.is_array()) return false;
    bool quantized = topology.contains("transform");
    double sx = 1, sy = 1, tx = 0, ty = 0;
    if (quantized) {
        // at(), as the transform may lack a part: a missing one is an error of the
        // file, not a read of nothing.
        const json& t = topology.at("transform");
        sx = t.at("scale").at(0).get<double>();
        sy = t.at("scale").at(1).get<double>();
        tx = t.at("translate").at(0).get<double>();
        ty = t.at("translate").at(1).get<double>();
    }
    double x = 0, y = 0;
    for (const json& position : arc) {
        if (!position.is_array() || position.size() < 2) return false;
        if (quantized) {
            x += position[0].get<double>();
            y += position[1].get<double>();
            line.push_back({x * sx + tx, y * sy + ty});
        } else {
            line.push_back({position[0].get<double>(), position[1].get<double>()});
        }
    }
    return true;
}

}  // namespace

bool read_topojson(const std::string& path, const std::vector<std::string>& objects, arc_choice choice,
                   const std::string& except, std::vector<degree_line>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open the TopoJSON file " + path;
        return false;
    }
    json topology;
    try {
        topology = json::parse(in);
        if (topology.value("type", "") != "Topology" || !topology.contains("objects") || !topology.contains("arcs"))
            throw std::runtime_error("no topology with objects and arcs");
        const json& all = topology["objects"];
        std::string name;
        for (const std::string& wanted : objects)
            if (all.contains(wanted)) {
                name = wanted;
                break;
            }
        if (name.empty() && all.size() == 1) name = all.begin().key();
        if (name.empty()) {
            std::string names;
            for (auto it = all.begin(); it != all.end(); ++it) names += (names.empty() ? "" : ", ") + it.key();
            error = path + " holds the objects " + names + "; name the one to use as " + path + "#NAME";
            return false;
        }
        std::map<long, int> uses, excluded;
        count_uses(all[name], uses);
        if (!except.empty() && except != name && all.contains(except)) count_uses(all[except], excluded);
        const json& arcs = topology["arcs"];
        for (auto [index, count] : uses) {
            bool wanted = choice == arc_choice::shared ? count >= 2 : count == 1;
            auto other = excluded.find(index);
            if (!wanted || (other != excluded.end() && other->second >= 2)) continue;
            if (index < 0 || static_cast<size_t>(index) >= arcs.size())
                throw std::runtime_error("a geometry names arc " + std::to_string(index) + ", which the file lacks");
            degree_line line;
            if (!decode_arc(topology, arcs[index], line)) throw std::runtime_error("arc " + std::to_string(index) + " is not a list of positions");
            if (line.size() >= 2) lines.push_back(std::move(line));
        }
    } catch (const std::exception& e) {
        error = "cannot read the TopoJSON file " + path + ": " + e.what();
        return false;
    }
    return true;
}
