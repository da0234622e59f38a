/*
 * Maps values in the axes' units to picture coordinates and draws the plot's ground, grid, labels,
 * data and legend with cairo. Everything goes through px() and py(), which place the fraction from
 * scaled() inside the plot box that the constructor cuts out of the given area. Data and grid are
 * clipped to that box, while labels and titles lie outside it. Each call paints over the earlier
 * ones, so drawAxes() comes first, then lines or bars, then the legend.
 */
#include "tools/pictures/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kTickSize = 10.0;   // tick label text
constexpr double kTitleSize = 11.0;  // axis titles
constexpr double kLeftRoom = 44.0, kBottomRoom = 34.0, kTopRoom = 4.0, kRightRoom = 8.0;

std::string plainNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// The place of v along the axis, 0 at min and 1 at max, not clamped. On a logarithmic axis from 20
// to 20000, 200 gives ln 10 / ln 1000 = 1/3. Min and max must differ, and a logarithmic axis needs
// them and v above zero.
double scaled(const Axis& a, double v) {
    if (a.logarithmic) return (std::log(v) - std::log(a.min)) / (std::log(a.max) - std::log(a.min));
    return (v - a.min) / (a.max - a.min);
}

std::string tickText(const Axis& a, double v) { return a.label ? a.label(v) : plainNumber(v); }

}  // namespace

// An area of 360 by 240 at (0, 30) leaves a plot of 308 by 202 at (44, 34).
Chart::Chart(cairo_t* cr, Box area, Axis x, Axis y)
    : cr(cr),
      plot{area.left + kLeftRoom, area.top + kTopRoom, area.width - kLeftRoom - kRightRoom,
           area.height - kTopRoom - kBottomRoom},
      x(std::move(x)),
      y(std::move(y)) {}

double Chart::px(double v) const { return plot.left + scaled(x, v) * plot.width; }
// Cairo's y grows downwards, so the fraction is turned over to put max at the top.
double Chart::py(double v) const { return plot.top + (1.0 - scaled(y, v)) * plot.height; }

void Chart::drawAxes() const {
    cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
    cairo_set_source_rgb(cr, palette::kPlot.r, palette::kPlot.g, palette::kPlot.b);
    cairo_fill(cr);
    // A cairo clip can only shrink, so the saved state is what lifts it again; without the restore
    // below, the labels outside the plot would be cut off.
    cairo_save(cr);
    clipToPlot();
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, palette::kGrid.r, palette::kGrid.g, palette::kGrid.b);
    // Grid lines on pixel centres, so they stay one pixel wide.
    for (double t : x.ticks) {
        const double at = std::round(px(t)) + 0.5;
        cairo_move_to(cr, at, plot.top);
        cairo_line_to(cr, at, plot.top + plot.height);
    }
    for (double t : y.ticks) {
        const double at = std::round(py(t)) + 0.5;
        cairo_move_to(cr, plot.left, at);
        cairo_line_to(cr, plot.left + plot.width, at);
    }
    // One stroke draws the whole grid, since the lines above were gathered in a single path.
    cairo_stroke(cr);
    cairo_restore(cr);
    for (double t : x.ticks)
        drawText(cr, tickText(x, t), px(t), plot.top + plot.height + 13, kTickSize, false, Align::Centre,
                 palette::kDim);
    for (double t : y.ticks)
        drawText(cr, tickText(y, t), plot.left - 5, py(t) + 3.5, kTickSize, false, Align::Right, palette::kDim);
    drawText(cr, x.title, plot.left + plot.width / 2, plot.top + plot.height + 28, kTitleSize, false, Align::Centre,
             palette::kText);
    cairo_save(cr);
    // The origin moves to the title's centre first and the quarter turn follows, so the text at
    // (0, 0) reads upwards beside the middle of the axis.
    cairo_translate(cr, plot.left - 34, plot.top + plot.height / 2);
    cairo_rotate(cr, -M_PI / 2);
    drawText(cr, y.title, 0, 0, kTitleSize, false, Align::Centre, palette::kText);
    cairo_restore(cr);
}

// Leaves the clip in force, so callers wrap it in cairo_save and cairo_restore. Clipping also uses
// up the rectangle, so it does not become part of the next path.
void Chart::clipToPlot() const {
    cairo_rectangle(cr, plot.left, plot.top, plot.width, plot.height);
    cairo_clip(cr);
}

void Chart::line(const std::vector<Point>& points, const Colour& colour, double width, bool dashed) const {
    // The path starts from points[0], which an empty list does not have.
    if (points.empty()) return;
    cairo_save(cr);
    clipToPlot();
    cairo_move_to(cr, px(points[0].x), py(points[0].y));
    for (const Point& p : points) cairo_line_to(cr, px(p.x), py(p.y));
    if (dashed) {
        // Four units drawn, three left out. The dash belongs to the saved state, so it does not
        // reach later lines.
        const double dash[] = {4.0, 3.0};
        cairo_set_dash(cr, dash, 2, 0.0);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Chart::bars(const std::vector<double>& values, const Colour& colour) const {
    cairo_save(cr);
    clipToPlot();
    // Six tenths of one x unit: a 308 wide plot over 0.5 to 24.5 has 12.8 pixels a unit and bars
    // 7.7 wide. This holds for a linear x axis only.
    const double width = plot.width / (x.max - x.min) * 0.6;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // A value below the axis gives a bar of no height and one above it a full bar; unclamped,
        // a low value would put the top under the plot's bottom edge.
        const double top = py(std::clamp(values[i], y.min, y.max));
        const double centre = px(double(i + 1));
        cairo_rectangle(cr, centre - width / 2, top, width, plot.top + plot.height - top);
    }
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Chart::legend(const std::vector<std::pair<std::string, Colour>>& entries, Corner corner) const {
    double widest = 0.0;
    for (const auto& e : entries) widest = std::max(widest, textWidth(cr, e.first, kTickSize, false));
    // The 30 covers 6 before the swatch, its 14, a gap of 5 and 5 after the text. Two entries make
    // a box 34 high.
    const double lineHeight = 14, boxWidth = widest + 30, boxHeight = lineHeight * entries.size() + 6;
    const double left = plot.left + 6;
    const double boxTop = corner == Corner::TopLeft ? plot.top + 6 : plot.top + plot.height - 6 - boxHeight;
    cairo_rectangle(cr, left, boxTop, boxWidth, boxHeight);
    // Slightly transparent, so grid and data under the box still show faintly.
    cairo_set_source_rgba(cr, palette::kPlot.r, palette::kPlot.g, palette::kPlot.b, 0.85);
    cairo_fill(cr);
    double top = boxTop + 3;
    for (const auto& [name, colour] : entries) {
        cairo_rectangle(cr, left + 6, top + 5, 14, 3);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a);
        cairo_fill(cr);
        drawText(cr, name, left + 25, top + 10, kTickSize, false, Align::Left, palette::kText);
        top += lineHeight;
    }
}

// Paints over the whole picture, so it has to run before any chart is drawn.
void drawPictureTitle(cairo_t* cr, int width, int height, const std::string& title, const std::string& subtitle) {
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_set_source_rgb(cr, palette::kGround.r, palette::kGround.g, palette::kGround.b);
    cairo_fill(cr);
    drawText(cr, title, 12, 20, 14, true, Align::Left, palette::kCream);
    // The subtitle's start follows the measured width of the bold title, with two spaces as the
    // gap.
    const double after = 12 + textWidth(cr, title + "  ", 14, true);
    drawText(cr, subtitle, after, 20, 11, false, Align::Left, palette::kDim);
}
