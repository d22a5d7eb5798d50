// packetplan-check as a user runs it: help, mistakes and bad input, the list it picks,
// the sample data in every format, and export read back by GDAL's own readers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixture.h"

namespace {

struct run_result {
    int status;
    std::string out, err;
};

// Runs a command line in dir (test_dir() + dir), its output kept apart.
run_result run_in(const std::string& dir, const std::string& command_line) {
    std::string where = test_dir() + dir;
    std::filesystem::create_directories(where);
    std::string command = "cd '" + where + "' && " + command_line + " >run.out 2>run.err";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(where + "/run.out"), slurp(where + "/run.err")};
}

run_result check(const std::string& dir, const std::string& arguments) {
    return run_in(dir, "'" CHECK "' " + arguments);
}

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
    EXPECT_EQ(version.out, std::string("packetplan-check ") + PACKETPLAN_VERSION + "\n");

    struct mistake {
        const char* arguments;
        const char* says;
    } mistakes[] = {
        {"--frobnicate lint", "unknown option --frobnicate (see --help)"},
        {"", "no command"},
        {"explain", "unknown command \"explain\""},
        {"lint --format xml", "expected text, csv or json"},
        {"export --format json", "expected geojson, kml or csv"},
        {"channel", "channel needs a LOCATION"},
        {"channel FN42ab --height -5", "bad value \"-5\" for --height: expected whole feet from 0 to 32767"},
        {"channel FN42ab --height tall", "expected whole feet"},
        {"lint --list", "--list needs a value"},
        {"clashes --spacing 0", "expected kHz"},
        {"clashes --spacing 12.5", "--spacing 12.50 needs --channels FILE"},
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
    // 400,000 servers need about 180 MB to be read: the address space is held to 100 MB.
    std::string list;
    char line[64];
    for (int i = 0; i < 400'000; ++i) {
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

TEST(CheckTool, PicturesOfTheFindings) {
    std::string dir = sample_dir("picture");
    for (const char* command : {"clashes", "links"}) {
        SCOPED_TRACE(command);
        std::string file = std::string(command) + ".png";
        run_result r = check(dir, std::string(command) + " --png " + file);
        EXPECT_EQ(r.status, 1) << r.err;
        std::string png = slurp(test_dir() + dir + "/" + file);
        ASSERT_GT(png.size(), 1000u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
}

}  // namespace
