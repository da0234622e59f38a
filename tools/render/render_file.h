// One input rendered through a prepared plug-in into one output, as a host would: the
// plug-in started at the file's rate, the file in blocks, the output committed when done.
#pragma once

#include <sndfile.h>

#include <functional>
#include <string>
#include <vector>

#include "tools/render/options.h"
#include "tools/render/plugin_session.h"

struct RenderProgress {
    std::function<void(sf_count_t totalFrames, int sampleRate)> started;
    std::function<void(sf_count_t framesDone)> advanced;
};

// Throws RenderError or UsageError; answers notes for the user, one line each.
std::vector<std::string> renderFile(PluginSession& session, const std::string& input, const std::string& output,
                                    const RenderOptions& options, const RenderProgress& progress);
