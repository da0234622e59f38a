// quorvane-snapshot: opens the editor on the headless window for a factory program and
// writes what it shows as a PNG, optionally with the help panel open or with parameter
// values set after the program.
//
//   quorvane-snapshot [--program N] [--help-panel] [--set INDEX=VALUE]... OUTPUT.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effect/parameters.h"
#include "effect/quorvane.h"
#include "gui/aeffguieditor.h"
#include "gui/headless/headless.h"

namespace {

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

int usage(const char* message) {
    if (message) std::fprintf(stderr, "quorvane-snapshot: %s\n", message);
    std::fprintf(stderr,
                 "usage: quorvane-snapshot [--program N] [--help-panel] [--set INDEX=VALUE]... OUTPUT.png\n"
                 "  --program N       factory program 0..%d (default 0)\n"
                 "  --help-panel      show the help panel, as a click on the help mark does\n"
                 "  --set INDEX=VALUE set a parameter (0..%d) after the program is chosen\n",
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
    std::vector<std::pair<int, float>> settings;
    const char* output = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--program" && i + 1 < argc) {
            if (!parseInt(argv[++i], program) || program < 0 || program >= kNumPrograms)
                return usage("the program is a number from 0 to 8");
        } else if (arg == "--help-panel") {
            helpPanel = true;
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
    const bool written = writeFramePng(frame, output);
    editor->close();
    if (!written) {
        std::fprintf(stderr, "quorvane-snapshot: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
