/*
 * Draws the frames of the turning controls and the still knob bodies, using one set of drawing
 * functions for both so that a strip and the print beneath it match. Each strip function maps
 * frame k to the value k / (n - 1), turns that into an angle with knobAngle and lets drawFrames
 * render it on a surface of its own. Only the dots and the Gain arc depend on the angle; the
 * shading of the bodies is fixed.
 */
#include "knobs.h"

#include "draw.h"
#include "layout.h"

#include <functional>

using namespace layout;

namespace {

// Each frame gets a new surface, so nothing of one frame shows through in the next. The pixels are
// copied out before the surface is released.
std::vector<Raster> drawFrames(int count, int width, int height, const std::function<void(cairo_t*, int)>& draw) {
  std::vector<Raster> frames;
  for (int k = 0; k < count; ++k) {
    cairo_surface_t* s = newSurface(width, height);
    cairo_t* cr = cairo_create(s);
    draw(cr, k);
    cairo_destroy(cr);
    frames.push_back(fromSurface(s));
    cairo_surface_destroy(s);
  }
  return frames;
}

// The gradient starts up and to the left of the middle, matching the light on the knob bodies, and
// the shadow is shifted half a pixel down.
void drawDot(cairo_t* cr, double x, double y, double r) {
  circle(cr, x, y + 0.5, r + 0.7);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, 0.2, x, y, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.99, 0.96);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.86, 0.82, 0.75);
  circle(cr, x, y, r);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

// Painted from back to front: shadow, skirt, top face, dark rim. The top face is 2.2 smaller in
// radius than the skirt, so r has to be clearly larger than that; the knobs here use 21.3 and
// 12.1.
void drawBlackBody(cairo_t* cr, double cx, double cy, double r) {
  circle(cr, cx, cy + 1.0, r + 0.5);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_fill(cr);
  // Side of the knob: a slightly lit skirt.
  cairo_pattern_t* side = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
  cairo_pattern_add_color_stop_rgb(side, 0, 0.33, 0.32, 0.31);
  cairo_pattern_add_color_stop_rgb(side, 0.5, 0.11, 0.105, 0.10);
  cairo_pattern_add_color_stop_rgb(side, 1, 0.03, 0.03, 0.03);
  circle(cr, cx, cy, r);
  cairo_set_source(cr, side);
  cairo_fill(cr);
  cairo_pattern_destroy(side);
  // Top face with a soft highlight.
  const double face = r - 2.2;
  cairo_pattern_t* top = cairo_pattern_create_radial(cx - face * 0.4, cy - face * 0.5, face * 0.1, cx, cy, face * 1.05);
  cairo_pattern_add_color_stop_rgb(top, 0, 0.27, 0.26, 0.25);
  cairo_pattern_add_color_stop_rgb(top, 0.6, 0.10, 0.095, 0.09);
  cairo_pattern_add_color_stop_rgb(top, 1, 0.05, 0.05, 0.05);
  circle(cr, cx, cy, face);
  cairo_set_source(cr, top);
  cairo_fill(cr);
  cairo_pattern_destroy(top);
  circle(cr, cx, cy, face);
  cairo_set_line_width(cr, 0.8);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_stroke(cr);
}

void drawGainGroove(cairo_t* cr, double cx, double cy) {
  cairo_set_line_width(cr, 4.6);
  circle(cr, cx, cy, 23.5);
  setColour(cr, hex(0x0b0908));
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.0);
  // Cairo's angles run clockwise with y downwards, so this faint light lies on the inner edge at
  // the bottom.
  cairo_arc(cr, cx, cy, 21.4, 0.15 * M_PI, 0.85 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
  cairo_stroke(cr);
}

std::vector<Raster> gainFrames() {
  const int n = 198;
  return drawFrames(n, 56, 56, [=](cairo_t* cr, int k) {
    const double v = double(k) / (n - 1);
    const double from = -90.0;  // the top centre, in cairo's clockwise degrees
    // knobAngle counts counter-clockwise and cairo clockwise, hence the sign: the minimum ends at
    // -225 and the maximum at 45, each 135 degrees from the top.
    double to = -knobAngle(v);
    if (k == (n - 1) / 2) return;  // the centre frame, where the value 0.5 lies, shows no arc
    // The frames next to the centre still show a short arc rather than a speck.
    if (std::fabs(to - from) < 3.0) to = from + (to > from ? 3.0 : -3.0);
    // cairo_arc always runs towards larger angles, adding full turns to the end if needed.
    // Unsorted, frame 0 would go from -90 round to 135 and cover 225 degrees instead of 135.
    const double a0 = std::fmin(from, to) * M_PI / 180.0, a1 = std::fmax(from, to) * M_PI / 180.0;
    const double cx = kGainCx, cy = kGainCy;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, 4.2);
    cairo_arc(cr, cx, cy, 23.5, a0, a1);
    setColour(cr, hex(0x8a140c));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2.6);
    cairo_arc(cr, cx, cy, 23.5, a0, a1);
    setColour(cr, hex(0xe3301d));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.9);
    cairo_arc(cr, cx, cy, 23.2, a0, a1);
    setColour(cr, hex(0xff8a66, 0.8));
    cairo_stroke(cr);
  });
}

// The body is drawn over the skirt and leaves a ring from about 21.3 to 26.6 for the dots. They
// are 11.25 degrees apart and follow the angle even when the pointer dot is left out.
void drawDryKnob(cairo_t* cr, double cx, double cy, double angle, bool withDot) {
  // Skirt with a ring of dots that turns with the knob.
  circle(cr, cx, cy, 26.6);
  cairo_pattern_t* skirt = cairo_pattern_create_linear(cx - 20, cy - 24, cx + 20, cy + 24);
  cairo_pattern_add_color_stop_rgb(skirt, 0, 0.30, 0.29, 0.28);
  cairo_pattern_add_color_stop_rgb(skirt, 0.55, 0.10, 0.095, 0.09);
  cairo_pattern_add_color_stop_rgb(skirt, 1, 0.04, 0.04, 0.04);
  cairo_set_source(cr, skirt);
  cairo_fill(cr);
  cairo_pattern_destroy(skirt);
  for (int i = 0; i < 32; ++i) {
    double x, y;
    polar(cx, cy, 24.2, angle + i * 360.0 / 32, x, y);
    circle(cr, x, y, 0.95);
  }
  setColour(cr, hex(0xa39d93));
  cairo_fill(cr);
  drawBlackBody(cr, cx, cy, 21.3);
  if (!withDot) return;
  double px, py;
  polar(cx, cy, 15.0, angle, px, py);
  drawDot(cr, px, py, 2.5);
}

// The red disc is larger than the body by 2.2, which leaves a red ring around it. Without the dot
// the angle has no effect.
void drawSmallKnob(cairo_t* cr, double cx, double cy, double angle, bool withDot) {
  circle(cr, cx, cy, 14.3);
  cairo_pattern_t* ring = cairo_pattern_create_linear(0, cy - 14, 0, cy + 14);
  cairo_pattern_add_color_stop_rgb(ring, 0, 0.93, 0.30, 0.20);
  cairo_pattern_add_color_stop_rgb(ring, 1, 0.50, 0.07, 0.04);
  cairo_set_source(cr, ring);
  cairo_fill(cr);
  cairo_pattern_destroy(ring);
  circle(cr, cx, cy, 13.8);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  drawBlackBody(cr, cx, cy, 12.1);
  if (!withDot) return;
  double px, py;
  polar(cx, cy, 7.6, angle, px, py);
  drawDot(cr, px, py, 1.75);
}

// With an even count no frame falls on the value 0.5; frames 98 and 99 lie just to either side of
// the top.
std::vector<Raster> dryFrames() {
  const int n = 198;
  return drawFrames(n, 60, 60,
                    [=](cairo_t* cr, int k) { drawDryKnob(cr, kDryCx, kDryCy, knobAngle(double(k) / (n - 1)), true); });
}

// The odd count puts 0.5 exactly on frame 64, with the dot straight up.
std::vector<Raster> smallFrames() {
  const int n = 129;
  return drawFrames(n, 33, 40, [=](cairo_t* cr, int k) {
    drawSmallKnob(cr, kSmallKnobCx, kSmallKnobCy, knobAngle(double(k) / (n - 1)), true);
  });
}

// The middle frame is 99, straight up. There is no body here, so the strip can lie over different
// knobs.
std::vector<Raster> pointerFrames() {
  const int n = 199;
  return drawFrames(n, 48, 48, [=](cairo_t* cr, int k) {
    double x, y;
    polar(kPointerCx, kPointerCy, 12.0, knobAngle(double(k) / (n - 1)), x, y);
    drawDot(cr, x, y, 2.2);
  });
}
