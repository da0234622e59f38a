/*
 * Draws the picture for the help panel: a border and title, a reduced crop of the finished face,
 * numbered red badges over it and a legend that explains the numbers. A badge is tied to its
 * explanation by the number alone, so the mark table and the legend table have to be changed
 * together. Mark positions are window pixels and go through the same crop offset and scale as the
 * face image, which keeps them on their controls if the crop moves. The legend fills its columns
 * in table order and ends the program when the text no longer fits.
 */
#include "help_picture.h"

#include "buttons.h"
#include "draw.h"
#include "layout.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace layout;

namespace {

// The preview gives this image a rectangle of 361 x 264 too, so a new size has to be entered there
// as well.
constexpr int kPictureWidth = 361, kPictureHeight = 264;
// The part of the face shown, and where and how large it appears.
constexpr double kCropX = 46, kCropY = 6, kCropW = 317, kCropH = 183;
// At this scale the crop covers 190.2 x 109.8 pixels, from (6, 25) to about (196, 135). The legend
// columns, at x 204 and from baseline 158 down, are placed to stay clear of it.
constexpr double kThumbX = 6, kThumbY = 25, kScale = 0.6;

// The plain lines use the face and size the panel's four credit lines are drawn in by the
// editor (regular, 9 pixels), so that those read as part of the picture.
constexpr double kPlainSize = 9.0;

const Colour kText = hex(0xd9d1c4), kDim = hex(0x8f877b), kHead = hex(0xf3eadb), kRed = hex(0xc8281b);

// The text is split at white space and wrapped, while the name is drawn in one piece and must fit
// on one line of its column.
struct Entry {
  int number;
  const char* name;
  const char* text;
};

const Entry kEntries[] = {
    {1, "On / Off", "runs the band's stage; Off holds it."},
    {2, "Solo", "the band's stage alone, without the dry signal."},
    {3, "Flip", "folds the negative half of the input into the LowBand stage."},
    {4, "Emp", "emphasis fed into the stage."},
    {5, "Off / Emphasis / De-emphasis", "the emphasis mode, click to step; Off hides Emp."},
    {6, "Gain", "level and polarity of the stage: -1 to +1 (LowBand), -4 to +4 (MidBand)."},
    {7, "Frequency", "tuning of the stage, in Hz."},
    {8, "Dyn", "shape of the stage's output curve."},
    {9, "On / Off", "Off passes the input through untouched."},
    {10, "Dry", "the unprocessed input mixed into the output."},
    {11, "Center / Left / Right", "the mono sum, the left or the right input is processed."},
    {12, "Emp  Off / Pull / Push", "emphasis of the input and its direction."},
    {13, "Programs", "the nine factory programs."},
    {14, "Options", "Alt. Drive Mode, -6dB Output, Hi-pass 100Hz."},
};

// Numbers 1, 2 and 4 to 8 occur twice, the second time 88 pixels lower for the second band. Number
// 3 occurs once because the second band has no Flip.
struct Mark {
  int number;
  double x, y;  // window position of the mark
};

// Marks sit just beside their controls so the controls stay visible.
const Mark kMarks[] = {
    {1, 46, 32},   {2, 46, 48},  {3, 46, 64},   {4, 84, 44},   {5, 60, 80},    {6, 120, 22},   {7, 183, 24},
    {8, 240, 44},  {1, 46, 120}, {2, 46, 136},  {4, 84, 132},  {5, 60, 168},   {6, 120, 110},  {7, 183, 112},
    {8, 240, 132}, {9, 312, 32}, {10, 294, 44}, {11, 294, 99}, {12, 298, 112}, {13, 268, 161}, {14, 268, 175},
};

void badge(cairo_t* cr, double x, double y, int number, double r) {
  circle(cr, x, y, r + 0.8);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_fill(cr);
  circle(cr, x, y, r);
  setColour(cr, kRed);
  cairo_fill(cr);
  const std::string s = std::to_string(number);
  drawText(cr, s, x, y + r * 0.45, r * 1.35, true, Align::Centre, hex(0xffffff));
}

// Window to picture: a mark at (298, 112) lands at 6 + 252 * 0.6 = 157.2 and 25 + 106 * 0.6 =
// 88.6.
double thumbX(double x) { return kThumbX + (x - kCropX) * kScale; }
double thumbY(double y) { return kThumbY + (y - kCropY) * kScale; }

// Lays the legend out in the free columns, word-wrapping each entry.
class Legend {
public:
  // y0 is the first baseline and y1 the last one allowed; neither is an edge of the text.
  struct Column {
    double x, y0, y1, width;
  };
  // The start line is read from the member because the parameter has already been moved from.
  // There must be at least one column.
  Legend(cairo_t* cr, std::vector<Column> columns) : cr_(cr), columns_(std::move(columns)) { y_ = columns_[0].y0; }

  void entry(const Entry& e) {
    std::vector<std::string> words;
    std::istringstream in(e.text);
    for (std::string w; in >> w;) words.push_back(w);
    const Column* c = &columns_[column_];
    // An entry starts only where a second line would still fit: with y1 = 168 the lowest start is
    // 159.3. After next() the column pointer has to be fetched again, or the text would go on in
    // the full column.
    if (y_ + kLine > c->y1) next(), c = &columns_[column_];
    badge(cr_, c->x + 4.5, y_ - 2.7, e.number, 4.3);
    double x = c->x + 12;
    const std::string name = std::string(e.name) + ":";
    drawText(cr_, name, x, y_, kSize, true, Align::Left, kHead);
    x += textWidth(cr_, name + " ", kSize, true);
    for (const std::string& w : words) {
      const double width = textWidth(cr_, w, kSize, false);
      if (x + width > c->x + c->width) {
        y_ += kLine;
        // A long entry may run on into the next column; its badge stays where it began.
        if (y_ > c->y1) next(), c = &columns_[column_];
        x = c->x + 12;
      }
      drawText(cr_, w, x, y_, kSize, false, Align::Left, kText);
      x += width + textWidth(cr_, " ", kSize, false);
    }
    y_ += kLine + 1.8;
  }

private:
  static constexpr double kSize = 7.3, kLine = 8.7;
  void next() {
    // Ending the run here keeps a picture with a cut-off legend from being written.
    if (column_ + 1 == columns_.size()) {
      std::fprintf(stderr, "help picture: the legend does not fit\n");
      std::exit(1);
    }
    ++column_;
    y_ = columns_[column_].y0;
  }
  cairo_t* cr_;
  std::vector<Column> columns_;
  size_t column_ = 0;
  double y_ = 0;
};

}  // namespace

Raster helpPicture(const Raster& face) {
  cairo_surface_t* s = newSurface(kPictureWidth, kPictureHeight);
  cairo_t* cr = cairo_create(s);
  cairo_rectangle(cr, 0, 0, kPictureWidth, kPictureHeight);
  verticalGradient(cr, 0, kPictureHeight, hex(0x262320), hex(0x161412));
  cairo_fill(cr);
  cairo_rectangle(cr, 0.5, 0.5, kPictureWidth - 1, kPictureHeight - 1);
  setColour(cr, hex(0x5a544c));
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);

  drawText(cr, "Quorvane", 8, 15, 12, true, Align::Left, kHead);
  drawText(cr, "Quick guide", 8 + textWidth(cr, "Quorvane ", 12, true), 15, 10, false, Align::Left, kDim);
  drawText(cr, "Click anywhere to close", kPictureWidth - 8, 14.5, kPlainSize, false, Align::Right, kDim);
  cairo_rectangle(cr, 8, 18.5, kPictureWidth - 16, 0.8);
  setColour(cr, kRed);
  cairo_fill(cr);

  // The face in small, with a thin frame.
  cairo_surface_t* faceSurface = toSurface(face);
  cairo_save(cr);
  // The clip is set before the scaling and so is in picture pixels. The source offset further down
  // is applied after it and is in face pixels, putting face pixel (46, 6) at (6, 25).
  cairo_rectangle(cr, kThumbX, kThumbY, kCropW * kScale, kCropH * kScale);
  cairo_clip(cr);
  cairo_translate(cr, kThumbX, kThumbY);
  cairo_scale(cr, kScale, kScale);
  cairo_set_source_surface(cr, faceSurface, -kCropX, -kCropY);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(faceSurface);
  cairo_rectangle(cr, kThumbX - 0.5, kThumbY - 0.5, kCropW * kScale + 1, kCropH * kScale + 1);
  setColour(cr, hex(0x5a544c));
  cairo_stroke(cr);
  for (const Mark& m : kMarks) badge(cr, thumbX(m.x), thumbY(m.y), m.number, 4.6);

  drawText(cr, "Marks 1 to 8 stand for both bands.", 8, 146, kPlainSize, false, Align::Left, kDim);
  Legend legend(cr, {{204, 33, 168, 150}, {8, 158, 250, 208}});
  for (const Entry& e : kEntries) legend.entry(e);
  drawText(cr, "Knobs: drag up or down; Shift for fine steps; Ctrl-click resets.", 8, 258, kPlainSize, false,
           Align::Left, kDim);

  // The bar the manual link lies on; the four text lines of the panel go below it.
  cairo_save(cr);
  // Both rectangles are in window pixels; their difference is the link's place inside this
  // picture.
  cairo_translate(cr, kManualLink.left - kHelpPanelX, kManualLink.top - kHelpPanelY);
  drawManualBar(cr, false);
  cairo_restore(cr);
  cairo_destroy(cr);
  Raster out = fromSurface(s);
  cairo_surface_destroy(s);
  return out;
}
