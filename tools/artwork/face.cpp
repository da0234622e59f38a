/*
 * Prints the fixed background on which the moving knobs, lamps and selector plates are later
 * shown. `drawFace` works from back to front: chassis first, then the two bands and the master
 * panel, each laying its plate before the bars, wells, sockets and captions on it. Later paint
 * covers earlier paint, so the order of calls is part of the result. A `PanelLook` colours a plate
 * and its print, while positions come from the layout rectangles, with the second band drawn as
 * the first one shifted down. `drawStereoParts` paints over a finished face.
 */
#include "face.h"

#include "draw.h"
#include "knobs.h"
#include "layout.h"
#include "texture.h"

#include <string>

using namespace layout;

namespace {

// Colours of the dark fittings. They do not come from the `PanelLook`, so they stay the same in
// whatever scheme the plates are drawn.
const Colour kKeyBarTop = hex(0x2a2623), kKeyBarBottom = hex(0x1b1917);
const Colour kWell = hex(0x0b0a09);
const Colour kSlot = hex(0x14120f);
const Colour kOffPlateTop = hex(0x4a453e), kOffPlateBottom = hex(0x37332d);
const Colour kOffText = hex(0xdcd3c4);

// Holds edges rather than a size: x1 and y1 are the right and bottom coordinates.
struct PanelBox {
  double x0, y0, x1, y1;
};

// Band2 is Band1 moved down by 88 (9 to 97, 96 to 184). The fittings are moved separately by
// `kBand2Offset`, so a change to either has to be matched in the other. A value outside the enum
// gives an empty box.
PanelBox box(Panel panel) {
  switch (panel) {
    case Panel::Band1: return {49, 9, 271, 96};
    case Panel::Band2: return {49, 97, 271, 184};
    case Panel::Master: return {273, 9, 360, 185};
  }
  return {0, 0, 0, 0};
}

// Fills the current path and uses it up. The grain is anchored at the face's origin, not at the
// path, so its surface must be as large as the face even when just one panel is filled.
void fillGrain(cairo_t* cr, cairo_surface_t* grain) {
  cairo_set_source_surface(cr, grain, 0, 0);
  cairo_fill(cr);
}

// ---- chassis -------------------------------------------------------------------------------

void drawScrew(cairo_t* cr, double cx, double cy, double r = 3.8) {
  // A pale disc set 0.6 lower and 0.4 larger shows as a rim below the head: its bottom edge lies
  // 1.0 beyond the head's, its top edge 0.2 inside.
  circle(cr, cx, cy + 0.6, r + 0.4);
  setColour(cr, hex(0x5a554e, 0.5));
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, 0.5, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.76, 0.72);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.36, 0.34, 0.32);
  circle(cr, cx, cy, r);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The small plate screws, radius 2.4, get the thinner slot.
  cairo_set_line_width(cr, r > 3 ? 1.1 : 0.9);
  setColour(cr, hex(0x1d1b19));
  cairo_move_to(cr, cx - r * 0.7, cy + r * 0.32);
  cairo_line_to(cr, cx + r * 0.7, cy - r * 0.32);
  cairo_stroke(cr);
}

// Slots repeat every 9 units: 13 of them from 48 start at 48 to 156. The pale shape, 1 lower, goes
// first, so the dark slot leaves a lit lip under it.
void drawVents(cairo_t* cr, double x0, double x1, double y0, int count) {
  for (int i = 0; i < count; ++i) {
    const double y = y0 + i * 9;
    roundedRect(cr, x0, y + 1, x1, y + 4.5, 1.7);
    setColour(cr, hex(0x5c5750, 0.45));
    cairo_fill(cr);
    roundedRect(cr, x0, y, x1, y + 3.5, 1.7);
    setColour(cr, hex(0x0d0c0b));
    cairo_fill(cr);
  }
}

void drawHelpMark(cairo_t* cr) {
  // The same centre as in the 18 x 18 frames of the help button, so the red button lands on this
  // mark and its empty frame reveals it.
  const double cx = kHelpButton.left + 9.0, cy = kHelpButton.top + 9.0;
  circle(cr, cx, cy + 0.8, 7.6);
  setColour(cr, hex(0x6b655d, 0.55));
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  circle(cr, cx, cy, 7.6);
  setColour(cr, hex(0xa39b8f));
  cairo_stroke(cr);
  drawText(cr, "?", cx, cy + 4.3, 12, true, Align::Centre, hex(0xb9b0a2));
}

void drawLogo(cairo_t* cr) {
  // The middle of the panel area, x = 204.5, shared by the logo, the tag line and the red rules.
  const double cx = (49 + 360) / 2.0;
  // Raised cream lettering with a dark cut beneath it.
  drawText(cr, "Quorvane", cx + 0.8, 235.0 + 1.4, 38, true, Align::Centre, hex(0x0c0b0a, 0.85));
  // The extents and the text path both use the context's current font, so it must be set before
  // them. The letters are made a path here because they are filled with a gradient.
  setFont(cr, 38, true);
  cairo_text_extents_t e;
  cairo_text_extents(cr, "Quorvane", &e);
  cairo_move_to(cr, cx - e.x_advance / 2.0, 235.0);
  cairo_text_path(cr, "Quorvane");
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 207, 0, 236);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.97, 0.93, 0.85);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.80, 0.72, 0.60);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);

  const std::string tag = "GAIN STAGE  \xC2\xB7  TRANSFORMER  \xC2\xB7  SATURATION";
  // Measured with the size and weight the tag is drawn in, so the red rules can stop 8 short of it
  // on both sides whatever the text is.
  const double w = textWidth(cr, tag, 7.2, true);
  drawText(cr, tag, cx, 252.0, 7.2, true, Align::Centre, hex(0x9d968b));
  cairo_set_line_width(cr, 1.0);
  setColour(cr, hex(0xc2281c));
  cairo_move_to(cr, 60, 249.5);
  cairo_line_to(cr, cx - w / 2 - 8, 249.5);
  cairo_move_to(cr, cx + w / 2 + 8, 249.5);
  cairo_line_to(cr, 349, 249.5);
  cairo_stroke(cr);
  drawText(cr, "Brisemont Productions", 386, 266.0, 7, false, Align::Right, hex(0x7c766d));
}

void drawChassis(cairo_t* cr) {
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  verticalGradient(cr, 0, kHeight, hex(0x3a3632), hex(0x221f1c));
  cairo_fill(cr);
  // The grain is laid over the gradient, whose path the fill above has used up; hence the second
  // rectangle.
  cairo_surface_t* grain = brushedGrain(kWidth, kHeight, 7, 0.10);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  fillGrain(cr, grain);
  cairo_surface_destroy(grain);
  // Bevelled outer edge of the front plate.
  cairo_set_line_width(cr, 1.0);
  setColour(cr, hex(0x6e6860, 0.8));
  // The half-unit inset puts a line of width 1 exactly on one row or column of pixels instead of
  // blurring it over two.
  cairo_move_to(cr, 0.5, kHeight - 0.5);
  cairo_line_to(cr, 0.5, 0.5);
  cairo_line_to(cr, kWidth - 0.5, 0.5);
  cairo_stroke(cr);
  setColour(cr, hex(0x0a0908));
  cairo_move_to(cr, kWidth - 0.5, 0.5);
  cairo_line_to(cr, kWidth - 0.5, kHeight - 0.5);
  cairo_line_to(cr, 0.5, kHeight - 0.5);
  cairo_stroke(cr);

  // A shallow recess that holds the three panels.
  roundedRect(cr, 46, 6, 363, 188, 6);
  // The panels span 49 to 360 and 9 to 185, so 3 units of this recess show around them.
  setColour(cr, hex(0x121110, 0.75));
  cairo_fill(cr);
  roundedRect(cr, 46.5, 6.5, 362.5, 188.5, 6);
  setColour(cr, hex(0x6a645b, 0.35));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  drawScrew(cr, 9, 9);
  drawScrew(cr, kWidth - 10, 9);
  drawScrew(cr, 9, kHeight - 10);
  drawScrew(cr, kWidth - 10, kHeight - 10);
  drawVents(cr, 12, 36, 48, 13);
  drawVents(cr, 372, 398, 30, 17);
  drawHelpMark(cr);
  drawLogo(cr);
}

// ---- panel plates --------------------------------------------------------------------------

void drawPlate(cairo_t* cr, Panel panel, const PanelLook& look, unsigned seed) {
  const PanelBox b = box(panel);
  // Filling and clipping consume the path, so the outline is built anew for the gradient, the
  // grain and the clip.
  panelPath(cr, panel);
  verticalGradient(cr, b.y0, b.y1, look.top, look.bottom);
  cairo_fill(cr);
  cairo_surface_t* grain = brushedGrain(kWidth, kHeight, seed, 0.07);
  panelPath(cr, panel);
  fillGrain(cr, grain);
  cairo_surface_destroy(grain);
  // Light top-left edge and dark bottom-right edge make the plate stand off the chassis.
  cairo_save(cr);
  // The edge lines have square corners; the clip trims them to the plate's rounded outline. It has
  // to be undone by the restore, or later drawing would stay confined to this plate.
  panelPath(cr, panel);
  cairo_clip(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  // Both edge lines stop 3 short of the two corners where light would meet dark.
  cairo_move_to(cr, b.x0 + 0.5, b.y1 - 3);
  cairo_line_to(cr, b.x0 + 0.5, b.y0 + 0.5);
  cairo_line_to(cr, b.x1 - 3, b.y0 + 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0.18, 0.12, 0.06, 0.45);
  cairo_move_to(cr, b.x1 - 0.5, b.y0 + 3);
  cairo_line_to(cr, b.x1 - 0.5, b.y1 - 0.5);
  cairo_line_to(cr, b.x0 + 3, b.y1 - 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void caption(cairo_t* cr, const PanelLook& look, const std::string& s, double x, double y,
             Align align = Align::Centre) {
  drawEngraved(cr, s, x, y, 8, true, align, look.ink, look.glint);
}

void title(cairo_t* cr, const PanelLook& look, const std::string& s, double x, double y) {
  drawEngraved(cr, s, x, y, 10, true, Align::Left, look.ink, look.glint);
  // A short red rule after the title, like a maker's stripe.
  const double w = textWidth(cr, s, 10, true);
  // The width is measured in the title's own size and weight, so the 14 x 2 rule starts 4 past the
  // last letter.
  cairo_rectangle(cr, x + w + 4, y - 4, 14, 2);
  setColour(cr, hex(0xb8261b));
  cairo_fill(cr);
}

// Dark bar at the plate's left edge that holds the lamp buttons; `notch` (if its radius is
// above 0) is a round cut-out that leaves room for a knob socket next to the bar.
struct Notch {
  // Centre in face coordinates, not relative to the bar.
  double cx, cy, r;
};

void drawKeyBar(cairo_t* cr, double x0, double y0, double x1, double y1, Notch notch = {0, 0, 0}) {
  cairo_save(cr);
  if (notch.r > 0) {
    // Under the even-odd rule a point inside both the face rectangle and the circle counts twice
    // and is left out, so the clip admits everything but the notch. The rule must be set before
    // the clip and put back for the bar's own fill.
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    circle(cr, notch.cx, notch.cy, notch.r);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  }
  cairo_new_path(cr);
  // The left corners are square, to sit flush with the plate's edge; the right ones are rounded by
  // 3.
  cairo_move_to(cr, x0, y0);
  cairo_arc(cr, x1 - 3, y0 + 3, 3, -M_PI / 2, 0);
  cairo_arc(cr, x1 - 3, y1 - 3, 3, 0, M_PI / 2);
  cairo_line_to(cr, x0, y1);
  cairo_close_path(cr);
  verticalGradient(cr, y0, y1, kKeyBarTop, kKeyBarBottom);
  cairo_fill(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  // Still under the clip, so this shadow line breaks off at the notch as the bar does.
  cairo_move_to(cr, x0, y0 + 0.5);
  cairo_line_to(cr, x1 - 3, y0 + 0.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The square lamp well of an on/off button; the button's own frames draw the lamp into it.
void drawWell(cairo_t* cr, const Rect& button) {
  // The offset of 3 and the 9 x 9 size repeat those in `drawLitLamp`; change them together, or the
  // lit lamp will miss its well.
  const double x = button.left + 3, y = button.top + 3;
  cairo_rectangle(cr, x - 1, y - 1, 11, 11);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
  cairo_fill(cr);
  cairo_rectangle(cr, x, y, 9, 9);
  setColour(cr, kWell);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 0.5, y + 0.5, 8, 8);
  cairo_set_source_rgba(cr, 0.35, 0.12, 0.10, 0.55);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// The slot of a mode selector with the plate it shows while the mode is off.
void drawModePlate(cairo_t* cr, const Rect& r, const std::string& word) {
  // The slot extends 1 beyond the selector on each side, so a dark border remains around the
  // plate, also when an orange frame covers it.
  cairo_rectangle(cr, r.left - 1, r.top - 1, r.width() + 2, r.height() + 2);
  setColour(cr, kSlot);
  cairo_fill(cr);
  roundedRect(cr, r.left + 0.5, r.top + 0.5, r.right - 0.5, r.bottom - 0.5, 2.5);
  verticalGradient(cr, r.top, r.bottom, kOffPlateTop, kOffPlateBottom);
  cairo_fill(cr);
  drawText(cr, word, (r.left + r.right) / 2.0, r.top + 9.5, 8, true, Align::Centre, kOffText);
}

void drawDisplayWell(cairo_t* cr, const Rect& r) {
  // Three nested rectangles make a sunken frame: the second starts at the same corner but is 1
  // smaller, leaving a lighter line at the right and bottom, and the black centre then leaves a
  // dark line at the top and left.
  cairo_rectangle(cr, r.left - 1, r.top - 1, r.width() + 2, r.height() + 2);
  setColour(cr, hex(0x3a3530));
  cairo_fill(cr);
  cairo_rectangle(cr, r.left - 1, r.top - 1, r.width() + 1, r.height() + 1);
  setColour(cr, hex(0x0e0d0c));
  cairo_fill(cr);
  cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
}

// Scale dots printed around a knob in the plate's ink.
void drawScale(cairo_t* cr, const PanelLook& look, double cx, double cy, double r, int dots, double size) {
  // Dots run from one end of the knob's travel to the other: 5 dots stand at 0, 0.25, 0.5, 0.75
  // and 1. The division needs `dots` to be at least 2.
  for (int i = 0; i < dots; ++i) {
    double x, y;
    polar(cx, cy, r, knobAngle(double(i) / (dots - 1)), x, y);
    circle(cr, x, y, size);
  }
  // The circles gathered as separate sub-paths are filled in one go.
  setColour(cr, look.ink);
  cairo_fill(cr);
}

// A round recess in the plate that a knob sits in.
void drawSocket(cairo_t* cr, double cx, double cy, double r) {
  // The pale disc reaches r + 1.3 below the centre but r - 0.1 above it, so light catches the
  // lower rim alone. With the gradient, dark at the top, this reads as a hollow.
  circle(cr, cx, cy + 0.7, r + 0.6);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.045, 0.04);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.17, 0.155, 0.14);
  circle(cr, cx, cy, r);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// What a hidden emphasis knob leaves: a dim, flat cap in its socket.
void drawDormantCap(cairo_t* cr, double cx, double cy) {
  circle(cr, cx, cy, 11.5);
  verticalGradient(cr, cy - 11.5, cy + 11.5, hex(0x2c2926), hex(0x1f1d1b));
  cairo_fill(cr);
  circle(cr, cx, cy, 11.0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

// A small knob's seat; a knob that can be hidden leaves a dormant cap, the others their body.
void drawSmallKnobSeat(cairo_t* cr, const PanelLook& look, const Rect& knob, bool canHide) {
  // The seat is placed from the knob's own rectangle, so it follows when the layout moves the
  // knob.
  const double cx = knob.left + kSmallKnobCx, cy = knob.top + kSmallKnobCy;
  // The dots begin at 17.8 - 0.9 = 16.9, clear of the socket's rim, which ends about 15.9 below
  // the centre.
  drawScale(cr, look, cx, cy, 17.8, 5, 0.9);
  // Close around the ring, so the Solo word beside the Emp knob keeps clear of it.
  drawSocket(cr, cx, cy, 14.6);
  if (canHide) {
    drawDormantCap(cr, cx, cy);
  } else {
    drawSmallKnob(cr, cx, cy, 90, false);
  }
}

// Coordinates are written for the first band and `dy` shifts them for the second. A new fitting
// must add `dy` too, or both bands will print it in the same place.
void drawBand(cairo_t* cr, Panel panel, const PanelLook& look) {
  const int dy = panel == Panel::Band1 ? 0 : kBand2Offset;
  const bool first = panel == Panel::Band1;
  drawPlate(cr, panel, look, first ? 11 : 13);
  title(cr, look, first ? "LowBand" : "MidBand", 55, 21 + dy);

  const Rect emp = kKnobEmp1.moved(0, dy);
  // The first band's bar is 16 longer because it also holds the Flip lamp. The notch radius of
  // 16.4 keeps the bar off the Emp knob's socket.
  drawKeyBar(cr, 49, 24 + dy, 86, (first ? 73 : 57) + dy, {emp.left + kSmallKnobCx, emp.top + kSmallKnobCy, 16.4});
  drawWell(cr, kButtonBypass1.moved(0, dy));
  drawWell(cr, kButtonSolo1.moved(0, dy));
  if (first) drawWell(cr, kButtonFlip);

  caption(cr, look, "Emp", emp.left + kSmallKnobCx, 36.5 + dy);
  drawSmallKnobSeat(cr, look, emp, true);
  drawModePlate(cr, kSelectEmpmode1.moved(0, dy), "Off");

  // Gain: the strip above draws only the red arc and the pointer overlay only the dot,
  // so the socket, the arc's groove and the black body are printed here.
  const Rect gain = kKnobGain1.moved(0, dy);
  // Socket, groove and body share this centre and go from the outside in; the socket's fill would
  // cover the other two if it came later.
  const double gx = gain.left + kGainCx, gy = gain.top + kGainCy;
  drawSocket(cr, gx, gy, 27.5);
  drawGainGroove(cr, gx, gy);
  drawBlackBody(cr, gx, gy, 17.5);
  // A tick 1.5 wide, centred on the knob, from 32.5 to 29 above its centre and so just outside the
  // socket of 27.5.
  cairo_rectangle(cr, gx - 0.75, gy - 32.5, 1.5, 3.5);
  setColour(cr, look.ink);
  cairo_fill(cr);
  drawText(cr, "\xE2\x88\x92", gx - 22.5, gy + 26.5, 8, true, Align::Centre, look.ink);
  drawText(cr, "+", gx + 22.5, gy + 26.5, 8, true, Align::Centre, look.ink);
  caption(cr, look, "Gain", gx, 81.5 + dy);
  drawDisplayWell(cr, kDisplayGain1.moved(0, dy));

  // Frequency: the knob is only the pointer dot, turning over this printed body.
  const Rect freq = kKnobFreq1.moved(0, dy);
  const double fx = freq.left + kPointerCx, fy = freq.top + kPointerCy;
  drawScale(cr, look, fx, fy, 22.8, 11, 0.95);
  drawSocket(cr, fx, fy, 19.8);
  drawBlackBody(cr, fx, fy, 17.5);
  // Centred on the display, not on the knob. The bands differ in height alone, so the x values
  // need no shift.
  caption(cr, look, "Frequency", (kDisplayFreq1.left + kDisplayFreq1.right) / 2.0, 81.5 + dy);
  drawDisplayWell(cr, kDisplayFreq1.moved(0, dy));

  const Rect dyn = kKnobDyn1.moved(0, dy);
  caption(cr, look, "Dyn", dyn.left + kSmallKnobCx, 36.5 + dy);
  drawSmallKnobSeat(cr, look, dyn, false);
  // Each screw sits 5 in from the plate's edges. The top left corner has none, since the title
  // starts there.
  drawScrew(cr, 266, 14 + dy, 2.4);
  drawScrew(cr, 266, 91 + dy, 2.4);
  drawScrew(cr, 54, 91 + dy, 2.4);
}

void drawMaster(cairo_t* cr, const PanelLook& look) {
  drawPlate(cr, Panel::Master, look, 17);
  title(cr, look, "MasterBus", 278, 21);
  drawKeyBar(cr, 273, 24, 308, 41);
  drawWell(cr, kButtonBypass);
  caption(cr, look, "Dry", 342, 34);
  drawScrew(cr, 355, 14, 2.4);

  // Here `dy` is the knob's centre, not a shift as in `drawBand`.
  const double dx = kKnobDry.left + kDryCx, dy = kKnobDry.top + kDryCy;
  for (int i = 0; i < 11; ++i) {
    double x0, y0, x1, y1;
    // Eleven ticks cover the travel in tenths; numbers 0, 5 and 10 reach 33.0, the others 31.8.
    // They start at 29.8, outside the socket of 28.3.
    const double a = knobAngle(i / 10.0);
    polar(dx, dy, 29.8, a, x0, y0);
    polar(dx, dy, (i % 5 == 0) ? 33.0 : 31.8, a, x1, y1);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
  }
  setColour(cr, look.ink);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  drawSocket(cr, dx, dy, 28.3);
  drawDryKnob(cr, dx, dy, 90, false);
  // `drawStereoParts` later replaces this plate with another word.
  drawModePlate(cr, kSelectMonomode, "Center");
  // Shares the plate's text baseline, top + 9.5, and ends 1.5 short of the slot's border.
  drawEngraved(cr, "Input", kSelectMonomode.left - 2.5, kSelectMonomode.top + 9.5, 6.5, true, Align::Right, look.ink,
               look.glint);

  caption(cr, look, "Emp", 287, 127);
  drawSmallKnobSeat(cr, look, kKnobEmp, true);

  // The menu bay below the tinted part of the plate: a dark inset holding the two menus.
  cairo_save(cr);
  // The clip gives the bay the plate's rounded lower corners and cuts off what its 40 units would
  // put below the plate, which ends at 185.
  panelPath(cr, Panel::Master);
  cairo_clip(cr);
  cairo_rectangle(cr, 273, kTintMaster.bottom, 87, 40);
  verticalGradient(cr, kTintMaster.bottom, 185, hex(0x24211e), hex(0x1a1816));
  cairo_fill(cr);
  cairo_rectangle(cr, 273, kTintMaster.bottom, 87, 1);
  setColour(cr, hex(0x0a0908));
  cairo_fill(cr);
  cairo_restore(cr);
  drawModePlate(cr, kSelectEmpmode, "Off");
  for (const Rect& menu : {kMenuPrograms, kMenuOptions}) {
    // The well is 2 wider than the menu on both sides and 1 deeper; `drawDisplayWell` then adds
    // its own border of 1.
    drawDisplayWell(cr, {menu.left - 2, menu.top, menu.right + 2, menu.bottom + 1});
  }
}

}  // namespace

// Each look pairs a plate gradient, lighter to darker, with a dark ink and a translucent glint for
// the engraved lettering. Ink and plate have to keep their contrast, since captions, ticks and
// scale dots use the ink too.
PanelLook creamLook() { return {hex(0xeee5d2), hex(0xd6c8ad), hex(0x3b3027), hex(0xfffaf0, 0.75)}; }
PanelLook warmLook() { return {hex(0xf4c9a6), hex(0xe3a47e), hex(0x4a2518), hex(0xffeadb, 0.7)}; }
PanelLook coolLook() { return {hex(0xdfe3de), hex(0xc0c9c6), hex(0x2c3234), hex(0xf8fcfa, 0.75)}; }
PanelLook shadeLook() { return {hex(0x9d8a6e), hex(0x7f6c53), hex(0x2a2017), hex(0xc9b79a, 0.5)}; }

FaceScheme normalScheme() { return {creamLook(), creamLook(), creamLook()}; }

// Adds the outline without painting it. Plate, grain, edge lines and menu bay take their shape
// from here, so they stay aligned if the corner radius changes.
void panelPath(cairo_t* cr, Panel panel) {
  const PanelBox b = box(panel);
  roundedRect(cr, b.x0, b.y0, b.x1, b.y1, 4);
}

// The chassis must come first because it fills the whole face.
void drawFace(cairo_t* cr, const FaceScheme& scheme) {
  drawChassis(cr);
  drawBand(cr, Panel::Band1, scheme.band1);
  drawBand(cr, Panel::Band2, scheme.band2);
  drawMaster(cr, scheme.master);
}

// Call it after `drawFace`: the input plate printed there is replaced and the badge lies over the
// chassis, so the reverse order would lose both.
void drawStereoParts(cairo_t* cr) {
  // The slot is repainted in an opaque colour before the new plate, so nothing of the earlier word
  // shows through.
  drawModePlate(cr, kSelectMonomode, variantInfo(Variant::stereo).firstInputState);
  // A small red badge on the baseline of the logo, in the red of the rules beneath it,
  // with raised cream lettering.
  const Rect& r = kStereoMark;
  // The shadow has the badge's size but lies 1 lower; the insets keep both within the rectangle.
  roundedRect(cr, r.left + 0.5, r.top + 1.5, r.right - 0.5, r.bottom - 0.5, 2.5);
  setColour(cr, hex(0x0c0b0a, 0.7));
  cairo_fill(cr);
  roundedRect(cr, r.left + 0.5, r.top + 0.5, r.right - 0.5, r.bottom - 1.5, 2.5);
  verticalGradient(cr, r.top, r.bottom - 1, hex(0xd8392a), hex(0x9c1f15));
  cairo_fill(cr);
  const double cx = (r.left + r.right) / 2.0;
  // The dark copy goes first, 0.4 to the right and 0.5 lower, and the cream word covers most of
  // it.
  drawText(cr, "STEREO", cx + 0.4, r.top + 8.6, 6.6, true, Align::Centre, hex(0x3a0905, 0.8));
  drawText(cr, "STEREO", cx, r.top + 8.1, 6.6, true, Align::Centre, hex(0xf8eedd));
}
