// Draws the editor images into <root>/resources/images/, and optionally face previews.
//   quorvane_artwork <root> [<preview dir>]
#include "buttons.h"
#include "face.h"
#include "help_picture.h"
#include "image_files.h"
#include "knobs.h"
#include "layout.h"
#include "png_out.h"
#include "preview.h"
#include "quantize.h"

#include <cstdio>
#include <filesystem>
#include <string>

using namespace layout;

namespace {

// Image ids count from 1 to 27, while the file name table and the decoded images count from 0,
// hence the id - 1 throughout.
struct Writer {
  std::string dir;
  std::vector<Raster> shown = std::vector<Raster>(27);  // each image as the editor will decode it

  std::string path(int id) const { return dir + "/" + kImageFiles[id - 1]; }
  // The image kept in shown is expanded from the indexed form, so whatever is later composed from
  // it has the reduced colours that went into the file.
  void palette(int id, const Raster& image, int entries, int transparent, float dithering = 0.6f) {
    const IndexedImage indexed = quantize(image, entries, transparent, dithering);
    writePalettePng(path(id), indexed);
    shown[id - 1] = expand(indexed);
  }
  void rgba(int id, const Raster& image) {
    writeRgbaPng(path(id), image);
    shown[id - 1] = image;
  }
};

// Each call draws the face anew at its full size. The stereo parts go on last because they lie
// over the finished face.
Raster renderFace(const FaceScheme& scheme, bool stereo = false) {
  cairo_surface_t* s = newSurface(kWidth, kHeight);
  cairo_t* cr = cairo_create(s);
  drawFace(cr, scheme);
  if (stereo) drawStereoParts(cr);
  cairo_destroy(cr);
  Raster r = fromSurface(s);
  cairo_surface_destroy(s);
  return r;
}

Raster region(const Raster& r, const Rect& rect) { return crop(r, rect.left, rect.top, rect.width(), rect.height()); }

// Every frame flattened onto the face beneath the control.
Raster onFace(const std::vector<Raster>& frames, const Raster& face, const Rect& rect) {
  // The ground comes from one place on the face. Strips shared by both bands are cut at the first
  // band's control, so they rely on the second band looking the same beneath its own.
  const Raster ground = region(face, rect);
  std::vector<Raster> flat;
  for (const Raster& f : frames) flat.push_back(flattenOver(f, ground));
  return stack(flat);
}

// Two frames: a panel repainted in another look, and nothing.
Raster recoloured(const Raster& face, const FaceScheme& scheme, const Rect& rect, bool paintedFirst) {
  // Callers pass the face as rendered, not the palette version: the rounding and dithering of its
  // colours could otherwise count as differences outside the panel.
  const Raster painted = differenceOnly(region(renderFace(scheme), rect), region(face, rect));
  const Raster nothing(rect.width(), rect.height());
  return paintedFirst ? stack({painted, nothing}) : stack({nothing, painted});
}

// Frame 1 is white of alpha 179 on every other pixel inside the panel outline.
Raster wash(Panel panel, const Rect& rect) {
  // The mask has the size of the whole face because panelPath works in window coordinates.
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, kWidth, kHeight);
  cairo_t* cr = cairo_create(mask);
  panelPath(cr, panel);
  cairo_fill(cr);
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly. Rows are then found by the stride,
  // which may be larger than the width.
  cairo_surface_flush(mask);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  Raster washed(rect.width(), rect.height());
  for (int y = 0; y < rect.height(); ++y) {
    for (int x = 0; x < rect.width(); ++x) {
      const int wx = rect.left + x, wy = rect.top + y;
      // Edge pixels count as inside from about half coverage. The chequer pattern uses window
      // coordinates, so it keeps its phase whatever corner the rectangle starts at.
      if (data[wy * stride + wx] < 128 || (wx + wy) % 2 != 0) continue;
      uint8_t* p = washed.at(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = 179;
    }
  }
  cairo_surface_destroy(mask);
  return stack({Raster(rect.width(), rect.height()), washed});
}

// The 81 indices fill 9 x 9 pixels with entry 0, which is the transparent one.
IndexedImage emptyImage() {
  IndexedImage empty;
  empty.width = empty.height = 9;
  empty.palette = {{0, 0, 0}, {0, 0, 0}};
  empty.transparentIndex = 0;
  empty.indices.assign(81, 0);
  return empty;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <source root> [<preview dir>]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // Fonts are loaded before the first face is rendered, since the face carries lettering.
  loadFonts(root);
  Writer out{root + "/resources/images"};
  std::filesystem::create_directories(out.dir);

  const Raster rawFace = renderFace(normalScheme());
  out.palette(1, rawFace, 256, -1, 1.0f);
  // This reference stays valid because shown keeps its 27 elements for the whole run; entries are
  // replaced but none are added.
  const Raster& face = out.shown[0];

  // In these calls the second number is the palette size and the third the transparent entry,
  // which is the last one: 33 entries, index 32. With -1 the image has no transparent entry.
  out.palette(2, onFace(gainFrames(), face, kKnobGain1), 33, 32, 0.4f);
  out.palette(3, onFace(dryFrames(), face, kKnobDry), 128, 127, 0.5f);
  out.palette(4, onFace(smallFrames(), face, kKnobDyn1), 128, 127, 0.5f);
  // The pointer strip keeps its alpha instead of being flattened, as it is laid over both the Gain
  // and the Frequency knobs.
  out.rgba(5, stack(pointerFrames()));
  out.palette(6, onFace(lampFrames(33, "On", "Off", 0), face, kButtonBypass1), 21, 20, 0.3f);
  out.palette(7, onFace(lampFrames(36, "Solo", "Solo", 1), face, kButtonSolo1), 28, 27, 0.3f);
  out.palette(8, onFace(lampFrames(34, "Flip", "Flip", 1), face, kButtonFlip), 19, 18, 0.3f);
  out.palette(9, onFace(selectorFrames(66, "Emphasis", "De-emphasis"), face, kSelectEmpmode1), 128, 127, 0.3f);
  out.palette(10, onFace(selectorFrames(32, "Pull", "Push"), face, kSelectEmpmode), 17, 16, 0.2f);
  out.palette(11, onFace(markerFrames(), face, kMarkerPrograms), 11, 10, 0.0f);

  // The scheme is reset before each overlay so that just one panel differs from the face.
  FaceScheme scheme = normalScheme();
  scheme.master = coolLook();
  // The painted frame comes first here because frame 0 is shown at a dry value of 0. The other
  // overlays show their painted frame as frame 1, when the gain is raised or the panel is
  // inactive.
  out.palette(12, recoloured(rawFace, scheme, kTintMaster, true), 128, 127);
  scheme = normalScheme();
  scheme.band1 = warmLook();
  out.palette(13, recoloured(rawFace, scheme, kBand1, false), 128, 127);
  scheme = normalScheme();
  scheme.band2 = warmLook();
  out.palette(14, recoloured(rawFace, scheme, kBand2, false), 128, 127);
  scheme = normalScheme();
  scheme.master = shadeLook();
  out.palette(15, recoloured(rawFace, scheme, kTintMaster, false), 128, 127);
  scheme = normalScheme();
  scheme.band1 = shadeLook();
  out.palette(16, recoloured(rawFace, scheme, kBand1, false), 128, 127);
  scheme = normalScheme();
  scheme.band2 = shadeLook();
  out.palette(17, recoloured(rawFace, scheme, kBand2, false), 128, 127);

  // The washes hold just two kinds of pixel, clear and white at about 70 percent, and are written
  // as RGBA without going through the quantizer.
  out.rgba(18, wash(Panel::Band1, kBand1));
  out.rgba(19, wash(Panel::Band2, kBand2));
  out.rgba(20, wash(Panel::Master, kWashMaster));
  out.palette(21, onFace(selectorFrames(38, "Left", "Right"), face, kSelectMonomode), 17, 16, 0.2f);
  const IndexedImage empty = emptyImage();
  // This image is already indexed, so it bypasses Writer::palette and its decoded form has to be
  // stored by hand.
  writePalettePng(out.path(23), empty);
  out.shown[22] = expand(empty);
  out.palette(24, onFace(helpButtonFrames(), face, kHelpButton), 45, 44, 0.3f);
  out.rgba(25, stack(manualLinkFrames()));
  // The stereo face's two: the Input strip with the Stereo plate as its first frame, and
  // the mark, both cut from the face with those parts drawn on it.
  const Raster stereoFace = renderFace(normalScheme(), true);
  std::vector<Raster> stereoInput = selectorFrames(38, "Left", "Right");
  // Only the first frame is replaced; the Left and Right frames stay as in the ordinary strip.
  stereoInput[0] = region(stereoFace, kSelectMonomode);
  out.palette(26, onFace(stereoInput, face, kSelectMonomode), 64, 63, 0.2f);
  out.palette(27, region(stereoFace, kStereoMark), 64, -1, 0.2f);
  // The help picture shows the finished face, so it comes last.
  out.palette(22, helpPicture(composeFace(out.shown, defaultValues(), false)), 256, 255, 0.8f);
  std::printf("wrote 27 images to %s\n", out.dir.c_str());

  // Previews are made last, from the decoded images, when every entry of shown has been filled.
  if (argc > 2) {
    writePreviews(argv[2], out.shown);
    std::printf("previews in %s\n", argv[2]);
  }
  return 0;
}
