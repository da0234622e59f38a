#include "preview.h"

#include "draw.h"
#include "layout.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace layout;

namespace {

int movieFrame(double v, int n) {
  if (!(v > 0)) return 0;
  return static_cast<int>(std::fmin(v, 1.0) * (n - 1) + 0.5);
}
int knobFrame(double v, int n, int h) {
  if (!(v >= 0)) return 0;
  const int m = (n - 1) * h;
  return static_cast<int>(v * m) / h;
}
int selectFrame(double v) { return v >= 0.665 ? 2 : v >= 0.333 ? 1 : 0; }
int onOffFrame(double v) { return v == 0 ? 0 : 1; }

struct Painter {
  cairo_t* cr;
  const std::vector<Raster>& images;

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
  const bool band1Inactive = masterInactive || p[19] == 1.0f || (p[12] == 0 && p[11] != 0);
  const bool band2Inactive = masterInactive || p[12] == 1.0f || (p[19] != 1.0f && p[18] != 0);
  const Rect band2Gain = kGain1.moved(0, kBand2Offset);

  paint.frame(12, kTintMaster, movieFrame(p[2] + 0.49999991f, 2));
  paint.frame(13, kBand1, movieFrame(p[15] - 0.005f, 2));
  paint.frame(14, kBand2, movieFrame(p[22] - 0.005f, 2));
  paint.frame(15, kTintMaster, movieFrame(masterInactive, 2));
  paint.frame(16, kBand1, movieFrame(band1Inactive, 2));
  paint.frame(17, kBand2, movieFrame(band2Inactive, 2));
  paint.display(kDisplayFreq1, number("%.0f Hz", std::trunc(p[16] * p[16] * 5512.0)));
  paint.display(kDisplayFreq1.moved(0, kBand2Offset), number("%.0f Hz", std::trunc(p[23] * p[23] * 10000.0)));
  paint.menu(kMenuPrograms, "Default");
  paint.menu(kMenuOptions, "Alt. Drive Mode");
  paint.frame(11, kMarkerPrograms, 1);
  paint.frame(11, kMarkerOptions, 1);
  paint.display(kDisplayGain1, number("%2.2f", (p[15] - 0.5) * 2.0));
  paint.display(kDisplayGain1.moved(0, kBand2Offset), number("%2.2f", (p[22] - 0.5) * 2.0));
  paint.frame(2, kGain1, knobFrame(p[15], 198, 56));
  paint.frame(2, band2Gain, knobFrame(p[22], 198, 56));
  paint.frame(5, kPointerGain1, movieFrame(p[15], 199));
  paint.frame(5, kPointerGain1.moved(0, kBand2Offset), movieFrame(p[22], 199));
  paint.frame(3, kDry, knobFrame(p[2], 198, 60));
  paint.frame(4, kDyn1, knobFrame(p[17], 129, 40));
  paint.frame(4, kDyn1.moved(0, kBand2Offset), knobFrame(p[24], 129, 40));
  if (p[4] != 0) paint.frame(4, kEmp, knobFrame(p[3], 129, 40));
  if (p[14] != 0) paint.frame(4, kEmp1, knobFrame(p[13], 129, 40));
  if (p[21] != 0) paint.frame(4, kEmp1.moved(0, kBand2Offset), knobFrame(p[20], 129, 40));
  paint.frame(10, kEmpmode, selectFrame(p[4]));
  paint.frame(9, kEmpmode1, selectFrame(p[14]));
  paint.frame(9, kEmpmode1.moved(0, kBand2Offset), selectFrame(p[21]));
  paint.frame(5, kFreq1, knobFrame(p[16], 199, 48));
  paint.frame(5, kFreq1.moved(0, kBand2Offset), knobFrame(p[23], 199, 48));
  paint.frame(6, kBypass, onOffFrame(p[0]));
  paint.frame(21, kMonomode, selectFrame(p[1]));
  paint.frame(8, kFlip, onOffFrame(p[10]));
  paint.frame(6, kBypass1, onOffFrame(p[11]));
  paint.frame(6, kBypass1.moved(0, kBand2Offset), onOffFrame(p[18]));
  paint.frame(7, kSolo1, onOffFrame(p[12]));
  paint.frame(7, kSolo1.moved(0, kBand2Offset), onOffFrame(p[19]));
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
      drawText(cr, lines[i], x + 231, y + 190 + 13 * i + 9, 9, false, Align::Left, hex(0xf8f3ef));
    }
    paint.frame(25, kManualLink, 0);
  }
  cairo_destroy(cr);
  Raster out = fromSurface(s);
  cairo_surface_destroy(s);
  return out;
}
