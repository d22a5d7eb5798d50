// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state.h"

program_state state;
