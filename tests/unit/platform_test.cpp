// SPDX-License-Identifier: GPL-3.0-or-later
// The platform services below the program: data files, the shell, the console and
// the keyboard.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/state.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/screen_texts.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "program/key_poll.h"
#include "test_support.h"

namespace {

using files_test = program_test;

// The entries of a directory of the working directory (its top when empty) whose names
// begin with a file's temporary prefix: what a replacement of that file left there.
std::vector<std::string> temporaries_of(const std::string& directory, const std::string& dir, const std::string& base) {
    std::vector<std::string> found;
    std::string prefix = "." + base + ".packetplan-tmp";
    for (const auto& entry : std::filesystem::directory_iterator(directory + "/" + dir)) {
        std::string name = entry.path().filename();
        if (name.compare(0, prefix.size(), prefix) == 0) found.push_back(name);
    }
    return found;
}

std::vector<std::pair<bool, std::string>> read_lines(const char* name, int size) {
    std::vector<std::pair<bool, std::string>> lines;
    FILE* f = open_data_file(name, "r");
    char buffer[100];
    for (;;) {
        bool whole = read_text_line(f, buffer, size);
        lines.emplace_back(whole, buffer);
        if (!whole) break;
    }
    fclose(f);
    return lines;
}

// The same from the file's content in memory, read at once as the map drawing does.
std::vector<std::pair<bool, std::string>> read_lines_in_memory(const char* name, int size) {
    std::vector<std::pair<bool, std::string>> lines;
    FILE* f = open_data_file(name, "r");
    std::string content = "left from an earlier read, longer than the file";
    EXPECT_TRUE(read_open_file(f, content));
    fclose(f);
    text_in_memory text = {content.data(), content.data() + content.size()};
    char buffer[100];
    for (;;) {
        int length = -1;
        bool whole = read_text_line(text, buffer, size, &length);
        EXPECT_EQ(length, static_cast<int>(strlen(buffer)));
        lines.emplace_back(whole, buffer);
        if (!whole) break;
    }
    return lines;
}

TEST_F(files_test, lines_read_as_dos_text_with_fgets_limits) {
    struct {
        const char* content;
        int size;
        std::vector<std::pair<bool, std::string>> lines;  // (read whole, text)
    } cases[] = {
        {"one\r\ntwo\n", 10, {{true, "one\n"}, {true, "two\n"}, {false, ""}}},
        {"last without end", 100, {{false, "last without end"}}},
        {"a\nb\x1a" "c\nd\n", 10, {{true, "a\n"}, {false, "b"}}},
        {"abcdefg\n", 4, {{true, "abc"}, {true, "def"}, {true, "g\n"}, {false, ""}}},
        {"cr\ralone\r\r\n", 20, {{true, "cr\ralone\r\n"}, {false, ""}}},
        {"end\r", 20, {{false, "end\r"}}},
        {"cr\r\x1a\n", 20, {{false, "cr\r"}}},
        {"ab\r\ncd\r\n", 3, {{true, "ab"}, {true, "\n"}, {true, "cd"}, {true, "\n"}, {false, ""}}},
        {"", 10, {{false, ""}}},
        // past eight characters, where whole words of them are passed over at a time
        {"12345678\n123456789\r\nabcdefghijklmnop\x1a", 80,
         {{true, "12345678\n"}, {true, "123456789\n"}, {false, "abcdefghijklmnop"}}},
        {"0123456789abcdefghij\n", 17, {{true, "0123456789abcdef"}, {true, "ghij\n"}, {false, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        write_file("text.txt", c.content);
        EXPECT_EQ(read_lines("text.txt", c.size), c.lines);
        EXPECT_EQ(read_lines_in_memory("text.txt", c.size), c.lines);
    }
}

TEST_F(files_test, names_are_found_regardless_of_case_and_separator) {
    write_file("maps/NewEng.map", "x");
    write_file("plan.ini", "y");
    EXPECT_EQ(resolve_data_name("MAPS\\NEWENG.MAP"), "maps/NewEng.map");
    EXPECT_EQ(resolve_data_name("Plan.INI"), "plan.ini");
    EXPECT_EQ(resolve_data_name("maps/missing.map"), "maps/missing.map");
    EXPECT_TRUE(data_file_exists("maps\\neweng.MAP"));
    FILE* f = open_data_file("MAPS/NEWENG.MAP", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fgetc(f), 'x');
    fclose(f);
}

TEST_F(files_test, replacing_a_file_leaves_no_temporary_behind) {
    write_file("twometer.pln", "old\n");
    chmod((directory + "/twometer.pln").c_str(), 0640);
    ASSERT_EQ(replace_file_content("TWOMETER.PLN", "new\n"), 0);
    EXPECT_EQ(read_file("twometer.pln"), "new\n");
    struct stat st;
    ASSERT_EQ(stat((directory + "/twometer.pln").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(file_exists("TWOMETER.PLN"));
    EXPECT_EQ(replace_file_content("no/such/dir/list.pln", "x"), ENOENT);
    EXPECT_STREQ(file_error_text(ENOENT), "No such file or directory");
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        EXPECT_EQ(entry.path().filename(), "twometer.pln");
}

// The replacement written a piece at a time: the old content stays until the commit,
// and a write that fails part way (here past a file size limit) or an abandoned one
// leaves the old file and no temporary.
TEST_F(files_test, a_replacement_written_in_pieces_is_old_until_committed) {
    auto only_the_list_is_there = [&] {
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            EXPECT_EQ(entry.path().filename(), "twometer.pln");
    };
    write_file("twometer.pln", "old\n");
    chmod((directory + "/twometer.pln").c_str(), 0640);
    file_replacement r;
    ASSERT_EQ(begin_file_replacement("TWOMETER.PLN", r), 0);
    EXPECT_EQ(write_file_replacement(r, "first "), 0);
    EXPECT_EQ(write_file_replacement(r, "second\n"), 0);
    EXPECT_EQ(read_file("twometer.pln"), "old\n");
    ASSERT_EQ(commit_file_replacement(r), 0);
    EXPECT_EQ(read_file("twometer.pln"), "first second\n");
    struct stat st;
    ASSERT_EQ(stat((directory + "/twometer.pln").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    only_the_list_is_there();

    ASSERT_EQ(begin_file_replacement("twometer.pln", r), 0);
    EXPECT_EQ(write_file_replacement(r, "never used\n"), 0);
    abandon_file_replacement(r);
    EXPECT_EQ(read_file("twometer.pln"), "first second\n");
    only_the_list_is_there();

    struct rlimit limit, small = {8, 0};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    small.rlim_max = limit.rlim_max;
    auto was = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(begin_file_replacement("twometer.pln", r), 0);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_EQ(write_file_replacement(r, "1234"), 0);
    EXPECT_EQ(write_file_replacement(r, "56789abc"), EFBIG);
    EXPECT_EQ(write_file_replacement(r, "d"), EFBIG);
    EXPECT_EQ(commit_file_replacement(r), EFBIG);
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, was);
    EXPECT_EQ(read_file("twometer.pln"), "first second\n");
    only_the_list_is_there();
}

TEST_F(files_test, a_linked_file_is_replaced_and_the_link_kept) {
    write_file("lists/twometer.pln", "old\n");
    std::filesystem::create_symlink("lists/twometer.pln", directory + "/twometer.pln");
    ASSERT_EQ(replace_file_content("twometer.pln", "new\n"), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(directory + "/twometer.pln"));
    EXPECT_EQ(read_file("lists/twometer.pln"), "new\n");
    EXPECT_TRUE(temporaries_of(directory, "lists", "twometer.pln").empty());
}

TEST_F(files_test, a_link_to_a_file_not_there_yet_makes_the_file_where_it_points) {
    struct {
        const char* link;    // twometer.pln points here
        const char* second;  // and this link, when there is one, to lists/target.pln
        int error;
    } cases[] = {
        {"lists/target.pln", nullptr, 0},
        {"lists/second.pln", "target.pln", 0},
        {"no/such/dir/target.pln", nullptr, ENOENT},
        {"lists/loop.pln", "loop.pln", ELOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        std::filesystem::remove_all(directory + "/lists");
        std::filesystem::remove(directory + "/twometer.pln");
        std::filesystem::create_directories(directory + "/lists");
        std::filesystem::create_symlink(c.link, directory + "/twometer.pln");
        if (c.second) std::filesystem::create_symlink(c.second, directory + "/" + c.link);
        EXPECT_EQ(replace_file_content("twometer.pln", "new\n"), c.error);
        EXPECT_TRUE(std::filesystem::is_symlink(directory + "/twometer.pln")) << "the link was replaced by a file";
        EXPECT_EQ(read_file("lists/target.pln"), c.error ? "" : "new\n");
        EXPECT_TRUE(temporaries_of(directory, "", "twometer.pln").empty());
        EXPECT_TRUE(temporaries_of(directory, "lists", "target.pln").empty());
    }
}

TEST_F(files_test, a_pipe_is_written_into_and_never_replaced) {
    ASSERT_EQ(mkfifo((directory + "/pipe").c_str(), 0600), 0);
    int reader = open((directory + "/pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(replace_file_content("pipe", "through the pipe\n"), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(directory + "/pipe"));
    char got[64] = "";
    EXPECT_EQ(read(reader, got, sizeof got - 1), 17);
    EXPECT_STREQ(got, "through the pipe\n");
    close(reader);
    std::filesystem::create_directories(directory + "/folder");
    EXPECT_EQ(replace_file_content("folder", "x"), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory(directory + "/folder"));
}

TEST_F(files_test, scratch_files_are_made_anew_and_never_written_through_a_link) {
    write_file("yours.txt", "a file of the user's");
    for (const char* name : {"link.lst", "lplot.lst"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_symlink("yours.txt", directory + "/" + name);
        if (std::string(name) == "link.lst") {
            FILE* file = open_scratch_file(name);
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(rewrite_open_file(file, "a longer first text\n"), 0);
            EXPECT_EQ(rewrite_open_file(file, "short\n"), 0);
            fclose(file);
        } else {
            EXPECT_EQ(write_scratch_file(name, "short\n"), 0);
        }
        EXPECT_FALSE(std::filesystem::is_symlink(directory + "/" + name));
        EXPECT_EQ(read_file(name), "short\n");
        EXPECT_EQ(read_file("yours.txt"), "a file of the user's");
    }
}

TEST_F(files_test, a_file_that_may_not_be_written_is_not_replaced) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write every file";
    write_file("twometer.pln", "old\n");
    chmod((directory + "/twometer.pln").c_str(), 0444);
    EXPECT_EQ(replace_file_content("twometer.pln", "new\n"), EACCES);
    EXPECT_EQ(read_file("twometer.pln"), "old\n");
}

// What killed runs left is known by its name and removed; a file of another name, a
// link or a directory of such a name, and the temporary file of a writer still at
// work (which holds its lock) stay.
TEST_F(files_test, leftover_temporaries_are_removed_and_only_ours) {
    write_file("twometer.pln", "145.01 WHOLE x unk\n");
    for (const char* name : {".twometer.pln.packetplan-tmp", ".twometer.pln.packetplan-tmp.Ab3xZ9",
                             ".twometer.pln.packetplan-tmp.000000"})
        write_file(name, "145.01 HALF");
    const char* kept[] = {"twometer.pln.new", ".twometer.pln.packetplan-tmp.toolong", ".twometer.pln.packetplan-tmp.ab-c12",
                          ".twometer.pln.packetplan-tmpXabcdef", ".twometer.pl.packetplan-tmp.abcdef",
                          ".sort.one.packetplan-tmp.abcdef"};
    for (const char* name : kept) write_file(name, "a user's own file");
    write_file("yours.txt", "a file of the user's");
    std::filesystem::create_symlink("yours.txt", directory + "/.twometer.pln.packetplan-tmp.LINKED");
    std::filesystem::create_directories(directory + "/.twometer.pln.packetplan-tmp.FOLDER");
    write_file(".twometer.pln.packetplan-tmp.Locked", "a running writer's");
    int writer = open((directory + "/.twometer.pln.packetplan-tmp.Locked").c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);

    remove_leftover_temporary("twometer.pln");
    std::vector<std::string> left = temporaries_of(directory, "", "twometer.pln");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".twometer.pln.packetplan-tmp.FOLDER", ".twometer.pln.packetplan-tmp.LINKED",
                                              ".twometer.pln.packetplan-tmp.Locked", ".twometer.pln.packetplan-tmp.ab-c12",
                                              ".twometer.pln.packetplan-tmp.toolong", ".twometer.pln.packetplan-tmpXabcdef"}));
    for (const char* name : kept) EXPECT_TRUE(file_exists(name)) << name;
    EXPECT_EQ(read_file("yours.txt"), "a file of the user's");
    EXPECT_EQ(read_file("twometer.pln"), "145.01 WHOLE x unk\n");
    close(writer);
    remove_leftover_temporary("twometer.pln");
    EXPECT_FALSE(file_exists(".twometer.pln.packetplan-tmp.Locked")) << "no writer holds it any more";

    // one made by another user, as root can make it, stays unless that user owns the file
    if (geteuid() != 0) return;
    write_file(".twometer.pln.packetplan-tmp.Theirs", "145.01 HALF");
    ASSERT_EQ(chown((directory + "/.twometer.pln.packetplan-tmp.Theirs").c_str(), 1234, 1234), 0);
    remove_leftover_temporary("twometer.pln");
    EXPECT_TRUE(file_exists(".twometer.pln.packetplan-tmp.Theirs"));
    ASSERT_EQ(chown((directory + "/twometer.pln").c_str(), 1234, 1234), 0);
    remove_leftover_temporary("twometer.pln");
    EXPECT_FALSE(file_exists(".twometer.pln.packetplan-tmp.Theirs"));
}

// Two replacements of one file at once each write a temporary file of their own; the
// second's cleaning leaves the first's alone, both succeed, and the later rename stays.
TEST_F(files_test, two_writers_at_once_each_keep_their_own_temporary) {
    write_file("out.png", "old");
    write_file(".out.png.packetplan-tmp.Killed", "a killed run's");
    file_replacement first, second;
    ASSERT_EQ(begin_file_replacement("out.png", first), 0);
    EXPECT_FALSE(file_exists(".out.png.packetplan-tmp.Killed"));
    ASSERT_EQ(write_file_replacement(first, "first writer"), 0);
    ASSERT_EQ(begin_file_replacement("out.png", second), 0);
    EXPECT_NE(first.temporary, second.temporary);
    EXPECT_EQ(temporaries_of(directory, "", "out.png").size(), 2u);
    ASSERT_EQ(write_file_replacement(second, "second writer"), 0);
    EXPECT_EQ(commit_file_replacement(first), 0);
    EXPECT_EQ(read_file("out.png"), "first writer");
    EXPECT_EQ(commit_file_replacement(second), 0);
    EXPECT_EQ(read_file("out.png"), "second writer");
    EXPECT_TRUE(temporaries_of(directory, "", "out.png").empty());
}

// A new file gets what the umask allows, as a file the shell makes; the temporary file
// it was written in has that mode from its start.
TEST_F(files_test, a_new_file_has_the_mode_the_umask_allows) {
    for (mode_t mask : {022, 077, 002}) {
        SCOPED_TRACE(mask);
        std::filesystem::remove(directory + "/new.map");
        mode_t was = umask(mask);
        int error = replace_file_content("new.map", "x");
        umask(was);
        ASSERT_EQ(error, 0);
        struct stat st;
        ASSERT_EQ(stat((directory + "/new.map").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    }
}

TEST_F(files_test, a_leftover_temporary_beside_a_linked_files_target_is_removed) {
    write_file("other/list.pln", "145.01 WHOLE x unk\n");
    write_file("other/.list.pln.packetplan-tmp.a1B2c3", "145.01 HALF");
    std::filesystem::create_symlink("other/list.pln", directory + "/twometer.pln");
    remove_leftover_temporary("twometer.pln");
    EXPECT_TRUE(temporaries_of(directory, "other", "list.pln").empty());
    EXPECT_EQ(read_file("other/list.pln"), "145.01 WHOLE x unk\n");
}

TEST_F(files_test, the_line_end_is_the_one_the_text_uses_first) {
    EXPECT_STREQ(text_line_end("a\r\nb\n"), "\r\n");
    EXPECT_STREQ(text_line_end("a\nb\r\n"), "\n");
    EXPECT_STREQ(text_line_end("\r\n"), "\r\n");
    EXPECT_STREQ(text_line_end("a\r"), "\n");
    EXPECT_STREQ(text_line_end(""), "\n");
}

using shell_test = program_test;

TEST_F(shell_test, runs_its_three_command_lines_and_nothing_else) {
    write_file("sample.ini", "FN42li\r\n{0/35}\r\n");
    run_shell("copy sample.ini plan.ini\n");
    EXPECT_EQ(read_file("plan.ini"), "FN42li\r\n{0/35}\r\n");

    write_file("sort.one", "145.05 a\r\n144.93 b\n\tx\nB\n145.01 c\nunended");
    run_shell("sort <sort.one >sort.two\n");
    EXPECT_EQ(read_file("sort.two"), "\tx\n144.93 b\n145.01 c\n145.05 a\nB\nunended\n");

    console_print("text");
    run_shell("cls");
    EXPECT_EQ(screen_row(1), "");
    console_print("x");
    EXPECT_EQ(screen_row(1), "x");  // the cursor went home

    run_shell("del plan.ini");
    run_shell("copy sample.ini");
    run_shell("sort sort.one sort.two");
    EXPECT_TRUE(file_exists("plan.ini"));
}

using console_test = program_test;

TEST_F(console_test, prints_in_grey_wraps_and_scrolls_the_whole_screen) {
    set_text_cursor(27, 75);
    testing::internal::CaptureStderr();
    console_print("abcdefg\370\n%d", 42);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "abcdefg\u00b0\n42");
    EXPECT_EQ(screen_row(28), std::string(75, ' ') + "abcde");
    EXPECT_EQ(screen_row(29), "fg\u00b0");
    EXPECT_EQ(screen_row_colours(29), "777");
    EXPECT_EQ(screen_row(30), "42");
    console_print("\n");  // past the last row: everything moves up
    EXPECT_EQ(screen_row(27), std::string(75, ' ') + "abcde");
    EXPECT_EQ(screen_row(28), "fg\u00b0");
    EXPECT_EQ(screen_row(29), "42");
    EXPECT_EQ(screen_row(30), "");
}

TEST_F(console_test, reads_a_line_with_echo_and_backspace) {
    set_keys("type ALIAS2\nkey Backspace\ntype 1 x\nkey Return\nkey y\n");
    set_text_cursor(0, 10);
    char answer[8];
    read_line(answer, sizeof answer);
    EXPECT_STREQ(answer, "ALIAS1 ");  // cut to what the buffer holds
    EXPECT_EQ(screen_row(1), "          ALIAS1");
    EXPECT_EQ(read_key_echo(), 'y');
    EXPECT_EQ(screen_row(2), "y");
}

using keyboard_test = program_test;

TEST_F(keyboard_test, a_poll_without_a_key_keeps_the_last_key) {
    set_keys("key PgUp\nwait 5\nkey Space\n");
    poll_keyboard();
    EXPECT_EQ(state.key_ready, 1);
    EXPECT_EQ(state.key_ascii, 0);
    EXPECT_EQ(state.key_scan, 73);
    poll_keyboard();
    EXPECT_EQ(state.key_ready, 0);
    EXPECT_EQ(state.key_scan, 73);
    while (!state.key_ready) poll_keyboard();
    EXPECT_EQ(state.key_ascii, 32);
    EXPECT_EQ(state.key_scan, 57);
    EXPECT_THROW(poll_keyboard(), program_exit);  // the script is used up
}

// The texts noted since the last key, as an ending with an error would repeat them.
std::string noted_texts() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    write_screen_texts(out);
    fclose(out);
    std::string result(text, size);
    free(text);
    return result;
}

TEST(screen_texts, lines_lose_trailing_blanks_and_stop_short_of_the_limit) {
    forget_screen_texts();
    note_screen_text("Shall we quit?\n  ");
    note_screen_text(" \r\n");
    note_screen_text("10\xF8 \xB0");
    EXPECT_EQ(noted_texts(), "Shall we quit?\n10\u00B0 \u2591\n");
    forget_screen_texts();
    std::string name(99, 'x');
    for (int n = 0; n < 81; ++n) note_screen_text(name.c_str());  // 81 lines of 100 bytes: 8100
    note_screen_text(std::string(92, 'y').c_str());                // would reach 8192 before its line end
    note_screen_text(std::string(91, 'z').c_str());                // fits, line end included
    std::string kept = noted_texts();
    EXPECT_EQ(kept.size(), 8192u);
    EXPECT_EQ(kept.find('y'), std::string::npos);
    EXPECT_EQ(kept.substr(8100), std::string(91, 'z') + "\n");
    forget_screen_texts();
}

}  // namespace
