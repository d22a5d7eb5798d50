#include "core/redraw.h"

#include "core/state.h"
#include "platform/end.h"
#include "platform/keyboard.h"

// Not built yet: until the redraw cycle comes, a plain wait in which Escape ends
// the program.
void run_redraw_cycle() {
    for (;;) {
        poll_keyboard();
        if (state.key_ready && state.key_ascii == 27) end_program(0);
    }
}
