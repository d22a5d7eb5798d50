// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/cursor_move.h"

#include "core/state.h"
#include "platform/clock.h"
#include "platform/graphics.h"

namespace {

// 4 pixels when the last move was in this same clock second, else 1.
int cursor_step() {
    int64_t now = calendar_seconds();
    int step = now == state.last_move_time ? 4 : 1;
    state.last_move_time = calendar_seconds();
    return step;
}

void erase_cursor() {
    int previous = set_color(0);
    const cursor_box_t& box = state.cursor_box;
    draw_ellipse(ellipse_outline, box.left, box.top, box.right, box.bottom);
    set_color(previous);
}

}  // namespace

void move_cursor(cursor_direction direction) {
    erase_cursor();
    int step = cursor_step();
    cursor_box_t& box = state.cursor_box;
    const int16_t half_x = state.screen_maxx / 2, half_y = state.screen_maxy / 2;
    switch (direction) {
    case cursor_direction::up:
        box.top -= step;
        box.bottom -= step;
        if (box.top < -half_y + 15) {
            box.top = -half_y + 15;
            box.bottom = -half_y + 19;
        }
        break;
    case cursor_direction::down:
        box.top += step;
        box.bottom += step;
        if (box.bottom > half_y - 15) {
            box.bottom = half_y - 15;
            box.top = half_y - 19;
        }
        break;
    case cursor_direction::left:
        box.left -= step;
        box.right -= step;
        if (box.left < -half_x) {
            box.left = -half_x;
            box.right = -half_x + 4;
        }
        break;
    case cursor_direction::right:
        box.left += step;
        box.right += step;
        if (box.right > half_x) {
            box.right = half_x;
            box.left = half_x - 4;
        }
        break;
    }
}
