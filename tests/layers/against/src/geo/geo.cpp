// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include "core/state.h"
#include "platform/files.h"
