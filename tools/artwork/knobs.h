// Knob strips and the knob bodies printed on the face beneath the strips that draw only a mark.
#pragma once
#include "raster.h"

#include <cairo.h>

#include <vector>

// A black knob cap lit from the top left (static light, so it does not turn with the value).
void drawBlackBody(cairo_t* cr, double cx, double cy, double r);
// The dark track the Gain arc runs in.
void drawGainGroove(cairo_t* cr, double cx, double cy);
// The turning knobs at a knob angle (degrees); the face prints them without their pointer dot.
void drawDryKnob(cairo_t* cr, double cx, double cy, double angle, bool withDot);
void drawSmallKnob(cairo_t* cr, double cx, double cy, double angle, bool withDot);

// Frames as drawn, with soft alpha; flattening onto the face is left to the caller.
std::vector<Raster> gainFrames();     // 198 x 56x56: the red arc from the top centre
std::vector<Raster> dryFrames();      // 198 x 60x60: large black knob with dotted ring
std::vector<Raster> smallFrames();    // 129 x 33x40: small black knob with red ring
std::vector<Raster> pointerFrames();  // 199 x 48x48: the light pointer dot only
