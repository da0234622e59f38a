/*
 * Draws streaky grain row by row from a seeded generator. Each row is filled with noise, smeared
 * sideways, shifted by a tone of its own and written as premultiplied white or black. The order of
 * the noise draws is part of the result: changing it alters the grain for every seed.
 */
#include "texture.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// xorshift32: tiny and fully determined by its seed on every platform.
struct Noise {
  uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state & 0xFFFFFF) / double(0xFFFFFF) * 2.0 - 1.0;
  }
};

}  // namespace

cairo_surface_t* brushedGrain(int width, int height, unsigned seed, double strength) {
  Noise noise{seed * 2654435761u + 12345u};
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<double> row(width), streak(width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[x] = noise.next();
    // Smearing each row along x gives the long streaks of a brushed plate.
    const int reach = 9;
    for (int x = 0; x < width; ++x) {
      double sum = 0;
      // Wraps round the row ends, so the left and right edges join; the width must be at least 9
      // to keep the index from going negative.
      for (int k = -reach; k <= reach; ++k) sum += row[(x + k + width) % width];
      streak[x] = sum / std::sqrt(2.0 * reach + 1.0) * 0.8 + row[x] * 0.35;
    }
    const double rowTone = noise.next() * 0.5;
    uint32_t* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      double v = (streak[x] + rowTone) * 0.5;
      v = std::fmax(-1.0, std::fmin(1.0, v));
      const unsigned a = static_cast<unsigned>(std::lround(std::fabs(v) * strength * 255.0));
      // Premultiplied white has every channel equal to alpha, while black has alpha only.
      out[x] = v >= 0 ? (a << 24) | (a << 16) | (a << 8) | a : (a << 24);
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}
