// Text in the committed Liberation Sans faces, drawn through cairo's FreeType backend.
#pragma once
#include <cairo.h>

#include <string>

struct Colour {
  double r, g, b, a = 1.0;
};

enum class Align { Left, Centre, Right };

// Loads the faces from <root>/resources/fonts; must run once before any text is drawn.
void loadFonts(const std::string& root);

void setFont(cairo_t* cr, double size, bool bold);
double textWidth(cairo_t* cr, const std::string& s, double size, bool bold);
// Draws s with its baseline at y; x is the left edge, centre or right edge by align.
void drawText(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold, Align align,
              const Colour& colour);
// Text cut into a plate: dark ink with a soft light edge one pixel below.
void drawEngraved(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold, Align align,
                  const Colour& ink, const Colour& highlight);
