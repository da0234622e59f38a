// Straight (not premultiplied) 8-bit RGBA pixels, the form every image is written from.
#pragma once
#include <cairo.h>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> px;  // r, g, b, a per pixel, rows top to bottom

  Raster() = default;
  Raster(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* at(int x, int y) { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A cairo ARGB32 surface of the given size, cleared to transparent.
cairo_surface_t* newSurface(int width, int height);
Raster fromSurface(cairo_surface_t* surface);
// A premultiplied surface holding a copy of the raster (for drawing it with cairo).
cairo_surface_t* toSurface(const Raster& raster);

Raster crop(const Raster& source, int x, int y, int width, int height);
// Stacks equally wide frames vertically: frame k takes rows k*h to (k+1)*h-1.
Raster stack(const std::vector<Raster>& frames);
// Flattens a drawn control over the ground it will lie on in the editor: pixels the shape
// covers well enough become opaque (the shape blended over the ground), the rest transparent.
// Palette images have only on/off transparency, so their soft edges are blended here.
Raster flattenOver(const Raster& shape, const Raster& ground, int minAlpha = 80);
// Transparent wherever the two rasters are equal, the overlay's own pixel elsewhere.
Raster differenceOnly(const Raster& overlay, const Raster& base);
