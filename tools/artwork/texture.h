// Brushed-metal grain: fine horizontal streaks as light and dark specks with alpha.
#pragma once
#include <cairo.h>

// A surface of white and black specks whose alpha is at most `strength` (0..1); the same seed
// always gives the same grain, so repeated drawings of the face match pixel for pixel.
cairo_surface_t* brushedGrain(int width, int height, unsigned seed, double strength);
