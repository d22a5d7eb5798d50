// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions from reals to integers, all truncating toward zero as the program's
// arithmetic does. Values beyond the target's range are held at its ends (and a
// value that is not a number gives 0), so no conversion is ever undefined.
#pragma once

#include <cstdint>

inline int32_t trunc32(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

inline int16_t trunc16(double v) {
    if (!(v == v)) return 0;
    if (v >= 32767.0) return INT16_MAX;
    if (v <= -32768.0) return INT16_MIN;
    return static_cast<int16_t>(v);
}
