// Several inputs rendered into one folder at once, one plug-in instance per file on the
// machine's cores, with one progress line and a summary; a file that fails is reported and
// the others go on.
#pragma once

#include <memory>

#include "tools/render/options.h"
#include "tools/render/plugin_session.h"

// Makes a plug-in session with the options' program and settings, quietly; for the workers.
using SessionMaker = std::unique_ptr<PluginSession> (*)(const RenderOptions& options);

// Answers the exit status: 0 when every file was rendered, else 1. Throws UsageError for
// inputs that would land on the same output.
int renderBatch(const RenderOptions& options, SessionMaker makeSession);
