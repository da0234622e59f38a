// The renderer's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/cli/choices.h"

enum class SampleFormat { sameAsInput, float32, pcm24, pcm16 };

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool list = false;
    bool verbose = false;                // say which plug-in was loaded
    std::string pluginPath;              // empty: the installed plug-in, then the build tree's
    std::optional<std::string> program;  // a number or a program name
    std::vector<SettingText> settings;   // in command-line order, matched against the plug-in's names later
    int blockSize = 512;
    SampleFormat format = SampleFormat::sameAsInput;
    std::string testSignalPath;  // --make-test-signal
    std::string input;
    std::string output;
    std::string outputFolder;         // -o: every input into this folder, under its own name
    std::vector<std::string> inputs;  // with -o
};

// Throws UsageError with a one-line message for anything malformed.
RenderOptions parseOptions(const std::vector<std::string>& arguments);

const char* usageText();
