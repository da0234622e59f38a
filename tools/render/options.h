// The renderer's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class SampleFormat { sameAsInput, float32, pcm24, pcm16 };

struct ParameterSetting {
    std::string name;  // as the user typed it; matched against the plug-in's names later
    float value;
};

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool list = false;
    std::string pluginPath;              // empty: the installed plug-in, then the build tree's
    std::optional<std::string> program;  // a number or a program name
    std::vector<ParameterSetting> settings;  // in command-line order
    int blockSize = 512;
    SampleFormat format = SampleFormat::sameAsInput;
    std::string testSignalPath;  // --make-test-signal
    std::string input;
    std::string output;
};

// Throws RenderError with a one-line message for anything malformed.
RenderOptions parseOptions(const std::vector<std::string>& arguments);

const char* usageText();
