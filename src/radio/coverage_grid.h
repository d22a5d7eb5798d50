// SPDX-License-Identifier: GPL-3.0-or-later
// The grid of a coverage: cell centres on the lattice of the DEM's raster (made finer
// where the raster is coarser than 3"), the cells within a radius and their figures.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "radio/dem.h"
#include "radio/profile.h"

// Cell centres on a lattice in degrees: column 0 at west_e (degrees east), row 0 at
// north, the rows going south.
struct coverage_grid {
    double west_e = 0, north = 0;
    double step_lon = 0, step_lat = 0;  // degrees, both positive
    int columns = 0, rows = 0;
};

// A cell's centre in the program's convention (west positive).
lat_lon coverage_cell_at(const coverage_grid& grid, int column, int row);

// Area of a cell in square statute miles.
double coverage_cell_sq_miles(const coverage_grid& grid, int row);

// What laying a grid cost: each DEM cell split in refined x refined parts (coarser
// than 3"), or every merged-th cell each way taken (finer than 1"); the cells the
// area would hold at that; and every coarser-th of those each way taken, so that
// the grid holds no more cells than it may.
struct grid_cost {
    int refined = 1;
    double merged = 1;
    double area_cells = 0;
    int coarser = 1;
};

// The grid over the discs of radius_m around the sites: the lattice of the raster
// that covers the first site, its cells split evenly so that none is coarser than 3",
// or taken every so many so that none is finer than 1", and then every f-th of them
// each way, f the smallest whole number that leaves at most most_cells. The sizes
// are worked out in real numbers before any is taken as a count. False when no
// raster covers the first site.
bool coverage_grid_around(const dem_set& dem, const std::vector<lat_lon>& sites, double radius_m, double most_cells,
                          coverage_grid& grid, grid_cost& cost);

// The figures of a window of the grid, of its cells within the radius only: per cell
// the clearance ratio and the path loss in dB; the loss is NaN where the DEM gives no
// terrain. Each row of the window holds a run of cells from its first column.
struct coverage_cells {
    int column0 = 0, row0 = 0, columns = 0, rows = 0;  // the window
    std::vector<int> first_column;   // of each row of the window
    std::vector<size_t> row_start;   // each row's first cell in ratio and loss, and the end
    std::vector<float> ratio, loss;
    bool has(int column, int row) const {
        if (row < row0 || row >= row0 + rows) return false;
        size_t r = static_cast<size_t>(row - row0);
        return column >= first_column[r] && static_cast<size_t>(column - first_column[r]) < row_start[r + 1] - row_start[r];
    }
    size_t index(int column, int row) const {
        size_t r = static_cast<size_t>(row - row0);
        return row_start[r] + static_cast<size_t>(column - first_column[r]);
    }
    // The column and row of the cell at index i.
    void place(size_t i, int& column, int& row) const;
};

// The whole window held, every row from column0.
void hold_window(coverage_cells& cells, int column0, int row0, int columns, int rows);

// Calls each(column, row, index) for every cell held, row by row.
void for_each_held(const coverage_cells& cells, const std::function<void(int, int, size_t)>& each);

// The verdict of a cell with its figures; no_terrain when it has none.
terrain_verdict cell_verdict(float ratio, float loss);
