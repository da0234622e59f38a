// Repaint costs of an editor-sized frame: everything, after one knob moved, and the copy
// of the whole image to the window. Prints the ratios the kit is held to next to the
// absolute times (one machine's reading).
//
//   one-knob repaint <= 5 % of a full repaint
//   full repaint     <= 10 × the plain copy of the whole image
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/gui_editor.h"
#include "effect/quorvane.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/cmoviebitmap.h"
#include "gui/conoffbutton.h"
#include "gui/coptionmenu.h"
#include "gui/cparamdisplay.h"
#include "gui/platform.h"
#include "tests/gui/png_fixture.h"
#include "x11_copy.h"

namespace {

constexpr CCoord kWidth = 409;
constexpr CCoord kHeight = 273;

using BitmapRef = std::unique_ptr<CBitmap, void (*)(CBitmap*)>;

// Artwork of the editor's kinds, drawn with cairo and encoded as PNG in memory, so that
// the decoded bitmaps are what the kit gets from real files.
enum class Art {
    Opaque,       // background, buttons, selectors: a gradient without transparency
    Overlay,      // two frames: a translucent tint and a fully transparent one
    Knob,         // per frame a disk on transparent corners, with a tick for the value
    PointerDots,  // per frame a small dot on a transparent square
};

BitmapRef makeBitmap(Art art, CCoord width, CCoord frameHeight, int frames = 1) {
    const CCoord height = frameHeight * frames;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, width, frameHeight);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.8, 0.3, 0.1);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.1, 0.3, 0.8);
    for (int f = 0; f < frames; ++f) {
        const double top = f * frameHeight, cx = width / 2.0, cy = top + frameHeight / 2.0;
        const double angle = 2.356 - 4.712 * f / std::max(1, frames - 1);
        switch (art) {
            case Art::Opaque:
                cairo_set_source(cr, gradient);
                cairo_rectangle(cr, 0, top, width, frameHeight);
                cairo_fill(cr);
                break;
            case Art::Overlay:
                if (f == 0) {
                    cairo_set_source_rgba(cr, 0.9, 0.5, 0.1, 0.3);
                    cairo_rectangle(cr, 0, top, width, frameHeight);
                    cairo_fill(cr);
                }
                break;
            case Art::Knob:
                cairo_set_source(cr, gradient);
                cairo_arc(cr, cx, cy, std::min(width, frameHeight) / 2.0 - 1, 0, 6.2832);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + 0.4 * width * std::cos(angle), cy - 0.4 * frameHeight * std::sin(angle));
                cairo_stroke(cr);
                break;
            case Art::PointerDots:
                cairo_set_source_rgb(cr, 1, 0.9, 0.2);
                cairo_arc(cr, cx + 0.42 * width * std::cos(angle), cy - 0.42 * frameHeight * std::sin(angle), 2, 0,
                          6.2832);
                cairo_fill(cr);
                break;
        }
    }
    cairo_pattern_destroy(gradient);
    cairo_destroy(cr);
    const std::vector<unsigned char> png = encodeSurfacePng(surface);
    cairo_surface_destroy(surface);
    return {new CBitmap(png.data(), png.size()), [](CBitmap* b) { b->forget(); }};
}

// About the editor's face: a background, panel overlays, knob strips, buttons, value
// displays and menus, many of them overlapping.
struct EditorLikeFrame {
    EditorLikeFrame() {
        setPlatformKind(PlatformKind::Headless);
        frame = new CFrame(CRect(0, 0, kWidth, kHeight), nullptr, nullptr);
        frame->setBackground(background.get());

        // Tint and shade overlays of the three panels (the wash ones come after the
        // controls). In the usual state every one of them shows its transparent frame.
        const CRect panels[] = {{272, 9, 360, 152}, {49, 9, 272, 96}, {49, 97, 272, 184}};
        for (int pass = 0; pass < 2; ++pass)
            for (const CRect& r : panels) addStrip(r, overlayFor(r), 1.0f);

        for (const CRect& r :
             {CRect(183, 85, 227, 95), CRect(183, 173, 227, 183), CRect(129, 85, 159, 95), CRect(129, 173, 159, 183)}) {
            auto* display = new CParamDisplay(r);
            display->setFont(kNormalFontVerySmall);
            display->setBackColor(kBlackCColor);
            display->setValue(0.25f);
            frame->addView(display);
        }
        for (const CRect& r : {CRect(277, 156, 352, 167), CRect(277, 169, 352, 180)}) {
            auto* menu = new COptionMenu(r, nullptr, 30, nullptr, nullptr, 0x4400);
            menu->setFont(kNormalFontVerySmall);
            menu->addEntry("Factory program");
            menu->addEntry("Another one");
            menu->setCurrent(0);
            frame->addView(menu);
        }
        // Ten knobs of the three sizes, and pointer overlays over two of them.
        const CRect bigKnobs[] = {{116, 16, 172, 72}, {116, 104, 172, 160}};
        for (const CRect& r : bigKnobs) knobs.push_back(addStrip(r, knobStrip.get(), 0.5f));
        for (const CRect& r : {CRect(119, 20, 167, 68), CRect(119, 108, 167, 156)})
            addStrip(r, pointerStrip.get(), 0.5f);
        knobs.push_back(addStrip(CRect(288, 36, 348, 96), dryStrip.get(), 1.0f));
        for (const CRect& r : {CRect(236, 40, 269, 80), CRect(236, 128, 269, 168), CRect(300, 107, 333, 147),
                               CRect(80, 40, 113, 80), CRect(80, 128, 113, 168)})
            knobs.push_back(addStrip(r, smallStrip.get(), 0.3f));
        for (const CRect& r : {CRect(179, 20, 227, 68), CRect(179, 108, 227, 156)})
            knobs.push_back(addStrip(r, pointerStrip.get(), 0.5f));
        for (const CRect& r :
             {CRect(300, 141, 332, 154), CRect(63, 74, 129, 87), CRect(63, 162, 129, 175), CRect(297, 92, 335, 105)})
            addStrip(r, selector.get(), 0.5f);
        for (const CRect& r : {CRect(273, 25, 306, 40), CRect(49, 57, 83, 72), CRect(49, 25, 82, 40),
                               CRect(49, 113, 82, 128), CRect(49, 41, 85, 56), CRect(49, 129, 85, 144)}) {
            auto* button = new COnOffButton(r, nullptr, 0, onOff.get());
            frame->addView(button);
        }
        for (const CRect& r : {CRect(273, 9, 360, 185), CRect(49, 9, 272, 96), CRect(49, 97, 272, 184)})
            addStrip(r, overlayFor(r), 1.0f);
        addStrip(CRect(19, 6, 37, 24), onOff.get(), 0.0f);
        addStrip(CRect(347, 159, 353, 165), onOff.get(), 1.0f);
        addStrip(CRect(347, 172, 353, 178), onOff.get(), 1.0f);
        frame->setDirty(true);
    }
    ~EditorLikeFrame() { delete frame; }

    CMovieBitmap* addStrip(const CRect& r, CBitmap* strip, float value) {
        auto* view = new CMovieBitmap(r, nullptr, 0, strip);
        view->setValue(value);
        view->setMouseEnabled(false);
        frame->addView(view);
        return view;
    }
    int viewCount() const { return frame->getNbViews(); }

    CBitmap* overlayFor(const CRect& r) {
        overlays.push_back(makeBitmap(Art::Overlay, r.width(), r.height(), 2));
        return overlays.back().get();
    }

    BitmapRef background = makeBitmap(Art::Opaque, kWidth, kHeight);
    BitmapRef knobStrip = makeBitmap(Art::Knob, 56, 56, 198);
    BitmapRef dryStrip = makeBitmap(Art::Knob, 60, 60, 198);
    BitmapRef smallStrip = makeBitmap(Art::Knob, 33, 40, 129);
    BitmapRef pointerStrip = makeBitmap(Art::PointerDots, 48, 48, 199);
    BitmapRef selector = makeBitmap(Art::Opaque, 66, 13, 3);
    BitmapRef onOff = makeBitmap(Art::Opaque, 36, 15, 2);
    std::vector<BitmapRef> overlays;
    CFrame* frame = nullptr;
    std::vector<CMovieBitmap*> knobs;
};

void BM_FullRepaint(benchmark::State& state) {
    EditorLikeFrame editor;
    for (auto _ : state) {
        editor.frame->invalidRect(CRect(0, 0, kWidth, kHeight));
        benchmark::DoNotOptimize(cairo_image_surface_get_data(editor.frame->getImage()));
    }
    state.counters["views"] = editor.viewCount();
}
BENCHMARK(BM_FullRepaint)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OneKnobMoved(benchmark::State& state) {
    EditorLikeFrame editor;
    CMovieBitmap* knob = editor.knobs.front();  // 56 × 56 of 409 × 273: 2.8 % of the window
    float value = 0.5f;
    for (auto _ : state) {
        value = value == 0.5f ? 0.6f : 0.5f;
        knob->setValue(value);
        editor.frame->invalidateDirtyViews();
        benchmark::DoNotOptimize(cairo_image_surface_get_data(editor.frame->getImage()));
    }
}
BENCHMARK(BM_OneKnobMoved)->Repetitions(5)->ReportAggregatesOnly(true);

// The plug-in's own editor with its artwork: 41 views on the real images.
struct RealEditor {
    RealEditor() {
        setPlatformKind(PlatformKind::Headless);
        effect = std::make_unique<Quorvane>(&hostCallback);
        editor = static_cast<GUIEditor*>(effect->getEditor());
        editor->open(nullptr);
        frame = editor->getFrame();
        for (int i = 0; frame && i < frame->getNbViews(); ++i) {
            CView* view = frame->getView(i);
            auto* control = dynamic_cast<CControl*>(view);
            if (control && control->getTag() == 15 && view->isTypeOf("CMouseKnob")) knob = control;  // Gain1
        }
    }
    ~RealEditor() { editor->close(); }
    static VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
        return opcode == audioMasterVersion ? 2400 : 0;
    }
    std::unique_ptr<Quorvane> effect;
    GUIEditor* editor = nullptr;
    CFrame* frame = nullptr;
    CControl* knob = nullptr;
};

void BM_EditorFullRepaint(benchmark::State& state) {
    RealEditor real;
    if (!real.frame) {
        state.SkipWithError("the editor did not open");
        return;
    }
    for (auto _ : state) real.frame->invalidRect(CRect(0, 0, kWidth, kHeight));
    state.counters["views"] = real.frame->getNbViews();
}
BENCHMARK(BM_EditorFullRepaint)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EditorOneKnobMoved(benchmark::State& state) {
    RealEditor real;
    if (!real.knob) {
        state.SkipWithError("no Gain1 knob in the editor");
        return;
    }
    float value = 0.5f;
    for (auto _ : state) {
        value = value == 0.5f ? 0.6f : 0.5f;
        real.knob->setValue(value);
        real.frame->invalidateDirtyViews();
    }
}
BENCHMARK(BM_EditorOneKnobMoved)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CopyWholeImage(benchmark::State& state) {
    EditorLikeFrame editor;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto _ : state) {
        cairo_set_source_surface(cr, editor.frame->getImage(), 0, 0);
        cairo_paint(cr);
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_CopyWholeImage)->Repetitions(5)->ReportAggregatesOnly(true);

// The same copy to a real window (XPutImage and a round trip), when an Xvfb is at hand.
void BM_CopyWholeImageToXWindow(benchmark::State& state) {
    EditorLikeFrame editor;
    XCopyTarget target(kWidth, kHeight);
    if (!target.ready()) {
        state.SkipWithError(target.reason().c_str());
        return;
    }
    for (auto _ : state) target.copy(editor.frame->getImage());
}
BENCHMARK(BM_CopyWholeImageToXWindow)->Repetitions(5)->ReportAggregatesOnly(true);

// What the window gets after a Gain1 change: the knob's area (its pointer overlay lies
// inside) and the value display's, with one round trip.
void BM_CopyGain1AreasToXWindow(benchmark::State& state) {
    EditorLikeFrame editor;
    XCopyTarget target(kWidth, kHeight);
    if (!target.ready()) {
        state.SkipWithError(target.reason().c_str());
        return;
    }
    for (auto _ : state) target.copyAreas(editor.frame->getImage(), {CRect(116, 16, 172, 72), CRect(129, 85, 159, 95)});
}
BENCHMARK(BM_CopyGain1AreasToXWindow)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the mean time per iteration of each run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions when there are several (the machine may be busy),
        // else the one run's mean time per iteration.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            const std::string& name = run.run_name.function_name;
            const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") seconds[name] = perIteration;
            } else if (!seconds.count(name)) {
                seconds[name] = perIteration;
            }
        }
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& s = reporter.seconds;
    const auto report = [&](const char* label, const char* fullName, const char* knobName) {
        if (!s.count(fullName) || !s.count(knobName) || !s.count("BM_CopyWholeImage")) return;
        const double full = s.at(fullName), knob = s.at(knobName), copy = s.at("BM_CopyWholeImage");
        std::printf("\n%s: full repaint %.1f us, one knob %.1f us, image copy %.1f us\n", label, full * 1e6, knob * 1e6,
                    copy * 1e6);
        std::printf("  one-knob repaint / full repaint = %.1f %% (goal <= 5 %%): %s\n", 100.0 * knob / full,
                    knob <= 0.05 * full ? "met" : "MISSED");
        std::printf("  full repaint / image copy = %.1f (goal <= 10): %s\n", full / copy,
                    full <= 10.0 * copy ? "met" : "MISSED");
    };
    report("the plug-in's editor", "BM_EditorFullRepaint", "BM_EditorOneKnobMoved");
    report("generated artwork, every view drawn", "BM_FullRepaint", "BM_OneKnobMoved");
    if (s.count("BM_CopyWholeImageToXWindow"))
        std::printf("XPutImage of the whole image to a window on Xvfb: %.1f us\n",
                    s.at("BM_CopyWholeImageToXWindow") * 1e6);
    if (s.count("BM_CopyGain1AreasToXWindow"))
        std::printf("XPutImage of the areas a Gain1 change touches: %.1f us\n",
                    s.at("BM_CopyGain1AreasToXWindow") * 1e6);
    return 0;
}
