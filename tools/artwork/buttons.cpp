/*
 * Paints the frames of the small clickable parts and returns them as rasters in frame order. A
 * drawn frame goes through `render`, which lends a cairo context to a lambda and turns the surface
 * into a raster; two strips start with an empty raster instead, so that what the face has printed
 * there shows. Sizes and text positions here have to agree with the wells and plates printed in
 * face.cpp.
 */
#include "buttons.h"

#include "draw.h"

#include <functional>

namespace {

// Calls `draw` before returning, so the lambdas may capture locals by reference. The surface is
// released last because `fromSurface` still reads it.
Raster render(int width, int height, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* s = newSurface(width, height);
  cairo_t* cr = cairo_create(s);
  draw(cr);
  cairo_destroy(cr);
  Raster r = fromSurface(s);
  cairo_surface_destroy(s);
  return r;
}

// A lit lamp filling the 9 x 9 well at (3, 3), glowing a little past its edge.
void drawLitLamp(cairo_t* cr) {
  // The glow reaches 1.5 beyond the well on each side and goes down first, so the lamp covers its
  // middle.
  roundedRect(cr, 1.5, 1.5, 13.5, 13.5, 2.5);
  cairo_set_source_rgba(cr, 1.0, 0.22, 0.10, 0.34);
  cairo_fill(cr);
  // The outer radius 6.4 is just over the well's half diagonal, 4.5 x 1.414 = 6.36, so the darkest
  // red falls in the corners.
  cairo_pattern_t* p = cairo_pattern_create_radial(7.5, 7.5, 0.3, 7.5, 7.5, 6.4);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.80, 0.62);
  cairo_pattern_add_color_stop_rgb(p, 0.35, 1.0, 0.30, 0.14);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.05, 0.02);
  cairo_rectangle(cr, 3, 3, 9, 9);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 3.5, 3.5, 8, 8);
  cairo_set_source_rgba(cr, 0.35, 0.0, 0.0, 0.5);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

}  // namespace

std::vector<Raster> lampFrames(int width, const std::string& word0, const std::string& word1, int litFrame) {
  std::vector<Raster> frames;
  for (int f = 0; f < 2; ++f) {
    const std::string& word = f == 0 ? word0 : word1;
    const bool lit = f == litFrame;
    frames.push_back(render(width, 15, [&](cairo_t* cr) {
      // An unlit frame leaves the lamp area undrawn, and the well printed on the face stays
      // visible.
      if (lit) drawLitLamp(cr);
      drawText(cr, word, 14.0, 10.8, 7.0, true, Align::Left, lit ? hex(0xf6efe3) : hex(0xb4ab9d));
    }));
  }
  return frames;
}

std::vector<Raster> selectorFrames(int width, const std::string& word1, const std::string& word2) {
  std::vector<Raster> frames;
  frames.emplace_back(width, 13);
  for (const std::string* word : {&word1, &word2}) {
    frames.push_back(render(width, 13, [&](cairo_t* cr) {
      roundedRect(cr, 0.5, 0.5, width - 0.5, 12.5, 2.5);
      verticalGradient(cr, 0, 13, hex(0xfbb457), hex(0xd9711d));
      // The path is kept so that the same outline can be stroked next.
      cairo_fill_preserve(cr);
      setColour(cr, hex(0x7d3d0c));
      cairo_set_line_width(cr, 1.0);
      cairo_stroke(cr);
      cairo_move_to(cr, 2.5, 1.6);
      cairo_line_to(cr, width - 2.5, 1.6);
      cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.6);
      cairo_stroke(cr);
      // Centre, baseline 9.5 and size 8 match `drawModePlate`, so the word does not jump when the
      // plate changes from off to orange.
      drawText(cr, *word, width / 2.0, 9.5, 8, true, Align::Centre, hex(0x2b1607));
    }));
  }
  return frames;
}

std::vector<Raster> markerFrames() {
  std::vector<Raster> frames;
  for (unsigned colour : {0x6b665fu, 0xf8c56au}) {
    frames.push_back(render(6, 6, [&](cairo_t* cr) {
      cairo_move_to(cr, 3, 0.3);
      cairo_line_to(cr, 5.7, 3);
      cairo_line_to(cr, 3, 5.7);
      cairo_line_to(cr, 0.3, 3);
      cairo_close_path(cr);
      setColour(cr, hex(colour));
      cairo_fill(cr);
    }));
  }
  return frames;
}

std::vector<Raster> helpButtonFrames() {
  std::vector<Raster> frames;
  frames.emplace_back(18, 18);
  frames.push_back(render(18, 18, [](cairo_t* cr) {
    cairo_pattern_t* p = cairo_pattern_create_radial(7.0, 6.0, 1.0, 9, 9, 8.6);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.45, 0.33);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.66, 0.08, 0.04);
    // Radius 8.4 hides the ring printed by `drawHelpMark`, which reaches 7.6 + 0.7 = 8.3 from the
    // same centre.
    circle(cr, 9, 9, 8.4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    circle(cr, 9, 9, 7.9);
    cairo_set_source_rgba(cr, 0.3, 0.02, 0.0, 0.6);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    drawText(cr, "?", 9, 13.3, 12, true, Align::Centre, hex(0xffffff));
  }));
  return frames;
}

void drawManualBar(cairo_t* cr, bool pale) {
  roundedRect(cr, 0.5, 0.5, 137.5, 15.5, 3);
  if (pale) {
    // About 70 percent white, so the background tints the pale bar.
    cairo_set_source_rgba(cr, 1, 1, 1, 179 / 255.0);
  } else {
    verticalGradient(cr, 0, 16, hex(0xf7a849), hex(0xd6691a));
  }
  cairo_fill(cr);
  drawText(cr, "Click here for the full manual  \xC2\xBB", 69, 11.2, 8, true, Align::Centre,
           pale ? hex(0x8a3e0c) : hex(0x2b1607));
}

std::vector<Raster> manualLinkFrames() {
  std::vector<Raster> frames;
  // The bar takes the top 16 of the 73 rows; nothing is drawn in the rest.
  for (bool pale : {false, true}) frames.push_back(render(138, 73, [pale](cairo_t* cr) { drawManualBar(cr, pale); }));
  return frames;
}
