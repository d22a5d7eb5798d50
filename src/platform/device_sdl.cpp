// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 device: a full-screen window showing the framebuffer at the largest
// whole-number scale, the desktop's keys as BIOS (character, scan code) pairs, and
// the real clocks. Alt+Enter toggles full screen, Print Screen saves a PNG, and the
// window's close button counts as Escape.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <utility>

#include "draw/cp437.h"
#include "platform/command_line.h"
#include "platform/device.h"
#include "platform/device_sdl_present.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/snapshot.h"
#include "platform/workdir.h"

namespace {

SDL_Window* window = nullptr;
SDL_Surface* surface = nullptr;  // the window's own pixels; fetched again after a resize
uint32_t colour_of[16];          // the palette in the surface's pixel format
shown_picture shown;             // the framebuffer as the window shows it
Uint32 start_ticks = 0;
bool must_present = true;   // the window needs the whole picture again (exposed, resized)
bool fullscreen = true;

std::deque<std::pair<int, int>> keys;  // (character, scan code) waiting to be read
int pending_scan = -1;      // scan code of a key-down whose text event is expected
bool swallow_text = false;  // the key-down was handed over already; drop its text event

// Test hook: with PACKETPLAN_TRACE set, the moments a test has to wait for are
// reported on the standard error stream.
bool trace = false;
bool waiting_reported = false;
unsigned frames_presented = 0;

// Polls in a row that found no key. A caller that does nothing but poll is waiting
// for a key, and each poll may then sleep longer: an event ends the sleep at once,
// so keys are not delayed, and the waiting program costs no processor time.
int empty_polls = 0;

struct scan_entry {
    SDL_Scancode sdl;
    int bios;
    bool extended;  // the BIOS gives character code 0 for it
};

const scan_entry scan_table[] = {
    {SDL_SCANCODE_A, 30, false}, {SDL_SCANCODE_B, 48, false}, {SDL_SCANCODE_C, 46, false},
    {SDL_SCANCODE_D, 32, false}, {SDL_SCANCODE_E, 18, false}, {SDL_SCANCODE_F, 33, false},
    {SDL_SCANCODE_G, 34, false}, {SDL_SCANCODE_H, 35, false}, {SDL_SCANCODE_I, 23, false},
    {SDL_SCANCODE_J, 36, false}, {SDL_SCANCODE_K, 37, false}, {SDL_SCANCODE_L, 38, false},
    {SDL_SCANCODE_M, 50, false}, {SDL_SCANCODE_N, 49, false}, {SDL_SCANCODE_O, 24, false},
    {SDL_SCANCODE_P, 25, false}, {SDL_SCANCODE_Q, 16, false}, {SDL_SCANCODE_R, 19, false},
    {SDL_SCANCODE_S, 31, false}, {SDL_SCANCODE_T, 20, false}, {SDL_SCANCODE_U, 22, false},
    {SDL_SCANCODE_V, 47, false}, {SDL_SCANCODE_W, 17, false}, {SDL_SCANCODE_X, 45, false},
    {SDL_SCANCODE_Y, 21, false}, {SDL_SCANCODE_Z, 44, false}, {SDL_SCANCODE_1, 2, false},
    {SDL_SCANCODE_2, 3, false},  {SDL_SCANCODE_3, 4, false},  {SDL_SCANCODE_4, 5, false},
    {SDL_SCANCODE_5, 6, false},  {SDL_SCANCODE_6, 7, false},  {SDL_SCANCODE_7, 8, false},
    {SDL_SCANCODE_8, 9, false},  {SDL_SCANCODE_9, 10, false}, {SDL_SCANCODE_0, 11, false},
    {SDL_SCANCODE_RETURN, 28, false}, {SDL_SCANCODE_ESCAPE, 1, false}, {SDL_SCANCODE_BACKSPACE, 14, false},
    {SDL_SCANCODE_TAB, 15, false}, {SDL_SCANCODE_SPACE, 57, false}, {SDL_SCANCODE_MINUS, 12, false},
    {SDL_SCANCODE_EQUALS, 13, false}, {SDL_SCANCODE_LEFTBRACKET, 26, false},
    {SDL_SCANCODE_RIGHTBRACKET, 27, false}, {SDL_SCANCODE_BACKSLASH, 43, false},
    {SDL_SCANCODE_NONUSHASH, 43, false}, {SDL_SCANCODE_SEMICOLON, 39, false},
    {SDL_SCANCODE_APOSTROPHE, 40, false}, {SDL_SCANCODE_GRAVE, 41, false}, {SDL_SCANCODE_COMMA, 51, false},
    {SDL_SCANCODE_PERIOD, 52, false}, {SDL_SCANCODE_SLASH, 53, false}, {SDL_SCANCODE_NONUSBACKSLASH, 86, false},
    {SDL_SCANCODE_F1, 59, true}, {SDL_SCANCODE_F2, 60, true}, {SDL_SCANCODE_F3, 61, true},
    {SDL_SCANCODE_F4, 62, true}, {SDL_SCANCODE_F5, 63, true}, {SDL_SCANCODE_F6, 64, true},
    {SDL_SCANCODE_F7, 65, true}, {SDL_SCANCODE_F8, 66, true}, {SDL_SCANCODE_F9, 67, true},
    {SDL_SCANCODE_F10, 68, true}, {SDL_SCANCODE_F11, 87, true}, {SDL_SCANCODE_F12, 88, true},
    {SDL_SCANCODE_HOME, 71, true}, {SDL_SCANCODE_UP, 72, true}, {SDL_SCANCODE_PAGEUP, 73, true},
    {SDL_SCANCODE_LEFT, 75, true}, {SDL_SCANCODE_RIGHT, 77, true}, {SDL_SCANCODE_END, 79, true},
    {SDL_SCANCODE_DOWN, 80, true}, {SDL_SCANCODE_PAGEDOWN, 81, true}, {SDL_SCANCODE_INSERT, 82, true},
    {SDL_SCANCODE_DELETE, 83, true}, {SDL_SCANCODE_KP_DIVIDE, 53, false}, {SDL_SCANCODE_KP_MULTIPLY, 55, false},
    {SDL_SCANCODE_KP_MINUS, 74, false}, {SDL_SCANCODE_KP_PLUS, 78, false}, {SDL_SCANCODE_KP_ENTER, 28, false},
    {SDL_SCANCODE_KP_7, 71, false}, {SDL_SCANCODE_KP_8, 72, false}, {SDL_SCANCODE_KP_9, 73, false},
    {SDL_SCANCODE_KP_4, 75, false}, {SDL_SCANCODE_KP_5, 76, false}, {SDL_SCANCODE_KP_6, 77, false},
    {SDL_SCANCODE_KP_1, 79, false}, {SDL_SCANCODE_KP_2, 80, false}, {SDL_SCANCODE_KP_3, 81, false},
    {SDL_SCANCODE_KP_0, 82, false}, {SDL_SCANCODE_KP_PERIOD, 83, false}};

const scan_entry* find_scan(SDL_Scancode code) {
    for (const scan_entry& e : scan_table)
        if (e.sdl == code) return &e;
    return nullptr;
}

bool is_keypad_digit(SDL_Scancode code) {
    return (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_0) || code == SDL_SCANCODE_KP_PERIOD;
}

// Shows what changed in the framebuffer since the last showing: within the box drawn
// on, the pixels that differ from what the window shows (a redraw of the same view
// draws the same picture again), or the whole picture on a fresh surface (the window
// was exposed or resized).
void present_if_changed() {
    bool whole = must_present || !surface || SDL_MUSTLOCK(surface);
    if (!whole && screen.changed_left > screen.changed_right) return;
    if (!surface || SDL_MUSTLOCK(surface)) {
        surface = SDL_GetWindowSurface(window);
        if (!surface) return;
        for (int i = 0; i < 16; ++i)
            colour_of[i] = SDL_MapRGB(surface->format, palette_rgb[i] >> 16, (palette_rgb[i] >> 8) & 0xFF,
                                      palette_rgb[i] & 0xFF);
    }
    must_present = false;
    if (whole) {
        memcpy(shown, screen.pixels, sizeof shown);
        SDL_FillRect(surface, nullptr, colour_of[0]);
        present_box(surface, colour_of, 0, 0, screen_width - 1, screen_height - 1);
        SDL_UpdateWindowSurface(window);
    } else {
        int left = screen.changed_left, top = screen.changed_top, right = screen.changed_right,
            bottom = screen.changed_bottom;
        if (take_differences(shown, left, top, right, bottom)) {
            SDL_Rect box = present_box(surface, colour_of, left, top, right, bottom);
            if (box.w > 0) SDL_UpdateWindowSurfaceRects(window, &box, 1);
        }
    }
    clear_changed();
    if (trace) fprintf(stderr, "trace: frame %u presented at %u ms\n", ++frames_presented, SDL_GetTicks() - start_ticks);
}

void toggle_fullscreen() {
    fullscreen = !fullscreen;
    if (fullscreen) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_DisplayMode desktop;
        int scale = 1;
        if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
            while ((scale + 1) * screen_width < desktop.w && (scale + 1) * screen_height < desktop.h - 64) ++scale;
        SDL_SetWindowSize(window, screen_width * scale, screen_height * scale);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
    surface = nullptr;
    must_present = true;
}

void save_screenshot() {
    char name[32];
    for (int n = 0; n < 1000; ++n) {
        snprintf(name, sizeof name, "screen%03d.png", n);
        struct stat st;
        // a name in use, in any letter case and whatever it is, stays as it is
        if (lstat(resolve_data_name(name).c_str(), &st) == 0) continue;
        if (int error = write_screen_png(name))
            fprintf(stderr, "packetplan: cannot save the screen as %s: %s\n", name, file_error_text(error));
        else
            fprintf(stderr, "packetplan: the screen is saved as %s\n", name);
        return;
    }
    fputs("packetplan: cannot save the screen: screen000.png to screen999.png are all taken\n", stderr);
}

void handle_key_down(const SDL_KeyboardEvent& key) {
    pending_scan = -1;
    swallow_text = false;
    SDL_Scancode code = key.keysym.scancode;
    SDL_Keymod mods = static_cast<SDL_Keymod>(key.keysym.mod);
    if ((code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) && (mods & KMOD_ALT)) {
        if (!key.repeat) toggle_fullscreen();
        return;
    }
    if (code == SDL_SCANCODE_PRINTSCREEN) {
        if (!key.repeat) save_screenshot();
        return;
    }
    const scan_entry* e = find_scan(code);
    if (!e) return;  // modifier keys and keys the PC keyboard lacks
    bool extended = e->extended || (is_keypad_digit(code) && !(mods & KMOD_NUM));
    SDL_Keycode sym = key.keysym.sym;
    if (extended) {
        keys.emplace_back(0, e->bios);
    } else if (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) {
        keys.emplace_back(13, 28);
    } else if (code == SDL_SCANCODE_ESCAPE) {
        keys.emplace_back(27, 1);
    } else if (code == SDL_SCANCODE_BACKSPACE) {
        keys.emplace_back(8, 14);
    } else if (code == SDL_SCANCODE_TAB) {
        keys.emplace_back(9, 15);
    } else if (mods & KMOD_CTRL) {
        // Ctrl combinations bring no text event: Ctrl+letter is the letter's control code.
        int ascii = (sym >= SDLK_a && sym <= SDLK_z) ? static_cast<int>(sym - SDLK_a + 1) : 0;
        keys.emplace_back(ascii, e->bios);
        swallow_text = true;
    } else if (mods & KMOD_LALT) {
        keys.emplace_back(0, e->bios);  // Alt+key: the BIOS gives character 0
        swallow_text = true;
    } else {
        pending_scan = e->bios;
    }
}

void handle_text(const char* text) {
    if (swallow_text) {
        swallow_text = false;
        return;
    }
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t code = *p++;
        int extra = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        if (extra) code &= 0x3F >> extra;
        while (extra-- > 0 && *p) code = (code << 6) | (*p++ & 0x3F);
        uint8_t ch = unicode_to_cp437(code);
        if (ch == 0) continue;
        keys.emplace_back(ch, pending_scan >= 0 ? pending_scan : 0);
        pending_scan = -1;
    }
}

void handle_event(const SDL_Event& e) {
    if (e.type != SDL_TEXTINPUT) {
        pending_scan = -1;  // a key-down without text (a dead key) gives no key
        swallow_text = false;
    }
    switch (e.type) {
    case SDL_QUIT:
        keys.emplace_back(27, 1);
        break;
    case SDL_KEYDOWN:
        handle_key_down(e.key);
        break;
    case SDL_TEXTINPUT:
        handle_text(e.text.text);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            surface = nullptr;
        must_present = true;
        break;
    default:
        break;
    }
}

void pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle_event(e);
}

// Waits up to ms for an event and handles every event that is waiting then.
void wait_events(int ms) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) {
        handle_event(e);
        pump_events();
    }
}

}  // namespace

const char help_text[] =
    "Usage: packetplan [--workdir [DIR]]\n"
    "A keyboard-driven map viewer and planner for a 2-metre packet radio network.\n"
    "It runs in the current directory, which holds the data files (plan.ini or\n"
    "sample.ini, the maps, the server list twometer.pln).\n"
    "\n"
    "  --workdir [DIR]  run in DIR (default ~/packetplan), made when missing; when\n"
    "                   new or without plan.ini it is given the sample files it\n"
    "                   lacks; no file there is overwritten\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Keys: h shows the help inside the program, Escape ends it. Alt+Enter switches\n"
    "between full screen and a window, Print Screen saves screenNNN.png.\n"
    "Exit status: 0 ended by the user, 1 no display or a fatal error in the data,\n"
    "2 a mistake on the command line. See packetplan(1).\n";

const char* device_start(int argc, char** argv) {
    trace = getenv("PACKETPLAN_TRACE") != nullptr;
    std::string workdir;
    bool use_workdir = false;
    for (int i = 1; i < argc;) {
        std::string word = argv[i];
        if (word == "--help") {
            fputs(help_text, stdout);
            exit(0);
        } else if (word == "--version") {
            print_version("packetplan");
            exit(0);
        } else if (take_workdir_option(argc, argv, &i, workdir)) {
            use_workdir = true;
        } else {
            usage_mistake("packetplan", (word[0] == '-' ? "unknown option " : "unexpected argument ") + word);
        }
    }
    std::string error;
    std::string notice;
    if (use_workdir && !enter_working_directory(workdir, notice, error)) {
        fprintf(stderr, "packetplan: %s\n", error.c_str());
        exit(1);
    }
    if (!notice.empty()) fprintf(stderr, "packetplan: %s\n", notice.c_str());
    return argv[0];
}

bool device_open(char* reason, int reason_size) {
    // Without this hint SDL quietly falls back to an invisible offscreen display.
    // Wayland is tried only where a compositor is announced: without one its library
    // prints its own complaint before the program's one line.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, getenv("WAYLAND_DISPLAY") ? "x11,wayland,kmsdrm" : "x11,kmsdrm");
    // The window's pixels go to the display as they are (shared memory on X11):
    // cheaper than a renderer for a picture that changes a few rows at a time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        snprintf(reason, reason_size, "no graphics display can be opened (%s)", SDL_GetError());
        return false;
    }
    start_ticks = SDL_GetTicks();
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) desktop.w = screen_width, desktop.h = screen_height;
    // Created at the desktop's place and size, so that every pixel lands where it
    // should also without a window manager.
    window = SDL_CreateWindow("packetplan", 0, 0, desktop.w, desktop.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (window) surface = SDL_GetWindowSurface(window);
    if (!surface) {
        snprintf(reason, reason_size, "the window cannot be opened (%s)", SDL_GetError());
        SDL_Quit();
        return false;
    }
    surface = nullptr;  // fetched with its colours at the first showing
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    return true;
}

void device_close(int exit_code) {
    // Ending with an error, the final screen stays up until a key or the close button,
    // so that its message can be read.
    if (exit_code != 0 && window) {
        keys.clear();
        must_present = true;
        int ascii, scan;
        while (!device_next_key(&ascii, &scan)) {
        }
    }
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    surface = nullptr;
    SDL_Quit();
}

bool device_next_key(int* ascii, int* scan) {
    pump_events();
    if (keys.empty()) {
        present_if_changed();
        if (trace && !waiting_reported) {
            fprintf(stderr, "trace: waiting for a key at %u ms\n", SDL_GetTicks() - start_ticks);
            waiting_reported = true;
        }
        wait_events(empty_polls < 5 ? 2 : empty_polls < 50 ? 20 : 250);
        if (keys.empty()) {
            ++empty_polls;
            return false;
        }
    }
    empty_polls = 0;
    *ascii = keys.front().first;
    *scan = keys.front().second;
    keys.pop_front();
    if (trace) fprintf(stderr, "trace: key %d %d taken\n", *ascii, *scan);
    waiting_reported = false;
    return true;
}

uint32_t device_clock_ms() { return SDL_GetTicks() - start_ticks; }

void device_wait_until(uint32_t ms) {
    empty_polls = 0;
    for (;;) {
        present_if_changed();
        int32_t remaining = static_cast<int32_t>(ms - device_clock_ms());
        if (remaining <= 0) return;
        wait_events(remaining);
    }
}

int64_t device_calendar_seconds() { return static_cast<int64_t>(time(nullptr)); }

void device_local_time(int64_t seconds, struct tm* out) {
    time_t t = static_cast<time_t>(seconds);
    localtime_r(&t, out);
}
