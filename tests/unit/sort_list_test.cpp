// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "files/sort_list.h"
#include "test_support.h"

namespace {

struct sort_list_test : program_test {
    std::string sorted(const std::string& content) {
        write_file("twometer.pln", content);
        sort_server_list();
        return read_file("twometer.pln");
    }
};

TEST_F(sort_list_test, records_come_into_channel_order_below_the_leading_comments) {
    EXPECT_EQ(sorted("# my list\n # indented note\n145.05 C x unk\n144.93 A x unk\n145.01 B x unk\n"),
              "# my list\n # indented note\n144.93 A x unk\n145.01 B x unk\n145.05 C x unk\n");
    EXPECT_EQ(read_file("sort.one"), "145.05 C x unk\n144.93 A x unk\n145.01 B x unk\n");
    EXPECT_EQ(read_file("sort.two"), "144.93 A x unk\n145.01 B x unk\n145.05 C x unk\n");
}

TEST_F(sort_list_test, lists_the_sort_cannot_order_are_left_unchanged) {
    for (const char* list : {
             "145.05 C x unk\n# between\n144.93 A x unk\n",    // a comment sorts before the digits
             "145.05 C x unk\n\t144.93 A x unk\n",             // so does a tab
             "# comments\n# only\n",
             "",
         }) {
        SCOPED_TRACE(list);
        EXPECT_EQ(sorted(list), list);
    }
}

TEST_F(sort_list_test, only_the_first_250_record_lines_are_sorted) {
    std::string list = "# big\n", expected = "# big\n";
    for (int i = 249; i >= 0; --i) list += "145." + std::to_string(1000 + i) + " S x unk\n";
    for (int i = 0; i < 250; ++i) expected += "145." + std::to_string(1000 + i) + " S x unk\n";
    list += "145.9 Z x unk\n144.1 Y x unk\n";
    expected += "145.9 Z x unk\n144.1 Y x unk\n";
    EXPECT_EQ(sorted(list), expected);
}

TEST_F(sort_list_test, a_last_line_without_line_end_stays_where_it_is) {
    EXPECT_EQ(sorted("145.05 C x unk\n144.93 A x unk\n144.91 Z x unk"),
              "144.93 A x unk\n145.05 C x unk\n144.91 Z x unk");
}

TEST_F(sort_list_test, dos_line_ends_stay_dos_line_ends_and_the_ctrl_z_last) {
    EXPECT_EQ(sorted("# list\r\n145.05 C x unk\r\n144.93 A x unk\r\n\x1a"),
              "# list\r\n144.93 A x unk\r\n145.05 C x unk\r\n\x1a");
    EXPECT_EQ(sorted("145.05 C x unk\r\n144.93 A x unk\n"), "144.93 A x unk\r\n145.05 C x unk\r\n");
}

TEST_F(sort_list_test, a_long_line_is_sorted_whole) {
    std::string long_line = "145.01 A x [FN42ab]" + std::string(120, ' ') + "\n";
    EXPECT_EQ(sorted("145.05 C x unk\n" + long_line), long_line + "145.05 C x unk\n");
}

TEST_F(sort_list_test, a_sort_that_writes_no_output_leaves_the_list_alone) {
    // sort.two cannot be made when a directory of that name stands in the way
    write_file("sort.two/in the way", "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(sorted("145.05 C x unk\n144.93 A x unk\n"), "145.05 C x unk\n144.93 A x unk\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Cannot sort twometer.pln: Is a directory. It stays as it was.\n");
}

}  // namespace
