// The map viewer's tests: a fresh program on the 640 x 480 screen of 80 x 30 text cells
// with the view origin at the screen centre, as start-up leaves it.
#pragma once

#include <string>
#include <vector>

#include "core/state.h"
#include "platform/graphics.h"
#include "test_support.h"

class viewer_test : public program_test {
protected:
    void SetUp() override {
        program_test::SetUp();
        state.screen_maxx = 639;
        state.screen_maxy = 479;
        state.text_cols = 80;
        state.text_rows = 30;
        state.pan_x = 639;
        state.pan_y = 479;
        set_view_origin(319, 239);
    }

    // Writes a text file of the given lines, each ended by "\n".
    void write_lines(const std::string& name, const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        write_file(name, text);
    }
};
