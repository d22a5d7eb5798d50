// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/greeting.h"

#include <cstdlib>

#include "core/number_text.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/clock.h"

namespace {

const char* const joke_objects[10] = {
    "your VFO", "your new transceiver", "your 160 meter YAGI", "your 80 meter discone", "the RIT",
    "your linear amplifier", "your speech processor", "the AGC", "the headphones", "the straight key"};
const char* const joke_verbs[10] = {
    "generate key clicks on", "overdrive", "melt", "disconnect", "detune",
    "vaporize", "short circuit", "pour yogart on", "sing an operatic solo to", "lay an egg on"};
const char* const joke_subjects[10] = {
    "TNC", "antenna system", "circuit breakers", "coax connectors", "electronic keyer",
    "shack computer", "rotor", "microphone", "keyboard", "relays"};

}  // namespace

void make_greeting() {
    srand(static_cast<unsigned>(calendar_seconds()));
    char now[9];
    time_of_day_text(now);
    int hour = leading_integer(now);
    const char* format = hour >= 0 && hour <= 11    ? "Good Morning: Its now %s\n"
                         : hour >= 12 && hour <= 17 ? "Good Afternoon: Its now %s\n"
                                                    : "Good Evening: Its now %s\n";
    format_text(state.greeting_line, format, now);
    int subject = rand() % 10;
    int verb = rand() % 10;
    int object = rand() % 10;
    format_text(state.joke_line, "\"May %s %s your %s.\"\r", joke_objects[object], joke_verbs[verb],
                joke_subjects[subject]);
}
