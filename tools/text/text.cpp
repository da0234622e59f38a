/*
 * Loads two font faces once and draws aligned text with them through cairo. loadFonts() fills the
 * two shared faces that setFont() selects from, so it has to run first. Measuring and drawing both
 * go through setFont(), so widths match what is drawn.
 */
#include "tools/text/text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

namespace {

cairo_font_face_t* regularFace = nullptr;
cairo_font_face_t* boldFace = nullptr;

cairo_font_face_t* loadFace(FT_Library library, const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    // A missing font ends the program, so callers never see a failed load.
    std::fprintf(stderr, "cannot load font %s\n", path.c_str());
    std::exit(1);
  }
  // The generator runs once and exits, so the faces are simply kept for its lifetime.
  return cairo_ft_font_face_create_for_ft_face(face, 0);
}

// Measures with the font current in the context, so setFont() must come first. For an advance of
// 40 and x = 100, centred text starts at 80 and right-aligned text at 60.
double alignedX(cairo_t* cr, const std::string& s, double x, Align align) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  if (align == Align::Centre) return x - e.x_advance / 2.0;
  if (align == Align::Right) return x - e.x_advance;
  return x;
}

}  // namespace

void loadFonts(const std::string& root) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    std::fprintf(stderr, "cannot start FreeType\n");
    std::exit(1);
  }
  regularFace = loadFace(library, root + "/resources/fonts/LiberationSans-Regular.ttf");
  boldFace = loadFace(library, root + "/resources/fonts/LiberationSans-Bold.ttf");
}

void setFont(cairo_t* cr, double size, bool bold) {
  cairo_set_font_face(cr, bold ? boldFace : regularFace);
  cairo_set_font_size(cr, size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(cr, options);
  // Cairo keeps its own copy of the options, so this one can go.
  cairo_font_options_destroy(options);
}

double textWidth(cairo_t* cr, const std::string& s, double size, bool bold) {
  // Leaves this font selected in the context.
  setFont(cr, size, bold);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  return e.x_advance;
}

void drawText(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold, Align align,
              const Colour& colour) {
  setFont(cr, size, bold);
  cairo_move_to(cr, alignedX(cr, s, x, align), y);
  cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
  cairo_show_text(cr, s.c_str());
  // Drops the current point left by the text, so that a later path does not start from it.
  cairo_new_path(cr);
}

void drawEngraved(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold, Align align,
                  const Colour& ink, const Colour& highlight) {
  // The highlight goes first, so the ink covers it except along the lower edge.
  drawText(cr, s, x, y + 1.0, size, bold, align, highlight);
  drawText(cr, s, x, y, size, bold, align, ink);
}
