// The pictures of the manual's sound section, each drawn into a new image surface.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct Picture {
    std::string file;  // in manual/pictures/
    std::function<cairo_surface_t*()> draw;
};

// Every factory program (its spectrum and level curve), the output stage, the two bands'
// Freq ranges, and an overview of all programs' spectra.
const std::vector<Picture>& allPictures();
