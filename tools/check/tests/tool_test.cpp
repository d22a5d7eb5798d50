// SPDX-License-Identifier: GPL-3.0-or-later
// packetplan-check as a user runs it: help, mistakes and bad input, the list it picks,
// the sample data in every format, and export read back by GDAL's own readers.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture.h"
#include "run_check.h"

namespace {

int lines_of(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The sample data in a directory of its own.
std::string sample_dir(const std::string& name) {
    std::filesystem::copy(SAMPLE_DATA, test_dir() + name, std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(test_dir() + name + "/sample.ini", test_dir() + name + "/plan.ini",
                               std::filesystem::copy_options::overwrite_existing);
    return name;
}

const char* const small_list =
    "145.01 A-BBS Here [FN42aa]~N1~\n"
    "145.01 B-node There [FN42ab]{0/200}*~N1~\n"
    "145.03 C-BBS Caf\x82 <4200.00/00230.00>\n";  // code page 437: Café

TEST(CheckTool, HelpVersionAndMistakes) {
    run_result help = check("usage", "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: packetplan-check [--list FILE] [--config FILE] [--format text|csv|json] COMMAND", 0), 0u);
    for (const char* option : {"--channels FILE", "--spacing KHZ", "--height FT", "--output FILE", "--png FILE"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    run_result version = check("usage", "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("packetplan-check ") + PACKETPLAN_VERSION +
                               "\nLicense GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                               "This is free software: you are free to change and redistribute it.\n"
                               "There is NO WARRANTY, to the extent permitted by law.\n");

    struct mistake {
        const char* arguments;
        const char* says;
    } mistakes[] = {
        {"--frobnicate lint", "unknown option --frobnicate (see --help)"},
        {"", "no command"},
        {"explain", "unknown command \"explain\""},
        {"lint --format xml", "expected text, csv or json"},
        {"export --format json", "expected geojson, kml, csv or html"},
        {"channel", "channel needs a LOCATION"},
        {"channel FN42ab --height -5", "bad value \"-5\" for --height: expected whole feet from 0 to 32767"},
        {"channel FN42ab --height tall", "expected whole feet"},
        {"lint --list", "--list needs a value"},
        {"clashes --spacing 0", "expected kHz"},
        {"clashes --spacing 1e-9", "expected kHz such as 10 or 12.5 (1 to 1000)"},
        {"clashes --spacing 0.5", "expected kHz such as 10 or 12.5 (1 to 1000)"},
        {"clashes --spacing 12.5", "--spacing 12.50 needs --channels FILE"},
        {"clashes --png x.png --zoom 3", "bad value \"3\" for --zoom: expected 0.25, 0.5, 1, 2, 4 or 8"},
        {"lint --zoom 2", "--centre, --zoom and --map belong to --png"},
    };
    for (const mistake& m : mistakes) {
        SCOPED_TRACE(m.arguments);
        run_result r = check("usage", m.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lines_of(r.err), 1);
        EXPECT_NE(r.err.find(m.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CheckTool, BadInputIsAClearMessageAndStatus2) {
    write_file("bad/empty.pln", "");
    write_file("bad/comments.pln", "# nothing but a comment\n");
    write_file("bad/binary.pln", std::string("145.01 A-BBS Here [FN42aa]\n\x7f" "ELF\0\0\1\2", 34));
    write_file("bad/good.pln", small_list);
    write_file("bad/plan.txt", "144.80\nnot a channel\n");
    struct bad_input {
        const char* arguments;
        const char* says;
    } cases[] = {
        {"lint --list missing.pln", "cannot read the server list missing.pln"},
        {"clashes --list empty.pln", "the server list empty.pln holds no server records"},
        {"links --list comments.pln", "the server list comments.pln holds no server records"},
        {"lint --list binary.pln", "the server list binary.pln is not a text file (a NUL byte on line 2)"},
        {"channel nowhere --list good.pln", "bad LOCATION \"nowhere\": expected a grid square"},
        {"channel 95,71 --list good.pln", "bad LOCATION \"95,71\""},
        {"channel ZZ42ab --list good.pln", "bad LOCATION"},
        {"channel '<9500.00/07100.00>' --list good.pln", "bad LOCATION \"<9500.00/07100.00>\""},
        {"channel home --list good.pln", "home needs a configuration"},
        {"lint --config none.ini", "cannot read the configuration none.ini"},
        {"lint --list good.pln --channels none.txt", "cannot read the channel plan none.txt"},
        {"lint --list good.pln --channels plan.txt", "plan.txt:2: expected a channel in MHz"},
        {"export --list good.pln --output no/such/dir/x.json", "cannot write no/such/dir/x.json"},
        {"clashes --list good.pln --png x.png", "--png needs a configuration"},
    };
    for (const bad_input& c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = check("bad", c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(lines_of(r.err), 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// No plan.ini is no configuration; a plan.ini that is there but cannot be read (a
// link into a loop) is not taken as none, which would lose its map and its plan.
TEST(CheckTool, APlanIniThatCannotBeReadIsNotTakenAsNone) {
    write_file("unread/twometer.pln", "145.01 AAABBS Boston [FN42li]\n");
    EXPECT_EQ(check("unread", "lint").status, 0);
    std::filesystem::create_symlink("plan.ini", test_dir() + "unread/plan.ini");
    run_result r = check("unread", "lint");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "packetplan-check: cannot read the configuration plan.ini: Too many levels of symbolic links\n");
}

// The plan of the configuration's channels= line, used without options; --channels
// overrides it, --spacing its spacing; reserved channels are never suggested.
TEST(CheckTool, TheConfigurationNamesTheRegionsPlan) {
    write_file("region/plan.ini", "JO22nc {0/35} nederland.map\nchannels=region.chn\nbeacon=off\n");
    write_file("region/region.chn", "spacing=12.5\n144.80 reserved # APRS\n144.8125\n144.825\n144.8375\n");
    write_file("region/other.chn", "144.80\n144.81\n");
    write_file("region/nederland.lst",
               "144.8125 A-BBS Utrecht [JO22nc]\n144.825 B-BBS Utrecht [JO22nc]\n144.91 C-BBS Utrecht [JO22nc]\n");
    struct expected {
        const char* arguments;
        int status;
        std::string out;
    } cases[] = {
        {"channel home --format csv", 0,
         "rank,channel,same_in_reach,neighbour_in_reach,score,servers\n1,144.8375,0,1,3,B-BBS\n"
         "2,144.8125,1,1,13,A-BBS B-BBS\n3,144.825,1,1,13,A-BBS B-BBS\n"},
        {"clashes --format csv", 1,
         "a,b,channel_a,channel_b,relation,distance_miles,reach_miles\nA-BBS,B-BBS,144.8125,144.825,neighbour,0.00,20.00\n"},
        {"clashes --format csv --spacing 25", 0, "a,b,channel_a,channel_b,relation,distance_miles,reach_miles\n"},
        {"channel home --format csv --channels other.chn", 0,
         "rank,channel,same_in_reach,neighbour_in_reach,score,servers\n1,144.80,0,0,0,\n2,144.81,0,0,0,\n"},
    };
    for (const expected& c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = check("region", c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    run_result lint = check("region", "lint --format csv");
    EXPECT_NE(lint.out.find("3,warning,channel_outside_plan,the channel 144.91 is not one of the plan's"), std::string::npos)
        << lint.out;

    write_file("region/plan.ini", "JO22nc {0/35} nederland.map\nchannels=broken.chn\n");
    write_file("region/broken.chn", "144.80\n1e300\n");
    run_result broken = check("region", "lint");
    EXPECT_EQ(broken.status, 2);
    EXPECT_EQ(broken.err, "packetplan-check: broken.chn:2: the channel 1e300 is not in the 2-metre band, 144 to 148 MHz "
                          "(named in plan.ini)\n");
}

// A channel that is not a finite number of the band, in a plan file or a record.
TEST(CheckTool, ChannelsOutsideTheBandAreRefused) {
    write_file("band/list.pln", small_list);
    write_file("band/huge.pln", "1e300 A-BBS Here [FN42aa]\n145.01 B-BBS Here [FN42aa]\n" + std::string(34, '9') +
                                    " C-BBS Here [FN42aa]\n145.01x D-BBS Here [FN42aa]\n");
    std::filesystem::create_directories(test_dir() + "band/plans");
    struct plan_case {
        const char* file;
        std::string content;
        const char* says;
    } plans[] = {
        {"huge.chn", "144.80\n1e300\n", "huge.chn:2: the channel 1e300 is not in the 2-metre band, 144 to 148 MHz"},
        {"nines.chn", std::string(300, '9') + "\n", "nines.chn:1: the line is longer than 200 characters"},
        {"nan.chn", "144.80\nnan\n", "nan.chn:2: expected a channel in MHz such as 144.8125, not \"nan\""},
        {"inf.chn", "inf\n", "inf.chn:1: expected a channel in MHz such as 144.8125, not \"inf\""},
        {"plans", "", "cannot read the channel plan plans: Is a directory"},
    };
    for (const plan_case& p : plans) {
        SCOPED_TRACE(p.file);
        if (!p.content.empty()) write_file(std::string("band/") + p.file, p.content);
        run_result r = check("band", std::string("channel FN42aa --list list.pln --channels ") + p.file);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("packetplan-check: ") + p.says + "\n");
    }
    run_result lint = check("band", "lint --list huge.pln --format csv");
    EXPECT_EQ(lint.status, 1);
    EXPECT_NE(lint.out.find("1,error,bad_channel,the channel 1e300 is not a number from 144 to 148 MHz"), std::string::npos)
        << lint.out;
    EXPECT_NE(lint.out.find("3,error,bad_channel,the channel 999999"), std::string::npos) << lint.out;
    EXPECT_EQ(lint.out.find("4,error,bad_channel"), std::string::npos) << lint.out;
    run_result clashes = check("band", "clashes --list huge.pln --format csv");
    EXPECT_EQ(clashes.out.find("A-BBS"), std::string::npos) << clashes.out;
    EXPECT_NE(clashes.out.find("B-BBS,D-BBS,145.01,145.01,same"), std::string::npos) << clashes.out;
    run_result json = check("band", "clashes --list huge.pln --format json");
    EXPECT_NE(json.out.find("{\"channel\": \"145.01\", \"servers\": 2, \"clashing_pairs\": 1}"), std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.find("\"0.00\""), std::string::npos) << json.out;
}

TEST(CheckTool, AMillionLinesAreReadWhole) {
    std::string list;
    list.reserve(40'000'000);
    char line[64];
    for (int i = 0; i < 1'000'000; ++i) {
        snprintf(line, sizeof line, "145.%02d S%d-BBS P <%02d%02d.00/%03d%02d.00>\n", 1 + i % 3, i, 30 + i / 36000 % 20,
                 i / 600 % 60, 70 + i % 50, i % 60);
        list += line;
    }
    write_file("million/twometer.pln", list);
    run_result r = check("million", "lint --format csv");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "line,severity,code,message,text\n301,error,too_many_records,record 301 and every one after it: "
                     "the program stops after 300 records,145.01 S300-BBS P <3000.00/07000.00>\n");
}

TEST(CheckTool, RunningOutOfMemoryIsOneLineAndStatus2) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit gives";
#else
    // 600,000 servers need about 160 MB to be read: the address space is held to 100 MB.
    std::string list;
    char line[64];
    for (int i = 0; i < 600'000; ++i) {
        snprintf(line, sizeof line, "145.%02d S%d-BBS P <%02d%02d.00/%03d%02d.00>\n", 1 + i % 3, i, 30 + i / 36000 % 20,
                 i / 600 % 60, 70 + i % 50, i % 60);
        list += line;
    }
    write_file("memory/twometer.pln", list);
    for (const char* command : {"lint", "clashes", "links", "export"}) {
        SCOPED_TRACE(command);
        run_result r = run_in("memory", std::string("ulimit -v 100000; '" CHECK "' ") + command);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "packetplan-check: out of memory: the list needs more memory than there is\n");
    }
#endif
}

TEST(CheckTool, AFarLatLonIsToldWithItsOtherReading) {
    // The sample network is in New England, its map neweng.map; Canberra typed east
    // positive stands in the Pacific, 5,000 miles and more from all of it.
    std::string dir = sample_dir("far");
    struct {
        const char* arguments;
        const char* hint;  // on standard error; empty: none
    } cases[] = {
        {"channel -35.28,149.13", "-35.28,149.13 lies "},
        {"channel -35.28,149.13",
         "miles from every server of twometer.pln and the centre of neweng.map: longitudes are west positive, so "
         "149.13 is 149.13W; did you mean 149.13E (-35.28,149.13E, "},
        {"channel 42.36,-71.06", "did you mean 71.06W (42.36,71.06W, "},
        {"clashes --png far.png --centre -33.87,151.21", "did you mean 151.21E"},
        {"relay 42.36,71.06 -33.87,151.21", "-33.87,151.21 lies "},
        {"channel 42.36,71.06", ""},       // Boston: near
        {"channel 48.85N,2.35E", ""},      // Paris, far but its longitude's sign said
        {"channel -35.28,149.13E", ""},
        {"channel FN42ab", ""},
        {"--list empty.pln --config none.ini channel -35.28,149.13", ""},  // nothing to measure from
    };
    write_file(dir + "/empty.pln", "145.01 X-BBS Nowhere here\n");
    write_file(dir + "/none.ini", "42.0 71.0 {0/50} nosuch.map\n");
    for (auto c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = check(dir, c.arguments);
        EXPECT_NE(r.status, 2) << r.err;
        if (*c.hint) {
            EXPECT_NE(r.err.find(std::string("packetplan-check: ")), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.hint), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err.find("longitudes are west positive"), std::string::npos) << r.err;
        }
    }
    // The other reading's distance is that of the nearest server or the map's centre.
    run_result r = check(dir, "channel 42.36,-71.06");
    EXPECT_NE(r.err.find("(42.36,71.06W, 1 mile from the nearest)?"), std::string::npos) << r.err;
}

TEST(CheckTool, TheListIsTheOneTheProgramWouldLoad) {
    write_file("choice/twometer.pln", small_list);
    EXPECT_NE(check("choice", "clashes").out.find("twometer.pln: 1 clashing pairs"), std::string::npos);
    write_file("choice/plan.ini", "FN42ji {0/35} maps/mass.map\n");
    write_file("choice/mass.lst", "145.01 A-BBS Here [FN42aa]\n");
    run_result r = check("choice", "clashes");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("mass.lst: 0 clashing pairs"), std::string::npos) << r.out << r.err;
    run_result home = check("choice", "channel home --format json");
    EXPECT_NE(home.out.find("\"grid\": \"fn42ji\"}, \"height_ft\": 50"), std::string::npos) << home.out;
}

TEST(CheckTool, EveryCommandOnTheSampleDataInEveryFormat) {
    std::string dir = sample_dir("sample");
    struct expected {
        const char* arguments;
        int status;
        std::vector<const char*> holds;
    } cases[] = {
        {"lint --format json", 0, {"{\"findings\": []}"}},
        {"lint", 0, {"twometer.pln: 0 errors, 0 warnings"}},
        {"clashes --format json", 1,
         {"{\"clashes\": [\n  {\"a\": \"METROBBS\", \"b\": \"WACnode\", \"channel_a\": \"144.91\", \"channel_b\": \"144.91\", "
          "\"relation\": \"same\", \"distance_miles\": ",
          "\"reach_miles\": ", "\"channels\": [\n  {\"channel\": \"144.91\", \"servers\": ", "\"clashing_pairs\": "}},
        {"clashes --format csv", 1, {"a,b,channel_a,channel_b,relation,distance_miles,reach_miles\n"}},
        {"links --format json", 1,
         {"{\"links\": [\n  {\"name\": \"F7\", \"a\": \"BGRBBS\", \"b\": \"PWMBBS\", \"distance_miles\": ",
          "\"status\": \"out_of_reach\"", "\"status\": \"ok\"", "\"one_sided\": ["}},
        {"links --format csv", 1, {"name,a,b,distance_miles,reach_miles,status,line\n"}},
        {"channel FN42ab --format json", 0,
         {"{\"location\": {\"lat\": 42.0625, \"lon\": 71.9583, \"grid\": \"fn42ab\"}, \"height_ft\": 50, \"ranking\": [\n  "
          "{\"channel\": \"", "\"same_in_reach\": ", "\"neighbour_in_reach\": ", "\"score\": ", "\"servers\": ["}},
        {"channel 42.36N,71.06W --height 100", 0, {"A new server at 42.3600,71.0600 (fn42li), antenna 100 ft"}},
        {"channel home --format csv", 0, {"rank,channel,same_in_reach,neighbour_in_reach,score,servers\n1,"}},
        {"channel -33.87,-151.21", 0, {"A new server at -33.8700,-151.2100 (qf56od)"}},
        {"channel -17.5,180E --format json", 0, {"{\"location\": {\"lat\": -17.5000, \"lon\": 180.0000, \"grid\": \"ah02am\"}"}},
    };
    for (const expected& c : cases) {
        SCOPED_TRACE(c.arguments);
        run_result r = check(dir, c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const char* text : c.holds) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    // 46 channels: the 48 of the plan without APRS and MIR/SAREX.
    EXPECT_EQ(lines_of(check(dir, "channel FN42ab --format csv").out), 47);
}

TEST(CheckTool, ExportIsReadByGdal) {
    write_file("export/twometer.pln", small_list);
    struct format_case {
        const char* format;
        const char* file;
        std::vector<const char*> holds;
    } cases[] = {
        {"geojson", "servers.geojson",
         {"Feature Count: 4", "POINT (-71.958333 42.020833)", "alias (String) = B-node", "height_ft (Integer) = 200",
          "POINT (-2.5 42.0)", "place (String) = Caf\u00e9", "LINESTRING (-71.958333 42.020833,-71.958333 42.0625)", "status (String) = ok"}},
        {"kml", "servers.kml",
         {"Layer name: servers", "Feature Count: 3", "Layer name: links", "Feature Count: 1",
          "POINT (-71.958333 42.020833", "kind (String) = node", "place (String) = Caf\u00e9", "status (String) = ok"}},
        {"csv", "servers.csv",
         {"Feature Count: 4", "POINT (-71.958333 42.020833)", "channel (String) = 145.03", "grey (String) = true"}},
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(check("export", std::string("export --format ") + c.format + " --output " + c.file).status, 0);
        run_result r = run_in("export", std::string("ogrinfo -ro -al ") + c.file);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* text : c.holds) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
}

// Wellington (174.79 E) and the Chatham Islands (176.46 W), linked both ways round,
// and Tokyo written as 360 - lon: every longitude within (-180, 180], the lines cut
// at the antimeridian where they cross it.
TEST(CheckTool, ExportCutsALineAcrossTheAntimeridian) {
    write_file("dateline/twometer.pln",
               "145.01 WLGnode Wellington [RE78jr]~D1~\n"
               "145.01 CHTnode Chatham [AE16sc]~D1,D2~\n"
               "145.01 NZ2node Wellington [RE78jr]~D2~\n"
               "145.03 TKYBBS Tokyo <3541.4/22018.5>\n");
    const char* const eastward =
        "MULTILINESTRING ((174.791667 -41.270833,180.0 -42.833333),(-180 -42.833333,-176.458333 -43.895833))";
    const char* const westward =
        "MULTILINESTRING ((-176.458333 -43.895833,-180 -42.833333),(180.0 -42.833333,174.791667 -41.270833))";
    struct format_case {
        const char* format;
        const char* file;
    } cases[] = {{"geojson", "lines.geojson"}, {"kml", "lines.kml"}, {"csv", "lines.csv"}};
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(check("dateline", std::string("export --format ") + c.format + " --output " + c.file).status, 0);
        run_result r = run_in("dateline", std::string("ogrinfo -ro -al ") + c.file);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* text : {eastward, westward, "POINT (139.691667 35.69)", "POINT (-176.458333 -43.895833)"})
            EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
    }
    std::string geojson = slurp(test_dir() + "dateline/lines.geojson");
    EXPECT_NE(geojson.find("{\"type\": \"MultiLineString\", \"coordinates\": [[[174.791667, -41.270833], "
                           "[180.000000, -42.833333]], [[-180.000000, -42.833333], [-176.458333, -43.895833]]]}"),
              std::string::npos)
        << geojson;
}

// An export is written as it is made, never held whole: 100,000 servers and their
// links fit in 150 MB of address space (the document alone is 36 to 70 MB), written to
// the standard output and to a file alike, every feature there and the document whole.
TEST(CheckTool, ALargeExportIsWrittenAsItIsMade) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit gives";
#else
    std::string list;
    char line[80];
    for (int i = 0; i < 100'000; ++i) {
        snprintf(line, sizeof line, "145.%02d S%d-BBS P <%02d%02d.00/%03d%02d.00>~L%d,L%d~\n", 1 + i % 3, i,
                 30 + i / 36000 % 20, i / 600 % 60, 70 + i % 50, i % 60, i / 2, (i + 1) / 2);
        list += line;
    }
    write_file("large/twometer.pln", list);
    run_result links = check("large", "links --format csv");
    // every link a row of the table, below its header, and the last server's one-sided name
    size_t link_count = static_cast<size_t>(std::count(links.out.begin(), links.out.end(), '\n')) - 2;
    ASSERT_EQ(links.out.find(",one_sided,"), links.out.rfind(",one_sided,"));
    ASSERT_GT(link_count, 90'000u);
    struct format_case {
        const char* format;
        const char* point;  // begins each server's feature
        const char* line;   // and each link's
        const char* end;    // the document's last text
    } cases[] = {
        {"geojson", "{\"type\": \"Point\"", "{\"type\": \"LineString\"", "\n]}\n"},
        {"kml", "<Point>", "<LineString>", "</Folder>\n</Document>\n</kml>\n"},
        {"csv", "\nPOINT (", "\n\"LINESTRING (", ",no_position\n"},
    };
    auto count = [](const std::string& text, const char* what) {
        size_t n = 0;
        for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
        return n;
    };
    for (const format_case& c : cases) {
        SCOPED_TRACE(c.format);
        std::string command = std::string("ulimit -v 150000; '" CHECK "' export --format ") + c.format;
        run_result out = run_in("large", command);
        ASSERT_EQ(out.status, 0) << out.err;
        run_result file = run_in("large", command + " --output large.out");
        ASSERT_EQ(file.status, 0) << file.err;
        EXPECT_EQ(slurp(test_dir() + "large/large.out"), out.out);
        EXPECT_EQ(count(out.out, c.point), 100'000u);
        EXPECT_EQ(count(out.out, c.line), link_count);
        EXPECT_EQ(out.out.substr(out.out.size() - strlen(c.end)), c.end);
    }
#endif
}

// The colours of a PNG picture as 0xRRGGBB, row by row; empty when it cannot be read.
std::vector<uint32_t> picture_colours(const std::string& path, int& width) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    width = static_cast<int>(image.width);
    std::vector<uint32_t> colours(bytes.size() / 3);
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    return colours;
}

// Home at Wellington (174.79 E) on a map centred on the date line: the out-of-reach
// link to the Chatham Islands (176.46 W) runs 280 pixels east across the line, not
// round the world.
TEST(CheckTool, APictureDrawsALinkAcrossTheAntimeridian) {
    write_file("dateline_png/plan.ini", "RE78jr {0/35} pacific.map\n");
    write_file("dateline_png/pacific.map",
               "-26.031250\n199.968750\n32\n-41.0000\n180.0000\n500\n0\nacross the date line\n0,0\n11 ,\n0,-1\nplaces\n");
    write_file("dateline_png/pacific.lst", "145.01 WLGnode Wellington [RE78jr]~D1~\n145.01 CHTnode Waitangi [AE16sc]~D1~\n");
    run_result r = check("dateline_png", "links --png links.png");
    ASSERT_EQ(r.status, 1) << r.err;
    int width = 0;
    std::vector<uint32_t> colours = picture_colours(test_dir() + "dateline_png/links.png", width);
    ASSERT_EQ(colours.size(), 640u * 480u);
    const uint32_t finding = 0xFF5555;  // colour 12
    auto red_in_column = [&](int x, int top, int bottom) {
        for (int y = top; y <= bottom; ++y)
            if (colours[static_cast<size_t>(y * width + x)] == finding) return true;
        return false;
    };
    // The picture fits the link: its middle at the centre (319, 239), Waitangi 279
    // pixels right of Wellington and 84 down. A line the long way round the world
    // would cross the whole picture instead (below the legend's two rows).
    for (int x = 200; x <= 440; x += 20) {
        SCOPED_TRACE(x);
        int y = 239 + (x - 319) * 84 / 279;
        EXPECT_TRUE(red_in_column(x, y - 2, y + 2));
    }
    for (int x = 0; x < 150; ++x) EXPECT_FALSE(red_in_column(x, 32, 440)) << x;
    for (int x = 490; x < 640; ++x) EXPECT_FALSE(red_in_column(x, 32, 440)) << x;
}

TEST(CheckTool, PicturesOfTheFindings) {
    std::string dir = sample_dir("picture");
    for (const char* command : {"clashes", "links", "clashes --centre FN42li --zoom 2 --map boston.map",
                                "links --zoom 0.25"}) {
        SCOPED_TRACE(command);
        std::string file = std::string(command).substr(0, 5) + std::to_string(strlen(command)) + ".png";
        run_result r = check(dir, std::string(command) + " --png " + file);
        EXPECT_EQ(r.status, 1) << r.err;
        std::string png = slurp(test_dir() + dir + "/" + file);
        ASSERT_GT(png.size(), 1000u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
    run_result missing = check(dir, "clashes --png x.png --map none.map");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read the map none.map: No such file"), std::string::npos) << missing.err;
}

}  // namespace

// One run opens each of its inputs once: the configuration, the list, the map list
// (for the picture's choice) and the map it chooses, whose header and drawing come
// from one opening.
TEST(CheckTool, ClashesWithAPictureOpenEachInputOnce) {
    std::string dir = sample_dir("sample-once");
    std::map<std::string, int> opened;
    run_result r;
    if (!files_opened(dir, "clashes --png c.png", opened, r)) GTEST_SKIP() << "strace cannot be run here";
    EXPECT_EQ(r.status, 1) << r.err;
    for (const char* input : {"plan.ini", "twometer.pln", "maplist.usa", "neweng.map"}) EXPECT_EQ(opened[input], 1) << input;
    for (const auto& [name, count] : opened) EXPECT_EQ(count, 1) << name;
}
