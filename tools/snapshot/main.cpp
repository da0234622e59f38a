// quorvane-snapshot: opens the editor on the headless window for a factory program and
// writes what it shows as a PNG, optionally with the help panel open or with parameter
// values set after the program.
//
//   quorvane-snapshot [--program N] [--help-panel] [--numbered] [--set INDEX=VALUE]... OUTPUT.png
//
// --numbered marks the controls with the numbers the manual explains them by.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effect/parameters.h"
#include "effect/quorvane.h"
#include "quorvane_version.h"
#include "gui/aeffguieditor.h"
#include "gui/headless/headless.h"

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Where the manual's numbers go (window pixels) and which number each carries.
struct Mark {
    int x, y, number;
};
constexpr Mark kMarks[] = {
    {43, 32, 1},   {43, 48, 2},    {43, 64, 3},    {109, 40, 4},   {58, 81, 5},    {118, 18, 6},
    {182, 20, 7},  {238, 38, 8},   {43, 120, 1},   {43, 136, 2},   {109, 128, 4},  {58, 169, 5},
    {118, 106, 6}, {182, 108, 7},  {238, 126, 8},  {312, 32, 9},   {354, 40, 10},  {342, 99, 11},
    {342, 127, 12}, {270, 161, 13}, {270, 175, 14}, {10, 15, 15},
};
constexpr int kNumberedScale = 2;

// The face at twice its size with the numbers over it, for the manual.
cairo_surface_t* numberedFace(cairo_surface_t* face) {
    const int w = cairo_image_surface_get_width(face) * kNumberedScale;
    const int h = cairo_image_surface_get_height(face) * kNumberedScale;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_save(cr);
    cairo_scale(cr, kNumberedScale, kNumberedScale);
    cairo_set_source_surface(cr, face, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11.0);
    for (const Mark& m : kMarks) {
        const double x = m.x * kNumberedScale;
        const double y = m.y * kNumberedScale;
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 9.0, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.85, 0.12, 0.08);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const std::string text = std::to_string(m.number);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
        cairo_show_text(cr, text.c_str());
    }
    cairo_destroy(cr);
    return out;
}

int usage(const char* message) {
    if (message) std::fprintf(stderr, "quorvane-snapshot: %s\n", message);
    std::fprintf(stderr,
                 "usage: quorvane-snapshot [--program N] [--help-panel] [--numbered] [--set INDEX=VALUE]... OUTPUT.png\n"
                 "  --program N       factory program 0..%d (default 0)\n"
                 "  --help-panel      show the help panel, as a click on the help mark does\n"
                 "  --numbered        the face at twice its size with the manual's numbers\n"
                 "  --set INDEX=VALUE set a parameter (0..%d) after the program is chosen\n"
                 "  --version         show this tool's version\n",
                 kNumPrograms - 1, kNumParams - 1);
    return 2;
}

bool parseInt(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != 0) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int program = 0;
    bool helpPanel = false;
    bool numbered = false;
    std::vector<std::pair<int, float>> settings;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program" && i + 1 < argc) {
            if (!parseInt(argv[++i], program) || program < 0 || program >= kNumPrograms)
                return usage("the program is a number from 0 to 8");
        } else if (arg == "--help-panel") {
            helpPanel = true;
        } else if (arg == "--numbered") {
            numbered = true;
        } else if (arg == "--set" && i + 1 < argc) {
            const std::string s = argv[++i];
            const auto eq = s.find('=');
            int index = -1;
            char* end = nullptr;
            const float value = eq == std::string::npos ? 0.0f : std::strtof(s.c_str() + eq + 1, &end);
            if (eq == std::string::npos || !parseInt(s.substr(0, eq).c_str(), index) || !isParameterIndex(index) ||
                end == s.c_str() + eq + 1 || *end != 0)
                return usage("--set takes INDEX=VALUE with an index from 0 to 24");
            settings.emplace_back(index, value);
        } else if (arg == "--version") {
            std::printf("quorvane-snapshot %s\n", QUORVANE_VERSION_SHORT);
            return 0;
        } else if (arg == "-h" || arg == "--help-usage" || arg == "--usage") {
            usage(nullptr);
            return 0;
        } else if (!arg.empty() && arg[0] != '-' && !output) {
            output = argv[i];
        } else {
            return usage(("unknown argument: " + arg).c_str());
        }
    }
    if (!output) return usage("no output file given");

    setPlatformKind(PlatformKind::Headless);
    auto effect = std::make_unique<Quorvane>(quietHost);
    effect->setProgram(program);
    for (const auto& [index, value] : settings) effect->setParameter(index, value);

    auto* editor = static_cast<AEffGUIEditor*>(effect->getEditor());
    if (!editor->open(nullptr)) {
        std::fprintf(stderr, "quorvane-snapshot: the editor did not open\n");
        return 1;
    }
    CFrame* frame = editor->getFrame();
    if (helpPanel) headlessWindowOf(frame)->click(28, 15);  // the help mark
    editor->idle();
    bool written = false;
    if (numbered) {
        cairo_surface_t* face = numberedFace(frame->getImage());
        written = cairo_surface_write_to_png(face, output) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(face);
    } else {
        written = writeFramePng(frame, output);
    }
    editor->close();
    if (!written) {
        std::fprintf(stderr, "quorvane-snapshot: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
