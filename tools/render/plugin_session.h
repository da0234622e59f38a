// One instance of the plug-in, driven as a host drives it for an offline render.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tools/host/vst_host.h"
#include "tools/render/options.h"

// Quorvane.so in $QUORVANE_VST_DIR (else ~/.vst) when it is there, else the one installed
// with this program (<prefix>/lib/vst), else the build tree's; throws RenderError when
// none exists.
std::string defaultPluginPath();

class PluginSession {
public:
    // Loads and opens; a library that is missing or no plug-in is a UsageError when the user
    // named it, else a RenderError.
    PluginSession(const std::string& libraryPath, bool namedByUser);
    const std::string& path() const { return libraryPath; }
    ~PluginSession();

    // A program by number or by name (exact first, then ignoring case); throws UsageError.
    void selectProgram(const std::string& numberOrName);
    // A parameter by its host name, the value as chooseSetting() takes it; throws UsageError.
    // Answers what a frequency given in Hz landed on, else "".
    std::string applySetting(const SettingText& setting);

    // Programs with their numbers, then each parameter's name, display text and label.
    void printListing(std::ostream& out);

    // Sample rate and block size, then the plug-in is switched on and run over enough silence
    // for a program change's mute to pass, so that the first real sample comes out processed.
    void start(float sampleRate, int blockSize);
    // Up to the block size given to start(); the buffers may be the same.
    void process(float* inLeft, float* inRight, float* outLeft, float* outRight, int frames);
    void stop();

    static constexpr int kProgramMuteSamples = 2048;

private:
    std::string libraryPath;
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<PluginInstance> instance;
    bool running = false;
};
