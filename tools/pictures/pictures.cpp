/*
 * Composes the manual's pictures, joining the measurements to charts and giving each result a file
 * name. Every picture goes through picture(), which makes the surface, paints ground and title and
 * then runs the given drawing code. allPictures() builds the list of names and drawing functions,
 * but nothing is measured or drawn until a caller runs an entry's draw, and that caller then owns
 * the surface. The programs' spectra are measured afresh for the overview as well as for their own
 * pictures.
 */
#include "tools/pictures/pictures.h"

#include <cmath>
#include <cstdio>

#include "model/factory_programs.h"
#include "model/parameters.h"
#include "tools/pictures/chart.h"
#include "tools/pictures/measure.h"

namespace {

// The strip at the top kept for the title; charts start below it.
constexpr double kTitleRoom = 30.0;

// Tick text for a frequency axis: 500 gives "500" and 20000 gives "20k".
std::string hertz(double v) {
    char text[16];
    if (v >= 1000.0)
        std::snprintf(text, sizeof text, "%gk", v / 1000.0);
    else
        std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// from, from + step, ... up to and including to.
std::vector<double> steps(double from, double to, double step) {
    std::vector<double> out;
    // Rounding keeps the last value when the division falls just short of a whole number:
    // steps(-2, 2, 0.5) has count 8 and gives nine values. The range should be a whole number of
    // steps, or the list does not end at to.
    const int count = static_cast<int>(std::lround((to - from) / step));
    // Multiplying from the start each time keeps rounding errors from adding up along the list.
    for (int i = 0; i <= count; ++i) out.push_back(from + i * step);
    return out;
}

// A new picture with its ground and title; draw() adds the rest.
template <typename F>
cairo_surface_t* picture(int width, int height, const std::string& title, const std::string& subtitle, F draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    drawPictureTitle(cr, width, height, title, subtitle);
    // Runs before picture() returns, so the drawing code may capture its caller's locals by
    // reference.
    draw(cr);
    // The surface outlives the context, and the caller must release it with cairo_surface_destroy.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

Axis harmonicAxis(bool titled) {
    return {0.5, kHarmonics + 0.5, {1, 4, 8, 12, 16, 20, 24}, titled ? "harmonic of 100 Hz" : "", false, nullptr};
}
// The scale runs on to 12 for levels above full scale, though the last tick is at 0.
Axis spectrumLevelAxis(bool titled) { return {-120, 12, steps(-120, 0, 24), titled ? "dBFS" : "", false, nullptr}; }

void spectrum(cairo_t* cr, Box area, int program, bool titled) {
    const Chart chart(cr, area, harmonicAxis(titled), spectrumLevelAxis(titled));
    chart.drawAxes();
    const std::vector<double> levels = harmonicLevels(program);
    chart.bars(levels, palette::kOrange);
    // Draws the fundamental again in cream over its orange bar; a list of one value lands at x =
    // 1.
    chart.bars({levels[0]}, palette::kCream);
}

// The number indexes kFactoryPrograms directly, so it must be from 0 to kNumPrograms - 1.
std::string programTitle(int program) {
    return "Program " + std::to_string(program) + ": " + kFactoryPrograms[program].name;
}

cairo_surface_t* programPicture(int program) {
    return picture(720, 270, programTitle(program), "harmonics of a 100 Hz sine at -12 dBFS, and level in against out",
                   [program](cairo_t* cr) {
                       // Two charts of 360 by 240 side by side fill the 720 by 270 picture below
                       // its title.
                       spectrum(cr, {0, kTitleRoom, 360, 240}, program, true);
                       const Chart levels(cr, {360, kTitleRoom, 360, 240},
                                          {-60, 0, steps(-60, 0, 12), "input level of a 100 Hz sine (dBFS)"},
                                          {-60, 12, steps(-60, 12, 12), "output level (dBFS)"});
                       levels.drawAxes();
                       // The dashed diagonal marks output equal to input, so the curve shows gain
                       // where it runs above it and loss below.
                       levels.line({{-60, -60}, {0, 0}}, palette::kDim, 1.0, true);
                       levels.line(levelCurve(program), palette::kOrange, 2.0);
                   });
}

cairo_surface_t* overviewPicture() {
    // Room for three rows of 160, the title strip and 6 spare, 516 in all; more than nine programs
    // would need a taller picture.
    return picture(720, 3 * 160 + kTitleRoom + 6, "The nine programs",
                   "harmonics of a 100 Hz sine at -12 dBFS, in dBFS", [](cairo_t* cr) {
                       for (int program = 0; program < kNumPrograms; ++program) {
                           // Three to a row, by remainder and whole-number division: program 4
                           // goes to column 1, row 1, at left 240 and top 190.
                           const double left = (program % 3) * 240.0, top = kTitleRoom + (program / 3) * 160.0;
                           drawText(cr, std::to_string(program) + "  " + kFactoryPrograms[program].name, left + 50,
                                    top + 14, 11, true, Align::Left, palette::kText);
                           // The heading takes 18 of the cell's 160 and the chart the other 142.
                           // Axis titles are left out at this size.
                           spectrum(cr, {left, top + 18, 240, 142}, program, false);
                       }
                   });
}

cairo_surface_t* outputStagePicture() {
    return picture(560, 320, "The output stage", "its curve for a settled input, in both drive modes", [](cairo_t* cr) {
        const Chart chart(cr, {0, kTitleRoom, 560, 290}, {-2, 2, steps(-2, 2, 0.5), "input (sum of the two stages)"},
                          {-1.2, 1.2, steps(-1, 1, 0.5), "output"});
        chart.drawAxes();
        // Output equal to input, drawn as far as the y axis reaches, to show where each curve
        // bends away.
        chart.line({{-1.2, -1.2}, {1.2, 1.2}}, palette::kDim, 1.0, true);
        chart.line(outputStageCurve(false), palette::kOrange, 2.0);
        chart.line(outputStageCurve(true), palette::kRed, 2.0);
        chart.legend({{"normal drive", palette::kOrange}, {"Alt. Drive Mode", palette::kRed}}, Chart::Corner::TopLeft);
    });
}

// The Freq knob values drawn for each band.
constexpr float kFreqValues[] = {0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 1.0f};

cairo_surface_t* bandPicture(int band) {
    // Affects the legend alone: bandResponse() does not take the band, so both bands' pictures
    // carry the same curves.
    const double scale = band == 1 ? 5512.0 : 10000.0;  // what the band's display shows at 1.0
    const std::string name = "Freq" + std::to_string(band);
    return picture(
        600, 320, "Band " + std::to_string(band) + ": " + name,
        "the stage's filter at six settings, as its display reads them", [&](cairo_t* cr) {
            const Chart chart(
                cr, {0, kTitleRoom, 600, 290},
                {20, 20000, {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000}, "frequency (Hz)", true, &hertz},
                {-48, 12, steps(-48, 12, 12), "gain (dB)"});
            chart.drawAxes();
            std::vector<std::pair<std::string, Colour>> legend;
            for (std::size_t i = 0; i < std::size(kFreqValues); ++i) {
                const float v = kFreqValues[i];
                // The palette has six series colours for the six knob values; a seventh value
                // needs a seventh colour.
                const Colour& colour = palette::kSeries[i];
                chart.line(bandResponse(v), colour, 1.8);
                // The squared value times the scale, cut to a whole number: 0.5 reads 1378 Hz for
                // band 1 and 2500 Hz for band 2. The cut shows at 0.7, which as a float lies just
                // under, so band 2 reads 4899.
                const int shown = static_cast<int>(double(v) * v * scale);
                legend.push_back({name + " " + std::to_string(shown) + " Hz", colour});
            }
            chart.legend(legend, Chart::Corner::BottomLeft);
        });
}

}  // namespace

const std::vector<Picture>& allPictures() {
    // Built on the first call and kept, so later calls return the same list cheaply and references
    // to it stay good.
    static const std::vector<Picture> pictures = [] {
        std::vector<Picture> all;
        for (int program = 0; program < kNumPrograms; ++program)
            all.push_back(
                {"program-" + std::to_string(program) + ".png", [program] { return programPicture(program); }});
        all.push_back({"output-stage.png", outputStagePicture});
        all.push_back({"band-1-freq.png", [] { return bandPicture(1); }});
        all.push_back({"band-2-freq.png", [] { return bandPicture(2); }});
        all.push_back({"overview.png", overviewPicture});
        return all;
    }();
    return pictures;
}
