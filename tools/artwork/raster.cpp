/*
 * Converts between straight RGBA rasters and cairo's premultiplied ARGB32 surfaces, and cuts,
 * joins and blends rasters pixel by pixel. Reading a surface divides the colours by alpha and
 * writing one multiplies them again, both with rounding, so faint pixels may lose precision on a
 * round trip. The surfaces returned here belong to the caller, who must destroy them.
 */
#include "raster.h"

#include <cstring>

cairo_surface_t* newSurface(int width, int height) {
  return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

Raster fromSurface(cairo_surface_t* surface) {
  // Finishes pending cairo drawing before the memory is read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  Raster out(w, h);
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, since cairo may pad them beyond four bytes per pixel.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      uint8_t* o = out.at(x, y);
      o[3] = static_cast<uint8_t>(a);
      // Without this case the division below would be by zero.
      if (a == 0) {
        o[0] = o[1] = o[2] = 0;
        continue;
      }
      const unsigned c[3] = {(p >> 16) & 255u, (p >> 8) & 255u, p & 255u};
      for (int i = 0; i < 3; ++i) {
        // Adding a / 2 rounds to nearest: component 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. A component larger than its alpha would pass 255, hence the clamp.
        const unsigned v = (c[i] * 255u + a / 2) / a;
        o[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
      }
    }
  }
  return out;
}

cairo_surface_t* toSurface(const Raster& raster) {
  cairo_surface_t* s = newSurface(raster.width, raster.height);
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < raster.height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < raster.width; ++x) {
      const uint8_t* p = raster.at(x, y);
      const unsigned a = p[3];
      auto pm = [a](unsigned c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
    }
  }
  // Tells cairo that the pixels were changed behind its back.
  cairo_surface_mark_dirty(s);
  return s;
}

Raster crop(const Raster& source, int x, int y, int width, int height) {
  Raster out(width, height);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const int sx = x + i, sy = y + j;
      // The window may reach past the source; pixels there stay transparent.
      if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
      std::memcpy(out.at(i, j), source.at(sx, sy), 4);
    }
  }
  return out;
}

// Needs at least one frame, and the first sets the width. Rows are stored without padding, so
// whole frames can be copied end to end.
Raster stack(const std::vector<Raster>& frames) {
  const int w = frames.front().width;
  int h = 0;
  for (const Raster& f : frames) h += f.height;
  Raster out(w, h);
  size_t offset = 0;
  for (const Raster& f : frames) {
    std::memcpy(out.px.data() + offset, f.px.data(), f.px.size());
    offset += f.px.size();
  }
  return out;
}

// Both rasters share coordinates, so the ground must be at least as large as the shape.
Raster flattenOver(const Raster& shape, const Raster& ground, int minAlpha) {
  Raster out(shape.width, shape.height);
  for (int y = 0; y < shape.height; ++y) {
    for (int x = 0; x < shape.width; ++x) {
      const uint8_t* s = shape.at(x, y);
      uint8_t* o = out.at(x, y);
      if (s[3] < minAlpha) continue;
      const uint8_t* g = ground.at(x, y);
      // Shape 200 at alpha 128 over ground 100 gives (25600 + 12700 + 127) / 255 = 150.
      for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>((s[i] * s[3] + g[i] * (255 - s[3]) + 127) / 255);
      o[3] = 255;
    }
  }
  return out;
}

// The base must cover the overlay's size; a difference in alpha alone also counts.
Raster differenceOnly(const Raster& overlay, const Raster& base) {
  Raster out(overlay.width, overlay.height);
  for (int y = 0; y < overlay.height; ++y) {
    for (int x = 0; x < overlay.width; ++x) {
      if (std::memcmp(overlay.at(x, y), base.at(x, y), 4) != 0) std::memcpy(out.at(x, y), overlay.at(x, y), 4);
    }
  }
  return out;
}
