// Puts the finished images together the way the editor shows them, to check the alignment
// of the face with its controls and to picture the face in the help image.
#pragma once
#include "raster.h"

#include <array>
#include <string>
#include <vector>

using ParameterValues = std::array<float, 25>;

ParameterValues defaultValues();
// `images` holds the images as the editor decodes them (index 0 is id 1).
Raster composeFace(const std::vector<Raster>& images, const ParameterValues& p, bool showHelp);
// Face previews in several states, enlarged views and a sheet of strip frames, into `dir`.
void writePreviews(const std::string& dir, const std::vector<Raster>& images);
