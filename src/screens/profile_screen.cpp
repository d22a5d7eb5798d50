// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/profile_screen.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screens/profile_picture.h"

void show_profile_screen(const std::string& a, const std::string& b, const path_profile& profile,
                         const terrain_link& link) {
    // The picture draws in the screen's pixels from its top left corner, in colours of
    // its own: the screen's drawing state is put back afterwards.
    draw_target kept = screen;
    clear_screen(0);
    reset_drawing(screen);
    draw_profile_picture(screen, a, b, profile, link);
    int ascii, scan;
    while (!take_key(&ascii, &scan)) {
    }
    static_cast<draw_target&>(screen) = kept;
    mark_changed(screen, 0, 0, screen.width - 1, screen.height - 1);
}
