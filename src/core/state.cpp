#include "core/state.h"

program_state state;
