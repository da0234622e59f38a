// A plot area in a cairo picture: axes with ticks, grid and titles, and lines or bars of
// data in the axes' units. Colours follow the editor's face.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "tools/pictures/measure.h"
#include "tools/text/text.h"

namespace palette {
inline const Colour kGround{0.118, 0.110, 0.102};
inline const Colour kPlot{0.086, 0.078, 0.071};
inline const Colour kGrid{0.26, 0.24, 0.22};
inline const Colour kText{0.85, 0.82, 0.77};
inline const Colour kDim{0.56, 0.53, 0.48};
inline const Colour kRed{0.85, 0.20, 0.13};
inline const Colour kOrange{0.97, 0.66, 0.29};
inline const Colour kCream{0.93, 0.90, 0.82};
// Distinct lines, in order.
inline const std::vector<Colour> kSeries{kOrange,           kRed, kCream, {0.45, 0.70, 0.85}, {0.60, 0.80, 0.45},
                                         {0.75, 0.55, 0.85}};
}  // namespace palette

struct Axis {
    double min, max;
    std::vector<double> ticks;  // where grid lines and labels go
    std::string title;
    bool logarithmic = false;
    std::string (*label)(double) = nullptr;  // tick text; plain numbers when null
};

struct Box {
    double left, top, width, height;
};

class Chart {
public:
    // The plot fills `area` less room for the tick labels and axis titles.
    Chart(cairo_t* cr, Box area, Axis x, Axis y);

    void drawAxes() const;
    void line(const std::vector<Point>& points, const Colour& colour, double width = 1.6, bool dashed = false) const;
    // One bar per value at x = 1, 2, ... from the bottom of the y axis up to the value.
    void bars(const std::vector<double>& values, const Colour& colour) const;
    // Coloured swatches with names, in a column in a corner of the plot that the data leaves free.
    enum class Corner { TopLeft, BottomLeft };
    void legend(const std::vector<std::pair<std::string, Colour>>& entries, Corner corner) const;

    double px(double x) const;
    double py(double y) const;

private:
    void clipToPlot() const;

    cairo_t* cr;
    Box plot;
    Axis x, y;
};

// Fills the whole picture with the ground colour and writes its title at the top left.
void drawPictureTitle(cairo_t* cr, int width, int height, const std::string& title, const std::string& subtitle);
