// How a picture of the editor is compared with a golden one: a pixel counts as the same
// when no channel differs by more than kChannelTolerance, and a few such pixels may differ
// (glyph edges).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <cstdlib>

constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.003;  // of all pixels

// Number of pixels that differ beyond the tolerance, or -1 when the sizes differ.
inline long differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a);
    const int h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return -1;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    long count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) +
                                                                y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) +
                                                                y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < w; ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int ca = static_cast<int>((ra[x] >> shift) & 0xFF);
                const int cb = static_cast<int>((rb[x] >> shift) & 0xFF);
                if (std::abs(ca - cb) > kChannelTolerance) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}
