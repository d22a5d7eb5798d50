// SPDX-License-Identifier: GPL-3.0-or-later
#include "places.h"
#include "platform/files.h"
