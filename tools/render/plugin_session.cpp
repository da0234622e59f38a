/*
 * Finds a plug-in library, loads one instance of it and drives that instance through a render. The
 * constructor turns away whatever is not a stereo effect with replacing output, so the other
 * methods use the effect without checking it again. Programs and settings are chosen by matching
 * the user's text against names read from the plug-in itself. start() has to come before the first
 * process() call, and the destructor stops and closes whatever is still open.
 */
#include "tools/render/plugin_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <cstdlib>
#include <filesystem>
#include <iomanip>

#include "tools/cli/arguments.h"
#include "tools/cli/face_values.h"
#include "tools/render/render_error.h"

namespace {

// stat follows symbolic links, so a link to a library counts, while a folder or a dangling link
// does not.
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
    // readlink adds no terminating zero, so the length it returned sets the end of the string.
    const std::string program(self, static_cast<std::size_t>(n));
    const std::filesystem::path besideProgram =
        program.substr(0, program.rfind('/') + 1) + QUORVANE_PLUGIN_FROM_PROGRAM;
    // Resolves ".." in the text alone, for tidy messages: /opt/q/bin/../lib/vst/a.so becomes
    // /opt/q/lib/vst/a.so.
    return besideProgram.lexically_normal().string();
}

}  // namespace

// The first candidate that is a regular file wins. It is not loaded here, so a library that later
// fails to load does not send the search on to the next place.
std::string defaultPluginPath() {
    // The README's order: $QUORVANE_VST_DIR, then ~/.vst, then this build tree.
    std::vector<std::string> candidates;
    if (const char* vstDir = std::getenv("QUORVANE_VST_DIR"); vstDir != nullptr && *vstDir != '\0')
        candidates.push_back(std::string(vstDir) + "/Quorvane.so");
    // An empty HOME is skipped like an unset one; otherwise the search would look in /.vst at the
    // root.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        candidates.push_back(std::string(home) + "/.vst/Quorvane.so");
    // An installed copy of this program then finds the plug-in installed with it.
    if (const std::string beside = installedBesideProgram(); !beside.empty()) candidates.push_back(beside);
    candidates.push_back(QUORVANE_BUILD_PLUGIN);
    std::string tried;
    for (const std::string& candidate : candidates) {
        if (fileExists(candidate)) return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    throw RenderError("no plug-in found (looked for " + tried + "): install it, or use --plugin PATH");
}

PluginSession::PluginSession(const std::string& path, bool namedByUser)
    // Absolute, so that a bare name means the file here rather than a search of the library path.
    : libraryPath(std::filesystem::absolute(path).string()) {
    // A path the user gave is reported as a usage error, one found by the program as a
    // RenderError. This never returns, and the checks below rely on that: each uses what the one
    // before it established.
    const auto refuse = [&](const std::string& message) {
        if (namedByUser) usageError(message);
        throw RenderError(message);
    };
    struct stat status {};
    // Checked before loading, so that a missing file is reported with the system's own reason.
    if (stat(libraryPath.c_str(), &status) != 0) refuse("no plug-in at " + path + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode)) refuse(path + " is not a plug-in library: it is not a file");
    library = std::make_unique<PluginLibrary>(libraryPath);
    if (!library->loaded()) refuse(path + " is not a plug-in library (" + library->error() + ")");
    instance = std::make_unique<PluginInstance>(*library);
    const AEffect* effect = instance->effect();
    if (effect == nullptr) refuse("the plug-in " + path + " created no effect");
    // The magic number is tested first, since the other fields mean nothing without it. Two
    // channels each way are required because process() passes arrays of exactly two pointers.
    if (effect->magic != kEffectMagic || (effect->flags & effFlagsCanReplacing) == 0 || effect->numInputs != 2 ||
        effect->numOutputs != 2)
        refuse("the plug-in " + path + " is not a stereo effect that this renderer can drive");
    // Sent last: a refusal leaves the constructor by exception, so the destructor's close() runs
    // only for an instance that got this far.
    instance->dispatch(effOpen);
}

PluginSession::~PluginSession() {
    if (instance == nullptr) return;
    stop();
    instance->close();
}

void PluginSession::selectProgram(const std::string& numberOrName) {
    std::vector<std::string> names;
    // A name's position in the list is its program number, so the names are gathered from 0
    // without gaps.
    for (int i = 0; i < instance->effect()->numPrograms; ++i) names.push_back(instance->programNameIndexed(i));
    instance->setProgram(chooseProgram(numberOrName, names));
}

// The names are read in index order, so the chosen index addresses the parameter directly. The
// note goes back to the caller and is not printed here.
std::string PluginSession::applySetting(const SettingText& setting) {
    std::vector<std::string> names;
    for (int i = 0; i < instance->effect()->numParams; ++i) names.push_back(instance->parameterName(i));
    const ChosenSetting chosen = chooseSetting(setting, names, variantNamed(instance->effectName()));
    instance->setParameter(chosen.index, chosen.value);
    return chosen.note;
}

void PluginSession::printListing(std::ostream& out) {
    const AEffect* effect = instance->effect();
    const int current = instance->program();
    out << instance->effectName() << " by " << instance->vendorString() << ", version "
        << instance->dispatch(effGetVendorVersion) << " (" << libraryPath << ")\n";
    out << "Programs:\n";
    for (int i = 0; i < effect->numPrograms; ++i)
        out << (i == current ? "  * " : "    ") << std::setw(2) << i << "  " << instance->programNameIndexed(i) << '\n';

    // A first pass finds the column widths: with names of 4 and 9 characters, the shorter one is
    // padded by 5 spaces in the second pass.
    std::vector<std::string> names;
    std::size_t nameWidth = 0;
    std::size_t displayWidth = 0;
    for (int i = 0; i < effect->numParams; ++i) {
        names.push_back(instance->parameterName(i));
        nameWidth = std::max(nameWidth, names.back().size());
        displayWidth = std::max(displayWidth, instance->parameterDisplay(i).size());
    }
    const bool face = hasQuorvaneFace(names);
    const Variant variant = variantNamed(instance->effectName());
    out << "Parameters (program " << current << " \"" << instance->programName() << "\"): name, host text, label"
        << (face ? ", what the editor shows" : "") << "\n";
    for (int i = 0; i < effect->numParams; ++i) {
        const std::string label = instance->parameterLabel(i);
        // setw applies to the next item only, but left and right stay set on the stream. Each row
        // therefore ends right-aligned, as the next row's index expects.
        out << "  " << std::setw(2) << i << "  " << std::left << std::setw(static_cast<int>(nameWidth))
            << names[static_cast<std::size_t>(i)] << "  " << std::right << std::setw(static_cast<int>(displayWidth))
            << instance->parameterDisplay(i) << "  ";
        if (face)
            out << std::left << std::setw(6) << label << "  " << faceText(i, instance->getParameter(i), variant)
                << std::right;
        else
            out << label;
        out << '\n';
    }
}

// Sets the rate and block size while the plug-in is still inactive, then runs kProgramMuteSamples
// frames of silence through it and drops the output. blockSize must be positive: at 0 the loop
// would make no progress.
void PluginSession::start(float sampleRate, int blockSize) {
    instance->setSampleRate(sampleRate);
    instance->setBlockSize(blockSize);
    instance->setActive(true);
    // Set before the silence runs, so that an exception from there on still makes the destructor
    // switch the plug-in off.
    running = true;
    std::vector<float> silence(static_cast<std::size_t>(blockSize), 0.0f);
    std::vector<float> discardLeft(silence.size()), discardRight(silence.size());
    for (int done = 0; done < kProgramMuteSamples;) {
        // The last block is cut to fit: 1200 frames at a block size of 512 would go as 512, 512
        // and 176.
        const int frames = std::min(blockSize, kProgramMuteSamples - done);
        process(silence.data(), silence.data(), discardLeft.data(), discardRight.data(), frames);
        done += frames;
    }
}

// frames must not exceed the block size given to start(), which is the largest block the plug-in
// was told to expect.
void PluginSession::process(float* inLeft, float* inRight, float* outLeft, float* outRight, int frames) {
    float* inputs[2] = {inLeft, inRight};
    float* outputs[2] = {outLeft, outRight};
    instance->process(inputs, outputs, frames);
}

void PluginSession::stop() {
    // Lets the destructor call this after an explicit stop(), or when start() was never called,
    // without switching the plug-in off twice.
    if (!running) return;
    instance->setActive(false);
    running = false;
}
