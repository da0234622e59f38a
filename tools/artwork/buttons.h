// Lamps, mode plates, the menu marker, the help button and the manual link.
#pragma once
#include "raster.h"

#include <cairo.h>

#include <string>
#include <vector>

// Two frames of a lamp button `width` wide and 15 high; the lamp is lit in frame `litFrame`.
std::vector<Raster> lampFrames(int width, const std::string& word0, const std::string& word1, int litFrame);
// Three frames 13 high: nothing (the face shows the off plate), then the two words on orange plates.
std::vector<Raster> selectorFrames(int width, const std::string& word1, const std::string& word2);
std::vector<Raster> markerFrames();      // 2 x 6x6: dim and bright diamond
std::vector<Raster> helpButtonFrames();  // 2 x 18x18: nothing, then the red question mark
std::vector<Raster> manualLinkFrames();  // 2 x 138x73: the orange bar, then the pale bar

// The bar inviting a click for the manual, 138 x 16, drawn with its top left at the origin.
void drawManualBar(cairo_t* cr, bool pale);
