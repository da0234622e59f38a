/*
 * Rebuilds the editor window from the decoded images and saves it in several states for checking
 * by eye. composeFace turns parameter values into frame numbers and has Painter lay the frames
 * over the face, and what is painted later covers what came before. The same function supplies the
 * small face in the help picture. The images have to be in id order, as they are looked up by id -
 * 1.
 */
#include "preview.h"

#include "draw.h"
#include "layout.h"
#include "png_out.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

using namespace layout;

namespace {

// Rounds to the nearest frame and limits the value to 1; zero, negative values and NaN give frame
// 0. With 199 frames, 0.5 gives 99.
int movieFrame(double v, int n) {
  if (!(v > 0)) return 0;
  return static_cast<int>(std::fmin(v, 1.0) * (n - 1) + 0.5);
}
// Cuts down to a whole frame instead of rounding: 0.5 with 198 frames of height 56 is offset 5516,
// which gives frame 98, the Gain frame without an arc. Rounding would give 99, which has one.
// There is no upper limit here, so v must not exceed 1.
int knobFrame(double v, int n, int h) {
  if (!(v >= 0)) return 0;
  const int m = (n - 1) * h;
  return static_cast<int>(v * m) / h;
}
// Divides the range into three: 0.4 gives frame 1 and 0.8 frame 2.
int selectFrame(double v) { return v >= 0.665 ? 2 : v >= 0.333 ? 1 : 0; }
int onOffFrame(double v) { return v == 0 ? 0 : 1; }

// Holds references only, so the context and the images must outlive it.
struct Painter {
  cairo_t* cr;
  const std::vector<Raster>& images;

  // Frames are stacked from top to bottom, so the strip is moved up by index times the height and
  // clipped to one frame. The rectangle therefore has to be exactly as high as a frame: index 2 at
  // height 40 moves it by 80.
  void frame(int id, const Rect& r, int index) {
    cairo_surface_t* s = toSurface(images[id - 1]);
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, s, r.left, r.top - index * r.height());
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
  }
  void display(const Rect& r, const std::string& text) {
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
    drawText(cr, text, (r.left + r.right) / 2.0, r.bottom - 2, 9, false, Align::Centre, hex(0xf8f3ef));
  }
  void menu(const Rect& r, const std::string& text) {
    drawText(cr, text, r.left, r.bottom - 2, 9, false, Align::Left, hex(0xf8f3ef));
  }
};

std::string number(const char* format, double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, v);
  return buffer;
}

}  // namespace

// All other parameters start at 0. A gain of 0.5 is the middle of its range and displays as 0.00.
ParameterValues defaultValues() {
  ParameterValues p{};
  p[2] = 1.0f;   // Dry
  p[16] = 0.2f;  // Freq1
  p[23] = 0.5f;  // Freq2
  p[15] = 0.5f;  // Gain1
  p[22] = 0.5f;  // Gain2
  return p;
}

Raster composeFace(const std::vector<Raster>& images, const ParameterValues& p, bool showHelp) {
  cairo_surface_t* s = newSurface(kWidth, kHeight);
  cairo_t* cr = cairo_create(s);
  Painter paint{cr, images};
  paint.frame(1, {0, 0, kWidth, kHeight}, 0);

  const bool masterInactive = p[0] == 1.0f;
  // A band goes inactive with the master, when the other band is soloed, or when it is switched
  // off without being soloed itself. Solo thus overrides the band's own Off: with p[11] and p[12]
  // both 1, the first band stays active and the second does not.
  const bool band1Inactive = masterInactive || p[19] == 1.0f || (p[12] == 0 && p[11] != 0);
  const bool band2Inactive = masterInactive || p[12] == 1.0f || (p[19] != 1.0f && p[18] != 0);
  const Rect band2Gain = kKnobGain1.moved(0, kBand2Offset);

  // The offset makes this a test for zero: 0 gives 0.99999991 before truncation and so frame 0,
  // the recoloured panel, while a dry value such as 0.01 reaches frame 1, which is empty.
  paint.frame(12, kTintMaster, movieFrame(p[2] + 0.49999991f, 2));
  // The warm frame appears once the gain is about 0.505 or more, so the middle position stays
  // plain.
  paint.frame(13, kBand1, movieFrame(p[15] - 0.005f, 2));
  paint.frame(14, kBand2, movieFrame(p[22] - 0.005f, 2));
  // The shade frames follow the warm and cool ones, so an inactive panel covers those colours.
  paint.frame(15, kTintMaster, movieFrame(masterInactive, 2));
  paint.frame(16, kBand1, movieFrame(band1Inactive, 2));
  paint.frame(17, kBand2, movieFrame(band2Inactive, 2));
  // The frequency grows with the square of the value: 0.2 gives 0.04 * 5512 = 220.48. It is cut to
  // 220 first, because the format alone would round.
  paint.display(kDisplayFreq1, number("%.0f Hz", std::trunc(p[16] * p[16] * 5512.0)));
  paint.display(kDisplayFreq1.moved(0, kBand2Offset), number("%.0f Hz", std::trunc(p[23] * p[23] * 10000.0)));
  paint.menu(kMenuPrograms, "Default");
  paint.menu(kMenuOptions, "Alt. Drive Mode");
  paint.frame(11, kMarkerPrograms, 1);
  paint.frame(11, kMarkerOptions, 1);
  paint.display(kDisplayGain1, number("%2.2f", (p[15] - 0.5) * 2.0));
  paint.display(kDisplayGain1.moved(0, kBand2Offset), number("%2.2f", (p[22] - 0.5) * 2.0));
  // At 0.5 the arc strip shows its empty frame 98 and the pointer strip its frame 99, straight up;
  // the two counts differ, so each needs its own rule.
  paint.frame(2, kKnobGain1, knobFrame(p[15], 198, 56));
  paint.frame(2, band2Gain, knobFrame(p[22], 198, 56));
  paint.frame(5, kPointerGain1, movieFrame(p[15], 199));
  paint.frame(5, kPointerGain1.moved(0, kBand2Offset), movieFrame(p[22], 199));
  paint.frame(3, kKnobDry, knobFrame(p[2], 198, 60));
  paint.frame(4, kKnobDyn1, knobFrame(p[17], 129, 40));
  paint.frame(4, kKnobDyn1.moved(0, kBand2Offset), knobFrame(p[24], 129, 40));
  if (p[4] != 0) paint.frame(4, kKnobEmp, knobFrame(p[3], 129, 40));
  if (p[14] != 0) paint.frame(4, kKnobEmp1, knobFrame(p[13], 129, 40));
  if (p[21] != 0) paint.frame(4, kKnobEmp1.moved(0, kBand2Offset), knobFrame(p[20], 129, 40));
  paint.frame(10, kSelectEmpmode, selectFrame(p[4]));
  paint.frame(9, kSelectEmpmode1, selectFrame(p[14]));
  paint.frame(9, kSelectEmpmode1.moved(0, kBand2Offset), selectFrame(p[21]));
  paint.frame(5, kKnobFreq1, knobFrame(p[16], 199, 48));
  paint.frame(5, kKnobFreq1.moved(0, kBand2Offset), knobFrame(p[23], 199, 48));
  paint.frame(6, kButtonBypass, onOffFrame(p[0]));
  paint.frame(21, kSelectMonomode, selectFrame(p[1]));
  paint.frame(8, kButtonFlip, onOffFrame(p[10]));
  paint.frame(6, kButtonBypass1, onOffFrame(p[11]));
  paint.frame(6, kButtonBypass1.moved(0, kBand2Offset), onOffFrame(p[18]));
  paint.frame(7, kButtonSolo1, onOffFrame(p[12]));
  paint.frame(7, kButtonSolo1.moved(0, kBand2Offset), onOffFrame(p[19]));
  // The washes come after the controls so that they dim these as well as the panel.
  paint.frame(20, kWashMaster, movieFrame(masterInactive, 2));
  paint.frame(18, kBand1, movieFrame(band1Inactive, 2));
  paint.frame(19, kBand2, movieFrame(band2Inactive, 2));
  paint.frame(24, kHelpButton, 0);

  if (showHelp) {
    const int x = kHelpPanelX, y = kHelpPanelY;
    paint.frame(22, {x, y, x + 361, y + 264}, 0);
    const char* lines[] = {"Quorvane VST Plugin", "Gain stage and transformer simulator 1.5.7",
                           "(c) 2007 Brisemont Productions", "Brisemont"};
    for (int i = 0; i < 4; ++i) {
      // The baselines are 13 pixels apart, from 199 to 238 below the top of the panel, to the
      // right of the legend's second column.
      drawText(cr, lines[i], x + 231, y + 190 + 13 * i + 9, 9, false, Align::Left, hex(0xf8f3ef));
    }
    paint.frame(25, kManualLink, 0);
  }
  cairo_destroy(cr);
  Raster out = fromSurface(s);
  cairo_surface_destroy(s);
  return out;
}

namespace {

// Written as they are and enlarged, to judge single pixels.
void savePreview(const std::string& dir, const std::string& name, const Raster& r, int zoom) {
  writeRgbaPng(dir + "/" + name + ".png", r);
  // Each source pixel becomes a zoom x zoom block by integer division, without smoothing: at zoom
  // 3, columns 0 to 2 all read source column 0.
  Raster big(r.width * zoom, r.height * zoom);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) std::memcpy(big.at(x, y), r.at(x / zoom, y / zoom), 4);
  }
  writeRgbaPng(dir + "/" + name + "-x" + std::to_string(zoom) + ".png", big);
}

// Five frames of each strip side by side, from the first to the last, on a grey that shows
// which pixels are transparent.
Raster stripSheet(const std::vector<Raster>& images) {
  struct Strip {
    int id, frames;
  };
  // The counts must match the strips as drawn, because the frame height is worked out from them.
  const Strip strips[] = {{2, 198}, {3, 198}, {4, 129}, {5, 199}, {6, 2},  {7, 2},
                          {8, 2},   {9, 3},   {10, 3},  {21, 3},  {11, 2}, {24, 2}};
  const int tile = 70;
  Raster sheet(5 * tile, static_cast<int>(std::size(strips)) * tile);
  for (int s = 0; s < static_cast<int>(std::size(strips)); ++s) {
    const Raster& image = images[strips[s].id - 1];
    const int h = image.height / strips[s].frames;
    for (int i = 0; i < 5; ++i) {
      // 198 frames give 0, 49, 98, 147 and 197. Short strips repeat: two frames give 0, 0, 0, 0
      // and 1.
      const int f = i * (strips[s].frames - 1) / 4;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < image.width; ++x) {
          static const uint8_t grey[4] = {96, 96, 110, 255};
          const uint8_t* p = image.at(x, f * h + y);
          // Only fully transparent pixels turn grey; partly transparent ones keep their own alpha.
          std::memcpy(sheet.at(i * tile + x, s * tile + y), p[3] ? p : grey, 4);
        }
      }
    }
  }
  return sheet;
}

}  // namespace

void writePreviews(const std::string& dir, const std::vector<Raster>& images) {
  std::filesystem::create_directories(dir);
  savePreview(dir, "face", composeFace(images, defaultValues(), false), 3);
  ParameterValues busy = defaultValues();
  // These values bring out the special states: a raised first gain shows the warm panel, a dry
  // value of 0 the cool master, and the first band's solo further down makes the second band
  // inactive.
  busy[15] = 0.8f, busy[22] = 0.2f, busy[16] = 0.7f, busy[23] = 0.3f, busy[2] = 0.0f;
  busy[17] = 0.6f, busy[24] = 0.3f, busy[14] = 0.4f, busy[13] = 0.7f, busy[21] = 0.8f, busy[20] = 0.3f;
  busy[4] = 0.9f, busy[3] = 0.5f, busy[1] = 0.4f, busy[10] = 1, busy[12] = 1;
  const Raster busyFace = composeFace(images, busy, false);
  savePreview(dir, "face-busy", busyFace, 3);
  savePreview(dir, "zoom-band1", crop(busyFace, 44, 4, 232, 96), 5);
  savePreview(dir, "zoom-master", crop(busyFace, 268, 4, 96, 184), 6);
  ParameterValues bypassed = defaultValues();
  bypassed[0] = 1;
  savePreview(dir, "face-bypassed", composeFace(images, bypassed, false), 3);
  savePreview(dir, "face-help", composeFace(images, defaultValues(), true), 3);
  savePreview(dir, "strips", stripSheet(images), 3);
}
