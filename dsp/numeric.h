// Small numeric helpers shared by the coefficient mapping.
#pragma once

#include <cstdint>

// Truncation toward zero to a 32-bit signed integer. Values outside the integer range
// and NaN give INT32_MIN, as the processor's own conversion instruction does, instead of
// undefined behaviour; parameter values are never clamped, so 1e30 or NaN can arrive.
inline std::int32_t truncToInt32(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return static_cast<std::int32_t>(value);
    return INT32_MIN;
}
