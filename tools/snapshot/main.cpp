// quorvane-snapshot: opens the editor on the headless window for a factory program and
// writes what it shows as a PNG, optionally with the help panel open or with parameter
// values set after the program.
//
//   quorvane-snapshot [--stereo] [--program P] [--set NAME=VALUE]... [--help-panel] [--numbered] OUTPUT.png
//
// --numbered marks the controls with the numbers the manual explains them by. Programs and
// settings are read as quorvane-render reads them.
#include <cairo.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "effect/quorvane.h"
#include "editor/aeffguieditor.h"
#include "gui/headless/headless.h"
#include "model/face_layout.h"
#include "model/factory_programs.h"
#include "model/parameters.h"
#include "quorvane_version.h"
#include "tools/cli/arguments.h"
#include "tools/cli/choices.h"
#include "tools/cli/usage_error.h"

namespace {

// Plays the host for the effect: it reports VST 2.4 when asked for the version and answers 0 to
// every other request. It keeps no state and ignores the remaining arguments.
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Where the manual's numbers go (window pixels) and which number each carries.
// Each mark lies at an offset from its control's top left corner.
struct Mark {
    // The offsets are in pixels of the face at its normal size and are scaled together with the
    // control's position. They give the centre of the mark, not its corner.
    FaceView view;
    int dx, dy, number;
};
// Numbers 1, 2 and 4 to 8 occur twice, because the controls ending in 1 and 2 share one
// explanation in the manual. A control that moves in the layout takes its mark along; only a
// change of its size or look calls for a new offset.
constexpr Mark kMarks[] = {
    {FaceView::buttonBypass1, -6, 7, 1}, {FaceView::buttonSolo1, -6, 7, 2},    {FaceView::buttonFlip, -6, 7, 3},
    {FaceView::knobEmp1, 29, 0, 4},      {FaceView::selectEmpmode1, -5, 7, 5}, {FaceView::knobGain1, 2, 2, 6},
    {FaceView::knobFreq1, 3, 0, 7},      {FaceView::knobDyn1, 2, -2, 8},       {FaceView::buttonBypass2, -6, 7, 1},
    {FaceView::buttonSolo2, -6, 7, 2},   {FaceView::knobEmp2, 29, 0, 4},       {FaceView::selectEmpmode2, -5, 7, 5},
    {FaceView::knobGain2, 2, 2, 6},      {FaceView::knobFreq2, 3, 0, 7},       {FaceView::knobDyn2, 2, -2, 8},
    {FaceView::buttonBypass, 39, 7, 9},  {FaceView::knobDry, 66, 4, 10},       {FaceView::selectMonomode, 45, 7, 11},
    {FaceView::knobEmp, 42, 20, 12},     {FaceView::menuPrograms, -7, 5, 13},  {FaceView::menuOptions, -7, 6, 14},
    {FaceView::buttonHelp, -9, 9, 15},
};
constexpr int kNumberedScale = 2;

// The face at twice its size with the numbers over it, for the manual.
cairo_surface_t* numberedFace(cairo_surface_t* face) {
    // The caller owns the surface returned and must destroy it; the face passed in is only read.
    const int w = cairo_image_surface_get_width(face) * kNumberedScale;
    const int h = cairo_image_surface_get_height(face) * kNumberedScale;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    // The scale applies to the face alone. After the restore, drawing is in output pixels, so the
    // circles' radius of 9 and the font size of 11 are not doubled.
    cairo_save(cr);
    cairo_scale(cr, kNumberedScale, kNumberedScale);
    cairo_set_source_surface(cr, face, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source; setting it earlier would affect the pattern being replaced.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11.0);
    for (const Mark& m : kMarks) {
        const FaceRect r = faceRect(m.view);
        // With a control's left edge at 100 and dx of -6, the centre lands at x = 188 in the
        // enlarged picture.
        const double x = (r.left + m.dx) * kNumberedScale;
        const double y = (r.top + m.dy) * kNumberedScale;
        // Showing text leaves a current point behind, and cairo_arc would draw a line from it to
        // the next circle.
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 9.0, 0, 6.2831853);
        cairo_set_source_rgb(cr, 0.85, 0.12, 0.08);
        // Keeps the path, so that the white outline below follows the same circle.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const std::string text = std::to_string(m.number);
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        // Centres the ink of the digits rather than their advance. For a width of 6 and a bearing
        // of 1 the origin is x - 4, which puts the ink from x - 3 to x + 3.
        cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
        cairo_show_text(cr, text.c_str());
    }
    cairo_destroy(cr);
    return out;
}

constexpr const char* kUsage =
    "Usage: quorvane-snapshot [options] OUTPUT.png\n"
    "\n"
    "Draws the editor as it opens, without a display, and writes it as a PNG.\n"
    "\n"
    "Options:\n"
    "  --program P        a factory program by number (0-8) or by name (\"Punch out\",\n"
    "                     matched exactly or ignoring case); default 0\n"
    "  --set NAME=VALUE   set a parameter by its host name after the program, as\n"
    "                     quorvane-render takes it: a value from 0 to 1, or what the\n"
    "                     face shows (Freq1=440Hz, Gain1=+0.50, Monomode=Left,\n"
    "                     Empmode1=De-emphasis, Bypass=on, Dry=50%); repeatable\n"
    "  --stereo           the editor of Quorvane Stereo (QuorvaneStereo.so), whose\n"
    "                     Input selector reads Stereo where this one reads Center\n"
    "  --help-panel       show the help panel, as a click on the help mark does\n"
    "  --numbered         the face at twice its size with the manual's numbers\n"
    "  --version          show this tool's version\n"
    "  -h, --help         show this text\n"
    "\n"
    "Exit status: 0 when the picture was written, 1 when it could not be, 2 for a\n"
    "malformed command line.\n";

// The command line after checking: names are already resolved to numbers and the settings to
// parameter indices and values, in the order they were given.
struct SnapshotOptions {
    bool help = false;
    bool version = false;
    int program = 0;
    bool helpPanel = false;
    bool numbered = false;
    Variant variant = Variant::mono;
    std::vector<ChosenSetting> settings;
    std::string output;
};

// Keeps the order of the table, so a position in this list is also a position in kFactoryPrograms.
std::vector<std::string> programNames() {
    std::vector<std::string> names;
    for (const FactoryProgram& program : kFactoryPrograms) names.emplace_back(program.name);
    return names;
}

// Throws UsageError.
SnapshotOptions parseOptions(const std::vector<std::string>& arguments) {
    SnapshotOptions options;
    std::vector<std::string> parameterNames;
    for (const ParameterInfo& p : kParameters) parameterNames.emplace_back(p.name);
    std::vector<SettingText> settings;  // read as the face of the plug-in chosen shows them
    ArgumentReader reader(arguments);
    while (reader.next()) {
        const std::string& option = reader.current();
        if (!reader.isOption()) {
            // Exactly one output is accepted; a second file name is refused instead of replacing
            // the first.
            if (!options.output.empty()) usageError("unexpected file '" + option + "'");
            options.output = option;
        } else if (option == "--help" || option == "-h") {
            reader.noValue();
            options.help = true;
        } else if (option == "--version") {
            reader.noValue();
            options.version = true;
        } else if (option == "--program") {
            options.program = chooseProgram(reader.value(), programNames());
        } else if (option == "--set") {
            settings.push_back(splitSetting(reader.value()));
        } else if (option == "--stereo") {
            reader.noValue();
            options.variant = Variant::stereo;
        } else if (option == "--help-panel") {
            reader.noValue();
            options.helpPanel = true;
        } else if (option == "--numbered") {
            reader.noValue();
            options.numbered = true;
        } else {
            reader.unknown();
        }
    }
    // Settings wait until the whole line is read, because the variant decides how they are
    // understood. So --stereo counts for a --set that comes before it as well as for one after it.
    for (const SettingText& setting : settings)
        options.settings.push_back(chooseSetting(setting, parameterNames, options.variant));
    // Help and version need no output file, but the other arguments beside them must still be well
    // formed.
    if (!options.help && !options.version && options.output.empty()) usageError("missing OUTPUT.png");
    return options;
}

}  // namespace

// Parses everything before touching the plug-in, so a bad command line ends with kUsageStatus and
// no editor is made. Then it sets up the effect, opens the editor, applies the optional click and
// writes the picture.
int main(int argc, char** argv) {
    SnapshotOptions options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "quorvane-snapshot: %s\n", error.what());
        return kUsageStatus;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("quorvane-snapshot %s\n", QUORVANE_VERSION_SHORT);
        return 0;
    }
    // Notes go to standard error, one line for each setting that has one.
    for (const ChosenSetting& setting : options.settings) {
        if (!setting.note.empty())
            std::fprintf(stderr, "quorvane-snapshot: %s is %s\n", kParameters[setting.index].name,
                         setting.note.c_str());
    }
    const char* output = options.output.c_str();

    // The platform is chosen before the effect exists, and so before its editor is fetched and
    // opened.
    setPlatformKind(PlatformKind::Headless);
    auto effect = std::make_unique<Quorvane>(quietHost, options.variant);
    effect->setProgram(options.program);
    // Applied after the program, whose own values would otherwise replace them, and in command
    // line order, so the last of two settings for one parameter stands.
    for (const ChosenSetting& setting : options.settings) effect->setParameter(setting.index, setting.value);

    auto* editor = static_cast<AEffGUIEditor*>(effect->getEditor());
    if (!editor->open(nullptr)) {
        std::fprintf(stderr, "quorvane-snapshot: the editor did not open\n");
        return 1;
    }
    CFrame* frame = editor->getFrame();
    if (options.helpPanel) {
        const FaceRect mark = faceRect(FaceView::buttonHelp);
        // Clicks the middle of the help mark: edges at 300 and 320 give 310.
        headlessWindowOf(frame)->click((mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2);
    }
    // Runs after the click and before the image is taken, giving the editor one idle turn.
    editor->idle();
    // Holds the outcome so that the surface is destroyed and the editor closed before a failure is
    // reported.
    bool written = false;
    if (options.numbered) {
        // Only the enlarged copy is destroyed here; the frame's own image is left alone.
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
