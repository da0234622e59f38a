// An 8-bit RGBA colour, alpha 255 opaque.
#pragma once

#include <cstdint>

// Equality compares all four channels, so two fully transparent colours that differ in red, green
// or blue still count as different.
struct CColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
    constexpr bool operator==(const CColor&) const = default;
};

constexpr CColor kBlackCColor{0, 0, 0, 255};
constexpr CColor kWhiteCColor{255, 255, 255, 255};
constexpr CColor kTransparentCColor{0, 0, 0, 0};
