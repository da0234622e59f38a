// Writing the two PNG forms the editor reads: 8-bit palette with a tRNS table, and 8-bit RGBA.
#pragma once
#include "quantize.h"

#include <string>

void writePalettePng(const std::string& path, const IndexedImage& image);
void writeRgbaPng(const std::string& path, const Raster& raster);
