// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/label_pass.h"

#include <algorithm>

#include "core/state.h"
#include "platform/screen.h"

namespace {

// A mark's half width and height in pixels: a server's symbol, a site's ring.
const int mark_half = 6;

struct spot {
    int row, col;
};

// The view pixel (x, y) as a screen pixel.
int screen_x(int x) { return x + state.screen_maxx / 2; }
int screen_y(int y) { return y + state.screen_maxy / 2; }

// The places a label may stand, in the order tried: for a server and a mark of the
// picture's, right of the mark (the program's own place first), left, above and below
// it; for a place's name, the program's (above left of its point), right, above right,
// below left, below right and left.
std::vector<spot> spots_of(const map_label& label, bool own) {
    int n = static_cast<int>(label.text.size());
    int px = screen_x(label.x), py = screen_y(label.y);
    int row = py / cell_height, col = px / cell_width;
    if (label.server || own) {
        int left = (px - mark_half - 1) / cell_width - n, right = (px + mark_half + 1) / cell_width + 1;
        std::vector<spot> spots;
        if (!own) spots.push_back({label.row - 1, label.col - 1});
        spots.insert(spots.end(), {{row, right}, {row, left}, {row - 1, col - n / 2}, {row + 1, col - n / 2}});
        return spots;
    }
    return {{label.row - 1, label.col - 1}, {row, col + 1},     {row - 1, col + 1},
            {row + 1, col - n},             {row + 1, col + 1}, {row, col - n}};
}

// The columns of a label at col that fall on the picture.
int first_shown(int col) { return std::max(0, -col); }
int end_shown(const picture_labels& l, int col, int n) { return std::min(n, l.cols - col); }

// Free when every cell of it on the picture is free and, unless a cut is allowed,
// it lies on the picture whole; a cut label keeps three characters at least.
bool free_at(const picture_labels& l, const spot& s, int n, bool cut) {
    if (s.row < 0 || s.row >= l.rows) return false;
    int from = first_shown(s.col), to = end_shown(l, s.col, n);
    if (cut ? to - from < std::min(n, 3) : from > 0 || to < n) return false;
    for (int i = from; i < to; ++i)
        if (l.taken[static_cast<size_t>(s.row) * l.cols + s.col + i]) return false;
    return true;
}

void place(picture_labels& l, const map_label& label, bool own, std::vector<placed_label>& placed) {
    int n = static_cast<int>(label.text.size());
    if (n == 0) return;
    std::vector<spot> spots = spots_of(label, own);
    for (bool cut : {false, true})
        for (const spot& s : spots) {
            if (!free_at(l, s, n, cut)) continue;
            int from = first_shown(s.col), to = end_shown(l, s.col, n);
            // a blank cell kept either side, so that two labels never read as one
            reserve_cells(l, s.row, s.col + from - 1, s.row, s.col + to);
            placed.push_back({label.text.substr(from, to - from), label.colour, s.row, s.col + from});
            return;
        }
}

}  // namespace

picture_labels labels_for(int rows, int cols) {
    picture_labels l;
    l.rows = rows, l.cols = cols;
    l.taken.assign(static_cast<size_t>(rows) * cols, 0);
    return l;
}

void reserve_cells(picture_labels& l, int top, int left, int bottom, int right) {
    for (int r = std::max(0, top); r <= std::min(l.rows - 1, bottom); ++r)
        for (int c = std::max(0, left); c <= std::min(l.cols - 1, right); ++c) l.taken[static_cast<size_t>(r) * l.cols + c] = 1;
}

void reserve_pixels(picture_labels& l, int x0, int y0, int x1, int y1) {
    auto down = [](int v, int size) { return v < 0 ? -((-v + size - 1) / size) : v / size; };
    reserve_cells(l, down(y0, cell_height), down(x0, cell_width), down(y1, cell_height), down(x1, cell_width));
}

void add_map_label(picture_labels& l, const map_label& label) {
    if (label.server) {
        int px = screen_x(label.x), py = screen_y(label.y);
        reserve_pixels(l, px - mark_half + 2, py - mark_half + 2, px + mark_half - 2, py + mark_half - 2);
    }
    l.waiting.push_back(label);
}

void add_own_label(picture_labels& l, const std::string& text, int colour, int x, int y) {
    l.own.push_back({text, colour, 0, 0, x, y, false, 0});
}

std::vector<placed_label> place_labels(picture_labels& l) {
    std::vector<placed_label> placed;
    for (const map_label& label : l.own) place(l, label, true, placed);
    for (const map_label& label : l.waiting)
        if (label.server) place(l, label, false, placed);
    std::vector<const map_label*> places;
    for (const map_label& label : l.waiting)
        if (!label.server) places.push_back(&label);
    std::stable_sort(places.begin(), places.end(), [](const map_label* a, const map_label* b) { return a->size > b->size; });
    for (const map_label* label : places) place(l, *label, false, placed);
    return placed;
}

void write_labels(const std::vector<placed_label>& placed) {
    for (const placed_label& p : placed)
        for (size_t i = 0; i < p.text.size(); ++i)
            paint_cell(p.row, p.col + static_cast<int>(i), static_cast<uint8_t>(p.text[i]), p.colour);
}
