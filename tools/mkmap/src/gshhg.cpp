// SPDX-License-Identifier: GPL-3.0-or-later
#include "gshhg.h"

#include <netcdf.h>

#include <cmath>
#include <cstdint>

namespace {

struct nc_file {
    int id = -1;
    std::string path;
    std::string error;
};

bool fail(nc_file& file, const std::string& what, int status) {
    if (file.error.empty()) file.error = "cannot read the GSHHG file " + file.path + ": " + what + ": " + nc_strerror(status);
    return false;
}

bool has_variable(nc_file& file, const char* name) {
    int var;
    return nc_inq_varid(file.id, name, &var) == NC_NOERR;
}

template <typename T>
bool read_variable(nc_file& file, const char* name, std::vector<T>& values) {
    int var, dims[NC_MAX_VAR_DIMS], ndims;
    int status = nc_inq_varid(file.id, name, &var);
    if (status != NC_NOERR) return fail(file, name, status);
    if ((status = nc_inq_varndims(file.id, var, &ndims)) != NC_NOERR || ndims != 1 ||
        (status = nc_inq_vardimid(file.id, var, dims)) != NC_NOERR)
        return fail(file, name, status == NC_NOERR ? NC_EDIMSIZE : status);
    size_t length;
    if ((status = nc_inq_dimlen(file.id, dims[0], &length)) != NC_NOERR) return fail(file, name, status);
    values.resize(length);
    if constexpr (sizeof(T) == 2)
        status = nc_get_var_short(file.id, var, reinterpret_cast<short*>(values.data()));
    else
        status = nc_get_var_int(file.id, var, reinterpret_cast<int*>(values.data()));
    if (status != NC_NOERR) return fail(file, name, status);
    return true;
}

bool read_scalar(nc_file& file, const char* name, int& value) {
    std::vector<int32_t> values;
    if (!read_variable(file, name, values)) return false;
    if (values.empty()) return fail(file, name, NC_EDIMSIZE);
    value = values[0];
    return true;
}

}  // namespace

bool read_gshhg(const std::string& path, double west, double south, double east, double north, int min_level,
                int max_level, std::vector<degree_line>& lines, std::string& error) {
    nc_file file;
    file.path = path;
    int status = nc_open(path.c_str(), NC_NOWRITE, &file.id);
    if (status != NC_NOERR) {
        error = "cannot open the GSHHG file " + path + ": " + nc_strerror(status);
        return false;
    }
    int bin_minutes = 0, bins_across = 0, bins_down = 0;
    std::vector<int32_t> first_segment, first_point, packed;
    std::vector<int16_t> segment_count, dx, dy, point_count, level;
    // Coastline files pack a segment's point count and level into one number; the
    // border and river files keep them apart.
    bool coast = has_variable(file, "Embedded_npts_levels_exit_entry_for_a_segment");
    bool ok = read_scalar(file, "Bin_size_in_minutes", bin_minutes) &&
              read_scalar(file, "N_bins_in_360_longitude_range", bins_across) &&
              read_scalar(file, "N_bins_in_180_degree_latitude_range", bins_down) &&
              read_variable(file, "Id_of_first_segment_in_a_bin", first_segment) &&
              read_variable(file, "N_segments_in_a_bin", segment_count) &&
              read_variable(file, "Id_of_first_point_in_a_segment", first_point) &&
              read_variable(file, "Relative_longitude_from_SW_corner_of_bin", dx) &&
              read_variable(file, "Relative_latitude_from_SW_corner_of_bin", dy) &&
              (coast ? read_variable(file, "Embedded_npts_levels_exit_entry_for_a_segment", packed)
                     : read_variable(file, "N_points_for_a_segment", point_count) &&
                           read_variable(file, "Hierarchial_level_of_a_segment", level));
    nc_close(file.id);
    if (!ok) {
        error = file.error;
        return false;
    }
    size_t bins = static_cast<size_t>(bins_across) * static_cast<size_t>(bins_down);
    if (bin_minutes <= 0 || bins_across <= 0 || bins_down <= 0 || first_segment.size() < bins ||
        segment_count.size() < bins || dx.size() != dy.size()) {
        error = "cannot read the GSHHG file " + path + ": its bin layout is not that of a binned GSHHG file";
        return false;
    }
    double bin_degrees = bin_minutes / 60.0;
    long column_from = static_cast<long>(std::floor(west / bin_degrees));
    long column_to = static_cast<long>(std::floor(east / bin_degrees));
    long row_from = std::max(0L, static_cast<long>(std::floor((90 - north) / bin_degrees)));
    long row_to = std::min(static_cast<long>(bins_down) - 1, static_cast<long>(std::floor((90 - south) / bin_degrees)));

    std::vector<degree_line> pieces;
    for (long row = row_from; row <= row_to; ++row) {
        int64_t south_units = (bins_down - 1 - row) * int64_t{65535};
        for (long column = column_from; column <= column_to; ++column) {
            long wrapped = ((column % bins_across) + bins_across) % bins_across;
            size_t bin = static_cast<size_t>(row) * static_cast<size_t>(bins_across) + static_cast<size_t>(wrapped);
            int64_t west_units = column * int64_t{65535};
            size_t count = static_cast<uint16_t>(segment_count[bin]);
            for (size_t s = 0; s < count; ++s) {
                size_t segment = static_cast<size_t>(first_segment[bin]) + s;
                if (segment >= first_point.size()) {
                    error = "cannot read the GSHHG file " + path + ": a bin names a segment the file lacks";
                    return false;
                }
                long points, segment_level;
                if (coast) {
                    points = static_cast<uint32_t>(packed[segment]) >> 9;
                    segment_level = (packed[segment] >> 6) & 7;
                } else {
                    points = static_cast<uint16_t>(point_count[segment]);
                    segment_level = level[segment];
                }
                if (segment_level < min_level || segment_level > max_level) continue;
                size_t first = static_cast<size_t>(first_point[segment]);
                if (first + static_cast<size_t>(points) > dx.size()) {
                    error = "cannot read the GSHHG file " + path + ": a segment runs past the file's points";
                    return false;
                }
                degree_line piece;
                for (long k = 0; k < points; ++k) {
                    int64_t x = west_units + static_cast<uint16_t>(dx[first + k]);
                    int64_t y = south_units + static_cast<uint16_t>(dy[first + k]);
                    piece.push_back({static_cast<double>(x) * bin_degrees / 65535.0,
                                     static_cast<double>(y) * bin_degrees / 65535.0 - 90.0});
                }
                if (piece.size() >= 2) pieces.push_back(std::move(piece));
            }
        }
    }
    for (degree_line& line : stitch_lines(std::move(pieces))) lines.push_back(std::move(line));
    return true;
}
