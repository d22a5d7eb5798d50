// SPDX-License-Identifier: GPL-3.0-or-later
// The table of commands: its rows against the options' declarations, --help and the
// man page's synopsis, and the command line's checks that come from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "commands/check_line.h"
#include "commands/command_table.h"

namespace {

// The cast to unsigned char matters because tolower is undefined for a negative char, which a byte
// above 127 is where char is signed.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// Turns each run of white space, line breaks included, into one blank and drops it at both ends: "
// a \n  b " becomes "a b". Texts that are wrapped or padded differently can then be compared.
std::string collapsed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (isspace(static_cast<unsigned char>(c))) {
            // A blank is added only after a word, so leading white space vanishes and a run leaves
            // one blank; at most one is left at the end for the loop below to remove.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The arguments of a macro line, quoted ones kept whole.
std::vector<std::string> macro_arguments(const std::string& rest) {
    std::vector<std::string> words;
    for (size_t i = 0; i < rest.size();) {
        if (rest[i] == ' ') {
            ++i;
        } else if (rest[i] == '"') {
            size_t end = rest.find('"', i + 1);
            // The quotes themselves are dropped and the blanks between them kept, so "a b" in
            // quotes is one argument of three characters.
            words.push_back(rest.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            size_t end = rest.find(' ', i);
            // The last word has no blank after it and runs to the end of the text.
            if (end == std::string::npos) end = rest.size();
            words.push_back(rest.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// The entries of the man page's SYNOPSIS as a reader sees them, one a line break:
// the font macros' words (.B and .I part them by blanks, .RB, .IR and the others run
// them together), "\-" a hyphen.
std::vector<std::string> synopsis_entries(const std::string& page) {
    std::istringstream lines(page);
    std::string line, entry;
    std::vector<std::string> entries;
    bool in_synopsis = false;
    while (std::getline(lines, line)) {
        if (line.rfind(".SH", 0) == 0) {
            // The next heading ends the section, so the entry being gathered is still open here
            // and is stored after the loop.
            if (in_synopsis) break;
            in_synopsis = line == ".SH SYNOPSIS";
            continue;
        }
        if (!in_synopsis) continue;
        if (line == ".br") {
            entries.push_back(collapsed(entry));
            entry.clear();
            continue;
        }
        std::string text = line;
        // On an empty line line[0] is the terminating null character, so the line counts as plain
        // text and adds only a blank.
        if (line[0] == '.') {
            // For ".B word" the blank is at 2 and the name is the one character "B". Without a
            // blank the length is huge and substr stops at the end of the line.
            std::string macro = line.substr(1, line.find(' ') - 1);
            // The arguments start after the dot, the name and one blank: at 3 for ".B word". A
            // macro standing alone, such as ".PP", is no longer than its dot and name and gets no
            // arguments.
            std::vector<std::string> words = macro_arguments(line.size() > macro.size() + 1 ? line.substr(macro.size() + 2) : "");
            text.clear();
            // The length of the name decides the joining: one letter puts a blank between the
            // words, a longer name none, so .RB with "[", "\-\-list" and "]" gives "[\-\-list]".
            for (const std::string& w : words) text += (macro.size() == 1 && !text.empty() ? " " : "") + w;
        }
        for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
        // A line break in the page's source reads as a blank; collapsed() later removes the one
        // this puts in front of the entry.
        entry += " " + text;
    }
    // No .br follows the last entry, so it is stored here. A page without a synopsis therefore
    // yields one empty entry, not none.
    entries.push_back(collapsed(entry));
    return entries;
}

// The forms that have a usage line, in the table's order, which the man page has to follow. The
// pointers lead into the table itself, so its rows must outlive this call.
std::vector<const command_form*> every_form() {
    std::vector<const command_form*> forms;
    for (const command_row& row : command_table())
        for (const command_form& form : row.forms)
            if (form.usage) forms.push_back(&form);
    return forms;
}

}  // namespace

TEST(CommandTable, TheManPagesSynopsisIsTheTables) {
    std::ifstream in(MAN_PAGE);
    std::stringstream page;
    page << in.rdbuf();
    std::vector<std::string> entries = synopsis_entries(page.str());
    std::vector<const command_form*> forms = every_form();
    // An assertion that stops the test, since the loop below indexes entries by the number of
    // forms. The two extra entries are the general line at the front and the --help line at the
    // back; a page that could not be read gives one entry and fails here.
    ASSERT_EQ(entries.size(), forms.size() + 2) << page.str();
    EXPECT_EQ(entries.front(), "packetplan-check [--list file] [--config file] [--format text|csv|json] command [args]");
    EXPECT_EQ(entries.back(), "packetplan-check --help | --version");
    for (size_t i = 0; i < forms.size(); ++i) {
        SCOPED_TRACE(forms[i]->usage);
        // The general line shifts the forms by one: form 0 is entry 1. Only the table's side is
        // lowered, so the man page must write its operands in small letters where the usage has
        // LOCATION.
        EXPECT_EQ(entries[i + 1], lower("packetplan-check [options] " + collapsed(forms[i]->usage)));
    }
}

TEST(CommandTable, HelpHoldsEveryFormAndEveryOption) {
    std::string help = check_usage();
    for (const command_form* form : every_form()) {
        // Both sides are collapsed, so a usage may be wrapped or padded in the help; the summary
        // below must appear exactly as the table has it.
        EXPECT_NE(collapsed(help).find(collapsed(form->usage)), std::string::npos) << form->usage;
        EXPECT_NE(help.find(form->summary), std::string::npos) << form->summary;
    }
    check_options options;
    for (const option_declaration& option : check_option_declarations(options)) {
        EXPECT_NE(help.find(std::string("  ") + option.name + " " + option.value_name), std::string::npos) << option.name;
        // Only the first line of an option's help is sought. Without a line break find gives npos
        // and substr takes the whole text.
        EXPECT_NE(help.find(std::string(option.help).substr(0, std::string(option.help).find('\n'))), std::string::npos)
            << option.name;
    }
    // Two lines with their exact padding, which the comparison of collapsed texts above cannot
    // notice.
    for (const std::string& line : {std::string("  lint                            every record"),
                                    std::string("  channel LOCATION [--height FT]  the channels ranked")})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}

// A row's options are declared, and the options its usage lines name are its own or
// every command's.
TEST(CommandTable, RowsNameDeclaredOptions) {
    check_options options;
    std::vector<option_declaration> declared = check_option_declarations(options);
    // names holds every declared option, owned those that at least one row lists. A declared
    // option outside owned counts as every command's.
    std::set<std::string> names, owned;
    for (const option_declaration& option : declared) names.insert(option.name);
    for (const command_row& row : command_table())
        for (const char* option : row.options) {
            EXPECT_TRUE(names.count(option)) << row.name << " " << option;
            owned.insert(option);
        }
    for (const command_row& row : command_table()) {
        // Compares addresses, so the search must return the table's own row; two rows of the same
        // name would fail for one of them.
        ASSERT_EQ(find_command(row.name), &row);
        for (const command_form& form : row.forms) {
            if (!form.usage) continue;
            std::istringstream words(form.usage);
            for (std::string word; words >> word;) {
                // An optional part opens with a bracket, so "[--height" becomes "--height". The
                // closing bracket stays on the value, "FT]", which the next line skips with the
                // operands.
                word.erase(std::remove(word.begin(), word.end(), '['), word.end());
                if (word.rfind("--", 0) != 0) continue;
                // Comparing a std::string with a const char* compares the characters, not the
                // pointers.
                bool own = std::find_if(row.options.begin(), row.options.end(),
                                        [&](const char* o) { return word == o; }) != row.options.end();
                // An option that only another row lists fails here, even though it is declared.
                EXPECT_TRUE(own || (names.count(word) && !owned.count(word))) << row.name << " " << word;
            }
        }
    }
    EXPECT_EQ(find_command("explain"), nullptr);
    EXPECT_EQ(command_names_text(), "lint, clashes, links, channel, profile, relay, coverage or export");
}

// The command line's checks, from the table: the command and its operands, the forms
// it has, and the options that belong to other commands, named together with those
// of the same commands.
TEST(CommandTable, TheCommandLineIsCheckedByTheRows) {
    struct line_case {
        std::vector<std::string> words;
        const char* says;  // empty: read
    } cases[] = {
        {{}, "no command: expected lint, clashes, links, channel, profile, relay, coverage or export (see --help)"},
        {{"explain"},
         "unknown command \"explain\": expected lint, clashes, links, channel, profile, relay, coverage or export (see --help)"},
        {{"channel"}, "channel needs a LOCATION: a grid square (FN42ab), LAT,LON (42.36,71.06), <4221.60/07103.60> or home"},
        {{"channel", "-33.9,-151.2"}, ""},
        {{"channel", "FN42ab", "FN42ac"}, "unexpected word \"FN42ac\" after channel (see --help)"},
        {{"relay", "A"}, "relay needs two sites A and B: aliases of the list or LOCATIONs"},
        {{"coverage"}, "coverage needs a SITE (an alias of the list or a LOCATION) or --channel MHZ"},
        {{"coverage", "--channel", "145.01"}, ""},
        {{"coverage", "X", "--channel", "145.01"}, "coverage takes a SITE or --channel MHZ, not both"},
        {{"lint", "--format", "geojson"}, "bad value \"geojson\" for --format: expected text, csv or json"},
        {{"export", "--format", "json"}, "bad value \"json\" for --format: expected geojson, kml, csv or html"},
        {{"lint", "--png", "x.png"}, "--png belongs to clashes, links, profile, relay and coverage (see --help)"},
        {{"lint", "--height", "40"}, "--height belongs to channel, relay and coverage (see --help)"},
        {{"links", "--count", "3"}, "--count belongs to relay (see --help)"},
        {{"channel", "home", "--height-b", "3"}, "--height-a and --height-b belong to profile (see --help)"},
        {{"lint", "--kml", "k.kml"},
         "--channel, --radius, --rx-height, --kml, --kmz, --geotiff and --geotiff-crs belong to coverage (see --help)"},
        {{"lint", "--coverage", "c.tif"}, "--output and --coverage belong to export (see --help)"},
        {{"coverage", "X", "--geotiff-crs", "EPSG:3857"}, "--geotiff-crs belongs to --geotiff (see --help)"},
        {{"coverage", "X", "--geotiff", "c.tif", "--geotiff-crs", "EPSG:2056"},
         "bad value \"EPSG:2056\" for --geotiff-crs: expected EPSG:4326 or EPSG:3857"},
        {{"relay", "A", "B", "--png", "p.png", "--zoom", "2"},
         "--centre, --zoom and --map belong to clashes and links (see --help)"},
        {{"clashes", "--zoom", "2"}, "--centre, --zoom and --map belong to --png (see --help)"},
        {{"export", "--dem", "x.tif", "--k", "2"}, ""},
    };
    // Each case gets its own options and error, so a value read in one line cannot affect the
    // checks of the next.
    for (const line_case& c : cases) {
        std::string shown;
        for (const std::string& w : c.words) shown += w + " ";
        SCOPED_TRACE(shown);
        check_options options;
        std::string error;
        line_reading read = read_check_line(c.words, options, error);
        // The first character of says picks the outcome: for "" it is the null character and the
        // line must be read, otherwise it must be a mistake.
        EXPECT_EQ(read, *c.says ? line_mistake : line_read);
        // The whole message is compared, so the order of the options and commands it names counts
        // too; a line that is read must leave the error empty.
        EXPECT_EQ(error, c.says);
    }
}
