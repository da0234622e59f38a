// Reduction of an image to a fixed palette with one transparent entry.
#pragma once
#include "raster.h"

#include <array>

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::array<uint8_t, 3>> palette;  // exactly the requested number of entries
  int transparentIndex = -1;                    // -1: every entry opaque
  std::vector<uint8_t> indices;
};

// Quantises to exactly `entries` palette entries. With transparentIndex >= 0 that entry is
// the one fully transparent colour: every pixel of alpha 0 maps to it and no other pixel does
// (the raster must have alpha 0 or 255 only). Without it the image must be opaque.
IndexedImage quantize(const Raster& raster, int entries, int transparentIndex, float dithering);
// The pixels the editor will see from an indexed image.
Raster expand(const IndexedImage& image);
