// Small cairo helpers shared by the drawings.
#pragma once
#include "tools/text/text.h"

#include <cairo.h>

#include <cmath>

inline void setColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Splits 0xRRGGBB into fractions: 0xf6efe3 gives red 246 / 255, about 0.965. Bits above the lowest
// 24 are ignored; opacity comes from `alpha`.
inline Colour hex(unsigned rgb, double alpha = 1.0) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// Adds a closed outline to the path, leaving fill or stroke to the caller. The new sub-path stops
// cairo from drawing a line from the previous point to the first arc; cairo joins the four arcs
// with the straight sides.
inline void roundedRect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
  cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

inline void circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// A point on a circle at a knob angle in degrees (counter-clockwise, y pointing up on screen).
inline void polar(double cx, double cy, double r, double degrees, double& x, double& y) {
  // At 90 degrees the point is (cx, cy - r), straight above the centre.
  const double a = degrees * M_PI / 180.0;
  x = cx + r * std::cos(a);
  y = cy - r * std::sin(a);
}

inline void verticalGradient(cairo_t* cr, double y0, double y1, const Colour& top, const Colour& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this one can be dropped at once.
  cairo_pattern_destroy(p);
}
