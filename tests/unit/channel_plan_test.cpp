// SPDX-License-Identifier: GPL-3.0-or-later
// A region's channel plan: the one reader of plan files, plan.ini's setting lines,
// and the program on the plan (frequency plan screen, + and -, DELTA, usage, i).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "files/add_server.h"
#include "files/channel_plan.h"
#include "files/config.h"
#include "files/server_list.h"
#include "program/key_table.h"
#include "screens/frequency_screen.h"
#include "servers/display_filter.h"
#include "test_support.h"

namespace {

using channel_plan_reader_test = program_test;

std::string texts_of(const channel_plan_file& plan) {
    std::string texts;
    for (const plan_channel& channel : plan.channels) {
        char text[channel_text_size];
        channel_text_of(channel.hz, text);
        texts += std::string(texts.empty() ? "" : " ") + text + (channel.reserved ? "r" : "");
    }
    return texts;
}

TEST_F(channel_plan_reader_test, plans_are_read_with_their_spacing_and_reserved_channels) {
    struct {
        const char* file;
        const char* channels;  // "r" marks a reserved channel
        int32_t spacing_hz;
    } cases[] = {
        {"144.80 reserved\n144.8125\n144.825 # a comment\n", "144.80r 144.8125 144.825", 0},
        {"# Region 1\nspacing=12.5\n\n  144.8000\t reserved  \n144.8375\n", "144.80r 144.8375", 12500},
        {"144.91\r\n145.01\r\nspacing=10\r\n", "144.91 145.01", 10000},
        {"144\n148", "144.00 148.00", 0},  // the band's ends; a last line without line end
        {"#\n 145.79 reserved # APRS\n\x1a" "1e300\n", "145.79r", 0},  // Ctrl-Z ends the text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file("plan.chn", c.file);
        channel_plan_file plan;
        std::string error;
        ASSERT_TRUE(read_channel_plan_file("plan.chn", plan, error)) << error;
        EXPECT_EQ(texts_of(plan), c.channels);
        EXPECT_EQ(plan.spacing_hz, c.spacing_hz);
    }
}

TEST_F(channel_plan_reader_test, anything_but_a_channel_of_the_band_is_refused_with_file_and_line) {
    std::string nines(300, '9');
    std::string long_number = "144." + std::string(197, '1');
    struct {
        std::string file;
        std::string says;
    } cases[] = {
        {"144.80\n1e300\n", "plan.chn:2: the channel 1e300 is not in the 2-metre band, 144 to 148 MHz"},
        {"144.80\n" + nines.substr(0, 200) + "\n", "plan.chn:2: the channel " + nines.substr(0, 200) + " is not in"},
        {"144.80\n" + nines + "\n", "plan.chn:2: the line is longer than 200 characters"},
        {long_number + "\n", "plan.chn:1: the line is longer than 200 characters"},
        {std::string(201, ' ') + "\n", "plan.chn:1: the line is longer than 200 characters"},
        {std::string(201, '#'), "plan.chn:1: the line is longer than 200 characters"},
        {"NaN\n", "plan.chn:1: expected a channel in MHz such as 144.8125, not \"NaN\""},
        {"nan\n", "plan.chn:1: expected a channel in MHz"},
        {"inf\n", "plan.chn:1: expected a channel in MHz"},
        {"-inf\n", "plan.chn:1: expected a channel in MHz"},
        {"1e999\n", "plan.chn:1: the channel 1e999 is not in the 2-metre band"},
        {"0x90\n", "plan.chn:1: expected a channel in MHz"},
        {"143.9999\n", "plan.chn:1: the channel 143.9999 is not in the 2-metre band"},
        {"148.0001\n", "plan.chn:1: the channel 148.0001 is not in"},
        {"-145.01\n", "plan.chn:1: the channel -145.01 is not in"},
        {"0\n", "plan.chn:1: the channel 0 is not in"},
        {"145.01MHz\n", "plan.chn:1: expected a channel in MHz such as 144.8125, not \"145.01MHz\""},
        {"145.01 145.03\n", "plan.chn:1: after the channel only \"reserved\" may follow, not \"145.03\""},
        {"145.01 reserved APRS\n", "plan.chn:1: after the channel only \"reserved\" may follow"},
        {"145.01 Reserved\n", "plan.chn:1: after the channel only \"reserved\" may follow"},
        {"spacing=0\n145.01\n", "plan.chn:1: expected spacing=KHZ"},
        {"spacing=\n", "plan.chn:1: expected spacing=KHZ"},
        {"spacing=1e300\n", "plan.chn:1: expected spacing=KHZ"},
        {"spacing=nan\n", "plan.chn:1: expected spacing=KHZ"},
        {"spacing=12.5 kHz\n", "plan.chn:1: expected spacing=KHZ"},
        {"spacing=0.01\n", "plan.chn:1: the spacing 0.01 kHz is below the 0.1 kHz"},
        {"spacing=10\n145.01\nspacing=12.5\n", "plan.chn:3: a second spacing= line"},
        {"145.0125\n145.01251\n", "plan.chn:2: the channel 145.0125 stands in the plan twice"},
        {"", "the channel plan plan.chn names no channel"},
        {"# nothing\nspacing=12.5\n", "the channel plan plan.chn names no channel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 40));
        write_file("plan.chn", c.file);
        channel_plan_file plan;
        std::string error;
        EXPECT_FALSE(read_channel_plan_file("plan.chn", plan, error));
        EXPECT_EQ(error.substr(0, c.says.size()), c.says);
    }
}

TEST_F(channel_plan_reader_test, a_directory_or_a_missing_file_is_named_as_such) {
    ASSERT_EQ(mkdir("plans", 0755), 0);
    channel_plan_file plan;
    std::string error;
    EXPECT_FALSE(read_channel_plan_file("plans", plan, error));
    EXPECT_EQ(error, "cannot read the channel plan plans: Is a directory");
    EXPECT_FALSE(read_channel_plan_file("none.chn", plan, error));
    EXPECT_EQ(error, "cannot read the channel plan none.chn: No such file or directory");
}

TEST_F(channel_plan_reader_test, channel_texts_have_the_decimals_they_need) {
    struct {
        double mhz;
        const char* text;
    } cases[] = {{144.8, "144.80"}, {144.8125, "144.8125"}, {144.825, "144.825"}, {145.79, "145.79"},
                 {144.81251, "144.8125"}, {144.00004, "144.00"}, {148, "148.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t hz = 0;
        ASSERT_TRUE(channel_hz_of_mhz(c.mhz, hz));
        char text[channel_text_size];
        channel_text_of(hz, text);
        EXPECT_STREQ(text, c.text);
    }
    int32_t hz = 7;
    for (double outside : {143.99999, 148.00001, 1e300, -1e300, 0.0, __builtin_nan(""), __builtin_inf()}) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(channel_hz_of_mhz(outside, hz));
        EXPECT_EQ(hz, 7);
    }
}

// A record's channel is its field 1 on its plan's steps: 10 kHz in the program's own
// plan, 0.1 kHz in a region's; nothing outside the band.
TEST_F(channel_plan_reader_test, a_record_s_channel_is_rounded_to_its_plan_s_step) {
    struct {
        const char* field;
        int32_t own_hz, region_hz;
    } cases[] = {{"145.01", 145010000, 145010000},   {"145.010", 145010000, 145010000},
                 {"145.013", 145010000, 145013000},  {"144.8125", 144810000, 144812500},
                 {"144.81251xyz", 144810000, 144812500}, {"148.0", 148000000, 148000000},
                 {"149", 0, 0},                       {"APRS", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        state.plan_count = 0;
        EXPECT_EQ(record_channel_hz(c.field), c.own_hz);
        state.plan_count = 3;
        EXPECT_EQ(record_channel_hz(c.field), c.region_hz);
        EXPECT_EQ(channel_on_step(leading_decimal(c.field), own_plan_step_hz), c.own_hz);
    }
}

using config_settings_test = program_test;

// A line after the first that begins with key= is a setting: channels= names the plan,
// any other is left alone; neither gives a configuration word.
TEST_F(config_settings_test, setting_lines_give_no_words_and_channels_names_the_plan) {
    struct {
        const char* file;
        const char* plan;
        const char* map;
        int antenna;
    } cases[] = {
        {"JO22nc {0/35} nederland.map\nchannels=nederland.chn\n", "nederland.chn", "nederland.map", 35},
        {"JO22nc\nchannels=plans/x.map {0/99}\nnederland.map\n", "plans/x.map", "nederland.map", 50},
        {"JO22nc\ndem=terrain/{0/99}.map\nchannels=a.chn\n", "a.chn", "neweng.map", 50},
        {"JO22nc\n  dem=x.map channels=b.chn\n{0/20}\n", "", "neweng.map", 20},
        {"JO22nc a b c d e\nchannels=late.chn\n{0/20} z.map\n", "late.chn", "neweng.map", 50},
        {"JO22nc\nChannels=a.chn\n", "", "neweng.map", 50},
        {"JO22nc\nchannels=\n", "", "neweng.map", 50},
        {"JO22nc\nchannels=a.chn\nchannels=b.chn\n", "b.chn", "neweng.map", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        state = program_state{};
        write_file("plan.ini", c.file);
        read_config();
        EXPECT_STREQ(state.home_location_text, "JO22nc");
        EXPECT_STREQ(state.channel_plan_path, c.plan);
        EXPECT_STREQ(state.map_path, c.map);
        EXPECT_EQ(state.home_antenna_ft, c.antenna);
        EXPECT_EQ(state.channel_plan_path_cut, 0);
    }
}

// dem= lines name the DEMs, in their order, the program's and the planner's alike: a
// relative path from plan.ini's directory, an absolute one and GDAL's virtual files as
// written, a line without a path none.
TEST_F(config_settings_test, dem_lines_name_the_dems_from_the_configuration_s_directory) {
    write_file("plan.ini", "JO22nc {0/35} nederland.map dem=first/line.tif\ndem=srtm/\ndem=\ndem=/data/glo30.vrt\n"
                           "dem=/vsizip/tiles.zip\n  dem=elev.tif\n");
    read_config();
    EXPECT_EQ(state.dem_paths, (std::vector<std::string>{"srtm/", "/data/glo30.vrt", "/vsizip/tiles.zip", "elev.tif"}));
    EXPECT_STREQ(state.map_path, "nederland.map");

    std::vector<config_setting> settings = {{"dem", "srtm/"}, {"channels", "a.chn"}, {"dem", "/x.tif"},
                                            {"dem", "/vsicurl/x.tif"}, {"dem", ""}, {"dem", "../y.tif"}};
    EXPECT_EQ(config_dem_paths(settings, "region/plan.ini"),
              (std::vector<std::string>{"region/srtm/", "/x.tif", "/vsicurl/x.tif", "region/../y.tif"}));
    EXPECT_EQ(config_dem_paths(settings, "/home/op/plan.ini")[0], "/home/op/srtm/");

    write_file("plan.ini", "JO22nc {0/35} nederland.map\n");
    read_config();
    EXPECT_TRUE(state.dem_paths.empty()) << "no dem= line: no DEM";
}

TEST_F(config_settings_test, the_first_line_means_what_it_always_meant) {
    write_file("plan.ini", "channels=a.chn 71.5 {0/20} b.map\n");
    read_config();
    EXPECT_STREQ(state.home_location_text, "channels=a.chn");
    EXPECT_STREQ(state.home_longitude_text, "71.5");
    EXPECT_STREQ(state.map_path, "b.map");
    EXPECT_STREQ(state.channel_plan_path, "");
}

using load_plan_test = program_test;

TEST_F(load_plan_test, a_plan_that_cannot_be_used_ends_the_program_naming_the_file) {
    std::string fifty;
    for (int k = 0; k < 49; ++k) fifty += std::to_string(144.8 + 0.0125 * k) + "\n";
    struct {
        std::string plan_ini;
        std::string plan;
        std::string says;
    } cases[] = {
        {"JO22nc\nchannels=big.chn\n", fifty, "the channel plan big.chn holds 49 channels; the frequency plan shows at most 48 (named in plan.ini)."},
        {"JO22nc\nchannels=big.chn\n", "144.80\n1e300\n", "big.chn:2: the channel 1e300 is not in the 2-metre band, 144 to 148 MHz (named in plan.ini)."},
        {"JO22nc\nchannels=none.chn\n", "", "cannot read the channel plan none.chn: No such file or directory (named in plan.ini)."},
        {"JO22nc\nchannels=" + std::string(40, 'c') + "\n", "", "the channels= file name is longer than 39 characters (named in plan.ini)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        state = program_state{};
        state.text_rows = 30;
        write_file("plan.ini", c.plan_ini);
        if (!c.plan.empty()) write_file("big.chn", c.plan);
        set_keys("");
        read_config();
        try {
            load_channel_plan();
            FAIL() << "load_channel_plan returned";
        } catch (const program_exit& e) {
            EXPECT_EQ(e.code, 1);
        }
        bool shown = false;
        for (int row = 1; row <= 30; ++row) shown = shown || screen_row(row).find(c.says.substr(0, 60)) != std::string::npos;
        EXPECT_TRUE(shown);
    }
}

// The program on a region's plan of 27 channels, 144.80 (reserved) to 145.125, 12.5 kHz
// apart: 25 in the left column, two in the right.
struct region_plan_test : viewer_test {
    void SetUp() override {
        viewer_test::SetUp();
        std::string plan = "# a region's plan\nspacing=12.5\n144.80 reserved\n";
        for (int k = 1; k < 27; ++k) {
            char line[20];
            snprintf(line, sizeof line, "%.4f\n", 144.8 + 0.0125 * k);
            plan += line;
        }
        write_file("region.chn", plan);
        copy_text(state.channel_plan_path, "region.chn");
        load_channel_plan();
        copy_text(state.selected_freq, channel_at(0, 0));
    }
    void press(int ascii, int scan) {
        state.key_ascii = static_cast<int16_t>(ascii);
        state.key_scan = static_cast<int16_t>(scan);
        handle_key();
    }
};

TEST_F(region_plan_test, the_plan_fills_the_tables_in_its_order) {
    EXPECT_EQ(state.plan_count, 27);
    EXPECT_EQ(state.plan_spacing_hz, 12500);
    EXPECT_EQ(channels_in_table(0), 25);
    EXPECT_EQ(channels_in_table(1), 2);
    EXPECT_STREQ(channel_at(0, 0), "144.80");
    EXPECT_STREQ(channel_at(0, 1), "144.8125");
    EXPECT_STREQ(channel_at(0, 24), "145.10");
    EXPECT_STREQ(channel_at(1, 0), "145.1125");
    EXPECT_STREQ(channel_at(1, 1), "145.125");
    EXPECT_EQ(state.plan_reserved[0], 1);
    EXPECT_EQ(state.plan_reserved[1], 0);
}

TEST_F(region_plan_test, the_frequency_plan_shows_the_region_channels_and_their_usage) {
    write_file("region.lst", "144.8125 A1node x unk\n144.8250 B1 x unk\n144.80 APRS1 x unk\n145.125 SWgw x unk\n"
                             "144.91 C1 x unk\n");
    copy_text(state.server_path, "region.lst");
    load_servers();
    set_keys("");
    EXPECT_THROW(frequency_screen(), program_exit);
    EXPECT_EQ(screen_row(3), "                    PACKET FREQUENCIES and LOCAL USE");
    EXPECT_EQ(screen_row(4), "    --------Channels 1 to 25---------    --------Channels 26 to 27---------");
    EXPECT_EQ(screen_row(6), "   <144.80>   RB      144.8125  N        145.1125  nothing  145.125   S");
    EXPECT_EQ(screen_row(7), "    144.825   B       144.8375  nothing");
    EXPECT_EQ(screen_row(8), "    144.85    nothing 144.8625  nothing");
    EXPECT_EQ(screen_row(18), "    145.10    nothing");
    EXPECT_EQ(screen_row(19), "            B = BBS  N = node  S = switch  Y = YCCC  R = reserved");
    EXPECT_EQ(screen_row(20), "   " + std::string(75, '*'));
}

TEST_F(region_plan_test, arrows_move_within_the_columns_the_plan_fills) {
    struct {
        int index, alternate;
        const char* key;
        int new_index, new_alternate;
        const char* channel;
    } cases[] = {
        {0, 0, "Up", 24, 0, "145.10"},       {24, 0, "Down", 0, 0, "144.80"},   {1, 0, "Right", 0, 1, "145.1125"},
        {3, 0, "Right", 4, 0, "144.85"},     {0, 1, "Down", 0, 1, "145.1125"},  {0, 1, "Up", 1, 1, "145.125"},
        {0, 1, "Left", 1, 0, "144.8125"},    {1, 1, "Right", 1, 1, "145.125"},  {24, 0, "Right", 24, 0, "145.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " at " << c.index << "/" << c.alternate);
        state.freq_index = static_cast<int16_t>(c.index);
        state.freq_alternate = static_cast<int16_t>(c.alternate);
        set_keys(std::string("key ") + c.key + "\nkey Space\n");
        frequency_screen();
        EXPECT_EQ(state.freq_index, c.new_index);
        EXPECT_EQ(state.freq_alternate, c.new_alternate);
        EXPECT_STREQ(state.selected_freq, c.channel);
    }
}

TEST_F(region_plan_test, plus_and_minus_step_through_the_whole_plan) {
    struct {
        int key;
        int16_t index, alternate, index_after, alternate_after;
        const char* channel;
    } cases[] = {
        {'+', 0, 0, 1, 0, "144.8125"}, {'-', 0, 0, 1, 1, "145.125"}, {'+', 24, 0, 0, 1, "145.1125"},
        {'+', 1, 1, 0, 0, "144.80"},   {'-', 0, 1, 24, 0, "145.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<char>(c.key) << " at " << c.index << "/" << c.alternate);
        state.freq_index = c.index;
        state.freq_alternate = c.alternate;
        press(c.key, c.key == '+' ? 13 : 12);
        EXPECT_EQ(state.freq_index, c.index_after);
        EXPECT_EQ(state.freq_alternate, c.alternate_after);
        EXPECT_STREQ(state.selected_freq, c.channel);
    }
}

TEST_F(region_plan_test, delta_neighbours_stand_the_plan_spacing_away_written_as_its_channels) {
    struct {
        const char* channel;
        const char* low;
        const char* high;
    } cases[] = {{"144.8125", "144.80", "144.825"}, {"144.825", "144.8125", "144.8375"},
                 {"145.125", "145.1125", "145.1375"}, {"14", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        copy_text(state.filter_mode, "DELTA");
        copy_text(state.selected_freq, c.channel);
        draw_servers();
        EXPECT_STREQ(state.delta_low_text, c.low);
        EXPECT_STREQ(state.delta_high_text, c.high);
    }
    copy_text(state.selected_freq, "144.825");
    copy_text(state.server_table[0], "144.8125");
    copy_text(state.server_table[4], "144.8375");
    copy_text(state.server_table[8], "144.85");
    state.server_string_count = 12;
    draw_servers();
    EXPECT_EQ(select_server(0), server_show);
    EXPECT_EQ(select_server(4), server_show);
    EXPECT_EQ(select_server(8), server_skip);
}

// The program starts on the plan's first channel that is not reserved; on the
// program's own plan, on its first.
TEST_F(region_plan_test, the_program_starts_on_the_first_channel_not_reserved) {
    struct {
        std::string plan;
        int index, alternate;
        const char* channel;
    } cases[] = {
        {"144.800 reserved\n144.8125\n144.825 reserved\n", 1, 0, "144.8125"},
        {"144.8125\n144.800 reserved\n", 0, 0, "144.8125"},
        {"144.800 reserved\n144.8125 reserved\n", 0, 0, "144.80"},  // all reserved: the first
        {"", 25, 0, ""},  // replaced below: 25 reserved, the first open one the 26th
    };
    std::string long_plan;
    for (int k = 0; k < 27; ++k) {
        char line[32];
        snprintf(line, sizeof line, "%.4f%s\n", 144.8 + 0.0125 * k, k < 25 ? " reserved" : "");
        long_plan += line;
    }
    cases[3] = {long_plan, 0, 1, "145.1125"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plan);
        write_file("region.chn", c.plan);
        load_channel_plan();
        state.freq_index = 7;
        state.freq_alternate = 1;
        start_on_first_open_channel();
        EXPECT_EQ(state.freq_index, c.index);
        EXPECT_EQ(state.freq_alternate, c.alternate);
        EXPECT_STREQ(state.selected_freq, c.channel);
    }
    state.plan_count = 0;
    start_on_first_open_channel();
    EXPECT_EQ(state.freq_index, 0);
    EXPECT_EQ(state.freq_alternate, 0);
    EXPECT_STREQ(state.selected_freq, "144.91");
}

// i on a reserved channel asks first, on the top row and naming the channel as the
// plan writes it; any key but Y is No, and nothing is asked or written then.
TEST_F(region_plan_test, an_addition_on_a_reserved_channel_asks_first) {
    write_file("region.chn", "spacing=12.5\n144.800 reserved\n144.8125\n");
    load_channel_plan();
    const std::string list = "144.8125 K1 Old [JO22ab]\n";
    write_file("twometer.pln", list);
    load_servers();
    copy_text(state.selected_freq, "144.80");
    copy_text(state.cursor_grid, "jo22nc");
    for (const char* key : {"n", "N", "Return", "Escape", "x"}) {
        SCOPED_TRACE(key);
        set_keys(std::string("key ") + key + "\n");
        add_server_at_cursor();
        EXPECT_EQ(screen_row(1).substr(0, 43), "144.800 is reserved. Add here anyway? (Y/N)");
        EXPECT_EQ(read_file("twometer.pln"), list);
        EXPECT_EQ(state.list_modified, 0);
    }
    set_keys("key Y\ntype APRS2\nkey Return\ntype Utrecht\nkey Return\nkey y\n");
    add_server_at_cursor();
    EXPECT_EQ(read_file("twometer.pln"), list + "144.80 APRS2 Utrecht [jo22nc]\n");
    // the everything mode asks for the channel the status line shows
    copy_text(state.selected_freq, "14");
    state.freq_index = 0;
    state.freq_alternate = 0;
    set_keys("key n\n");
    add_server_at_cursor();
    EXPECT_EQ(screen_row(1), "144.800 is reserved. Add here anyway? (Y/N) n");
}

TEST_F(region_plan_test, an_addition_in_the_everything_mode_goes_on_the_channel_shown) {
    write_file("twometer.pln", "144.8125 K1 Old [JO22ab]\n");
    load_servers();
    copy_text(state.selected_freq, "14");
    copy_text(state.cursor_grid, "jo22nc");
    state.freq_index = 1;
    state.freq_alternate = 1;
    set_keys("type NEWBBS\nkey Return\ntype Utrecht\nkey Return\nkey y\n");
    add_server_at_cursor();
    EXPECT_EQ(read_file("twometer.pln"), "144.8125 K1 Old [JO22ab]\n145.125 NEWBBS Utrecht [jo22nc]\n");
}

}  // namespace
