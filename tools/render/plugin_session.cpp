#include "tools/render/plugin_session.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>

#include "tools/render/render_error.h"

namespace {

bool fileExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The plug-in installed under the same prefix as this program (bin/ beside lib/vst/),
// found from where the program runs, so that an installed copy needs no build tree.
std::string installedBesideProgram() {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    const std::string program(self, static_cast<std::size_t>(n));
    return program.substr(0, program.rfind('/') + 1) + QUORVANE_PLUGIN_FROM_PROGRAM;
}

bool allDigits(const std::string& text) {
    return !text.empty() && text.size() < 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// Index of the exact match, else of the only match ignoring case, else -1.
int matchName(const std::vector<std::string>& names, const std::string& wanted) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted) return static_cast<int>(i);
    }
    int found = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp(names[i].c_str(), wanted.c_str()) == 0) {
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    }
    return found;
}

}  // namespace

std::string defaultPluginPath() {
    std::string folder;
    if (const char* vstDir = std::getenv("QUORVANE_VST_DIR"); vstDir != nullptr && *vstDir != '\0') {
        folder = vstDir;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folder = std::string(home) + "/.vst";
    }
    const std::string installed = folder.empty() ? "" : folder + "/Quorvane.so";
    if (!installed.empty() && fileExists(installed)) return installed;
    const std::string system = installedBesideProgram();
    if (!system.empty() && fileExists(system)) return system;
    if (fileExists(QUORVANE_BUILD_PLUGIN)) return QUORVANE_BUILD_PLUGIN;
    throw RenderError("no plug-in found: neither " + (installed.empty() ? "~/.vst/Quorvane.so" : installed) +
                      (system.empty() ? "" : ", " + system) + " nor " + QUORVANE_BUILD_PLUGIN +
                      " exists (install it, or use --plugin PATH)");
}

PluginSession::PluginSession(const std::string& libraryPath) : libraryPath(libraryPath) {
    if (!fileExists(libraryPath)) throw RenderError("cannot load the plug-in " + libraryPath + ": no such file");
    library = std::make_unique<PluginLibrary>(libraryPath);
    if (!library->loaded()) throw RenderError("cannot load the plug-in: " + library->error());
    instance = std::make_unique<PluginInstance>(*library);
    const AEffect* effect = instance->effect();
    if (effect == nullptr) throw RenderError("the plug-in " + libraryPath + " created no effect");
    if (effect->magic != kEffectMagic || (effect->flags & effFlagsCanReplacing) == 0 || effect->numInputs != 2 ||
        effect->numOutputs != 2)
        throw RenderError("the plug-in " + libraryPath + " is not a stereo effect that this renderer can drive");
    instance->dispatch(effOpen);
}

PluginSession::~PluginSession() {
    if (instance == nullptr) return;
    stop();
    instance->close();
}

void PluginSession::selectProgram(const std::string& numberOrName) {
    const int count = instance->effect()->numPrograms;
    int program = -1;
    if (allDigits(numberOrName)) {
        program = std::atoi(numberOrName.c_str());
        if (program >= count)
            throw RenderError("unknown program " + numberOrName + ": the programs are 0 to " + std::to_string(count - 1));
    } else {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(instance->programNameIndexed(i));
        program = matchName(names, numberOrName);
        if (program < 0) throw RenderError("unknown program '" + numberOrName + "' (see --list)");
    }
    instance->setProgram(program);
}

int PluginSession::findParameter(const std::string& name) {
    std::vector<std::string> names;
    for (int i = 0; i < instance->effect()->numParams; ++i) names.push_back(instance->parameterName(i));
    return matchName(names, name);
}

void PluginSession::applySetting(const ParameterSetting& setting) {
    const int index = findParameter(setting.name);
    if (index < 0) throw RenderError("unknown parameter '" + setting.name + "' (see --list)");
    instance->setParameter(index, setting.value);
}

void PluginSession::printListing(std::ostream& out) {
    const AEffect* effect = instance->effect();
    const int current = instance->program();
    out << instance->effectName() << " by " << instance->vendorString() << ", version "
        << instance->dispatch(effGetVendorVersion) << " (" << libraryPath << ")\n";
    out << "Programs:\n";
    for (int i = 0; i < effect->numPrograms; ++i)
        out << (i == current ? "  * " : "    ") << std::setw(2) << i << "  " << instance->programNameIndexed(i) << '\n';

    std::size_t nameWidth = 0;
    std::size_t displayWidth = 0;
    for (int i = 0; i < effect->numParams; ++i) {
        nameWidth = std::max(nameWidth, instance->parameterName(i).size());
        displayWidth = std::max(displayWidth, instance->parameterDisplay(i).size());
    }
    out << "Parameters (program " << current << " \"" << instance->programName() << "\"):\n";
    for (int i = 0; i < effect->numParams; ++i) {
        out << "  " << std::setw(2) << i << "  " << std::left << std::setw(static_cast<int>(nameWidth))
            << instance->parameterName(i) << "  " << std::right << std::setw(static_cast<int>(displayWidth))
            << instance->parameterDisplay(i) << "  " << instance->parameterLabel(i) << '\n';
    }
}

void PluginSession::start(float sampleRate, int blockSize) {
    instance->setSampleRate(sampleRate);
    instance->setBlockSize(blockSize);
    instance->setActive(true);
    running = true;
    std::vector<float> silence(static_cast<std::size_t>(blockSize), 0.0f);
    std::vector<float> discardLeft(silence.size()), discardRight(silence.size());
    for (int done = 0; done < kProgramMuteSamples;) {
        const int frames = std::min(blockSize, kProgramMuteSamples - done);
        process(silence.data(), silence.data(), discardLeft.data(), discardRight.data(), frames);
        done += frames;
    }
}

void PluginSession::process(float* inLeft, float* inRight, float* outLeft, float* outRight, int frames) {
    float* inputs[2] = {inLeft, inRight};
    float* outputs[2] = {outLeft, outRight};
    instance->process(inputs, outputs, frames);
}

void PluginSession::stop() {
    if (!running) return;
    instance->setActive(false);
    running = false;
}
