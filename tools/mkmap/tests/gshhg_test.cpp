// SPDX-License-Identifier: GPL-3.0-or-later
// Reading GSHHG binned netCDF files, on small files the test writes in the same layout.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <cmath>
#include <vector>

#include "gshhg.h"
#include "scratch_dir.h"

namespace {

// One segment of a bin: points in degrees, and its level.
struct segment {
    int level;
    std::vector<degree_point> points;
};

// A file of 1-degree bins (360 x 180), with segments in a few bins only. The coastline
// layout packs point count and level into one number; borders and rivers keep both.
std::string write_binned(const std::string& name, bool coast, const std::vector<std::pair<int, segment>>& by_bin) {
    const int across = 360, down = 180, bins = across * down;
    std::vector<int> first_segment(bins, 0), packed, first_point;
    std::vector<short> segments_in_bin(bins, 0), point_count, level, dx, dy;
    int next_segment = 0;
    for (int bin = 0; bin < bins; ++bin) {
        first_segment[bin] = next_segment;
        for (const auto& [at, s] : by_bin) {
            if (at != bin) continue;
            double west = bin % across, south = 90 - (bin / across + 1);
            first_point.push_back(static_cast<int>(dx.size()));
            for (const degree_point& p : s.points) {
                dx.push_back(static_cast<short>(static_cast<unsigned short>(std::lround((p.lon - west) * 65535))));
                dy.push_back(static_cast<short>(static_cast<unsigned short>(std::lround((p.lat - south) * 65535))));
            }
            packed.push_back(static_cast<int>(s.points.size()) << 9 | s.level << 6);
            point_count.push_back(static_cast<short>(s.points.size()));
            level.push_back(static_cast<short>(s.level));
            ++segments_in_bin[bin];
            ++next_segment;
        }
    }
    std::string path = test_dir() + name;
    int id, scalar, bin_dim, segment_dim, point_dim;
    EXPECT_EQ(nc_create(path.c_str(), NC_CLOBBER, &id), NC_NOERR);
    nc_def_dim(id, "Dimension_of_scalar", 1, &scalar);
    nc_def_dim(id, "Dimension_of_bin_arrays", bins, &bin_dim);
    nc_def_dim(id, "Dimension_of_segment_arrays", first_point.size(), &segment_dim);
    nc_def_dim(id, "Dimension_of_point_arrays", dx.size(), &point_dim);
    auto define = [&](const char* var, nc_type type, int dim) {
        int v;
        nc_def_var(id, var, type, 1, &dim, &v);
        return v;
    };
    int v_size = define("Bin_size_in_minutes", NC_INT, scalar);
    int v_across = define("N_bins_in_360_longitude_range", NC_INT, scalar);
    int v_down = define("N_bins_in_180_degree_latitude_range", NC_INT, scalar);
    int v_first_segment = define("Id_of_first_segment_in_a_bin", NC_INT, bin_dim);
    int v_count = define("N_segments_in_a_bin", NC_SHORT, bin_dim);
    int v_first_point = define("Id_of_first_point_in_a_segment", NC_INT, segment_dim);
    int v_dx = define("Relative_longitude_from_SW_corner_of_bin", NC_SHORT, point_dim);
    int v_dy = define("Relative_latitude_from_SW_corner_of_bin", NC_SHORT, point_dim);
    int v_packed = coast ? define("Embedded_npts_levels_exit_entry_for_a_segment", NC_INT, segment_dim) : -1;
    int v_points = coast ? -1 : define("N_points_for_a_segment", NC_SHORT, segment_dim);
    int v_level = coast ? -1 : define("Hierarchial_level_of_a_segment", NC_SHORT, segment_dim);
    nc_enddef(id);
    int minutes = 60;
    nc_put_var_int(id, v_size, &minutes);
    nc_put_var_int(id, v_across, &across);
    nc_put_var_int(id, v_down, &down);
    nc_put_var_int(id, v_first_segment, first_segment.data());
    nc_put_var_short(id, v_count, segments_in_bin.data());
    nc_put_var_int(id, v_first_point, first_point.data());
    nc_put_var_short(id, v_dx, dx.data());
    nc_put_var_short(id, v_dy, dy.data());
    if (coast) {
        nc_put_var_int(id, v_packed, packed.data());
    } else {
        nc_put_var_short(id, v_points, point_count.data());
        nc_put_var_short(id, v_level, level.data());
    }
    EXPECT_EQ(nc_close(id), NC_NOERR);
    return path;
}

// The bins of 42-43 N at 72-71 W and 71-70 W (longitudes 288 and 289 east).
const int west_bin = 47 * 360 + 288, east_bin = 47 * 360 + 289;

}  // namespace

TEST(read_gshhg, joins_a_coast_cut_at_a_bin_edge_and_keeps_the_levels_asked_for) {
    std::string path = write_binned(
        "coast.nc", true,
        {{west_bin, {1, {{288.5, 42.5}, {288.75, 42.25}, {289, 42.6}}}},
         {east_bin, {1, {{289, 42.6}, {289.5, 42.9}}}},
         {west_bin, {2, {{288.2, 42.2}, {288.3, 42.2}, {288.3, 42.3}, {288.2, 42.2}}}},  // a lake
         {east_bin, {4, {{289.7, 42.1}, {289.8, 42.1}, {289.8, 42.2}, {289.7, 42.1}}}}});  // a pond
    std::vector<degree_line> lines;
    std::string error;
    ASSERT_TRUE(read_gshhg(path, -72.5, 42, -70, 43, 1, 3, lines, error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    const degree_line* coast = lines[0].size() == 4 && lines[0][0].lat != lines[0][3].lat ? &lines[0] : &lines[1];
    ASSERT_EQ(coast->size(), 4u);
    double tolerance = 1.0 / 65535;
    // Longitudes continue across the box as the box gives them (-72.5 to -70).
    EXPECT_NEAR(coast->front().lon, -71.5, tolerance);
    EXPECT_NEAR(coast->front().lat, 42.5, tolerance);
    EXPECT_NEAR((*coast)[2].lon, -71, tolerance);
    EXPECT_NEAR(coast->back().lon, -70.5, tolerance);
    EXPECT_NEAR(coast->back().lat, 42.9, tolerance);
    lines.clear();
    ASSERT_TRUE(read_gshhg(path, -72.5, 42, -70, 43, 1, 1, lines, error)) << error;
    EXPECT_EQ(lines.size(), 1u);
    lines.clear();
    ASSERT_TRUE(read_gshhg(path, -70.9, 42, -70, 43, 1, 4, lines, error)) << error;
    EXPECT_EQ(lines.size(), 2u);  // the east bin alone: its piece of the coast, and the pond
}

TEST(read_gshhg, reads_the_layout_of_border_and_river_files) {
    std::string path = write_binned("river.nc", false,
                                    {{west_bin, {1, {{288.1, 42.1}, {288.4, 42.8}}}},
                                     {west_bin, {5, {{288.6, 42.1}, {288.7, 42.8}}}}});
    std::vector<degree_line> lines;
    std::string error;
    ASSERT_TRUE(read_gshhg(path, -72, 42, -71, 43, 0, 2, lines, error)) << error;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0][1].lon, -71.6, 1.0 / 65535);
    EXPECT_NEAR(lines[0][1].lat, 42.8, 1.0 / 65535);
}

TEST(read_gshhg, says_what_is_missing_from_a_file_of_another_layout) {
    std::string path = test_dir() + "other.nc";
    int id, dim, var;
    ASSERT_EQ(nc_create(path.c_str(), NC_CLOBBER, &id), NC_NOERR);
    nc_def_dim(id, "x", 1, &dim);
    nc_def_var(id, "Bin_size_in_minutes", NC_INT, 1, &dim, &var);
    nc_close(id);
    std::vector<degree_line> lines;
    std::string error;
    EXPECT_FALSE(read_gshhg(path, -72, 42, -71, 43, 0, 2, lines, error));
    EXPECT_NE(error.find("N_bins_in_360_longitude_range"), std::string::npos) << error;
    EXPECT_FALSE(read_gshhg(test_dir() + "none.nc", -72, 42, -71, 43, 0, 2, lines, error));
    EXPECT_NE(error.find("cannot open the GSHHG file"), std::string::npos) << error;
}
