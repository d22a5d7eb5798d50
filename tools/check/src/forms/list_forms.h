// SPDX-License-Identifier: GPL-3.0-or-later
// The forms of the answers of the list: lint's findings, the clashes (printed as they
// are found), the links and the channel ranking, each as text, CSV or JSON.
#pragma once

#include <cstdio>
#include <string>

#include "answers/channel_ranking.h"
#include "answers/lint.h"
#include "answers/links.h"
#include "inputs/channel_plan.h"

void write_lint(const lint_report& report, const std::string& list, const std::string& format, FILE* out);

// Searches the clashes and prints them block by block as they are found, never all
// held (the text's columns measured by a first search, printed by a second); the
// number of clashing pairs.
size_t write_clashes(const server_set& set, const std::string& format, FILE* out);

void write_links(const server_set& set, const link_report& report, const std::string& format, FILE* out);

// The text table of the link names that one server alone holds, after a blank line
// when links were listed; nothing when there are none.
void write_one_sided(const server_set& set, const link_report& report, FILE* out);

void write_channel(const server_set& set, const channel_answer& answer, const std::string& format, FILE* out);

// The names of a clash's relation and a link's status, as every form writes them.
const char* relation_name(channel_relation relation);
const char* link_status_name(link_status status);
