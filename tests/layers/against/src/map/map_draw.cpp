// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state.h"
#include "platform/files.h"
#include "../servers/symbols.h"
