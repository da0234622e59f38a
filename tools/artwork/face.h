// The editor face (the background picture) and the recoloured panels the overlays are cut from.
#pragma once
#include "tools/text/text.h"

#include <cairo.h>

struct PanelLook {
  Colour top, bottom;  // plate colour at its top and bottom edge
  Colour ink, glint;   // engraved lettering and the light edge below it
};

struct FaceScheme {
  PanelLook band1, band2, master;
};

enum class Panel { Band1, Band2, Master };

PanelLook creamLook();
PanelLook warmLook();   // a band while its gain is raised: warmer, redder
PanelLook coolLook();   // the master while its dry mix is off: cooler, less red
PanelLook shadeLook();  // a panel whose stage is held or bypassed: darker, browner
FaceScheme normalScheme();

// Draws the whole 409 x 273 face. Only the panel plates and their lettering follow the scheme;
// everything else (chassis, wells, sockets, knob bodies, displays) is drawn the same every time,
// so an overlay cut from a recoloured face differs from the face exactly on its panel.
void drawFace(cairo_t* cr, const FaceScheme& scheme);
// The stereo plug-in's own parts, over a finished face: the Input plate reading Stereo and
// the mark beside the logo.
void drawStereoParts(cairo_t* cr);
// The outline of one panel plate, as a path.
void panelPath(cairo_t* cr, Panel panel);
