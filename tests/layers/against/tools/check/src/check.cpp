// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state.h"
#include "servers/symbols.h"
#include "places.h"
