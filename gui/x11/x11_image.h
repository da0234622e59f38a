// Copies from a cairo image to an X window without converting pixels.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include "gui/crect.h"

namespace qv::x11 {

// The depth-24 TrueColor visual whose pixels are laid out as cairo's ARGB32 (0x00RRGGBB
// in a native 32-bit word); false when the screen has none.
bool findImageVisual(Display* display, int screen, Visual*& visual);

// Copies `area` of the image (clipped to it) to the same place in the window, whose
// visual is the one findImageVisual gave. The caller guards against X errors.
void putImageArea(Display* display, Window window, GC gc, cairo_surface_t* surface, CRect area);

}  // namespace qv::x11
