// Truncation toward zero of a float to an int, defined for every float: values beyond the
// int range saturate and a NaN gives `nanResult` (a plain cast would be undefined there).
#pragma once

#include <climits>
#include <cmath>

inline int truncateToInt(float value, int nanResult = 0) {
    if (std::isnan(value)) return nanResult;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}
