// Shared pieces of the validation suite: the plug-in loaded once, instances set up the
// way hosts do, rendering helpers, a child-process runner, an X parent window for the
// editor and the per-group summary printed at the end of the run.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/parameters.h"
#include "tests/host/plugin_fixture.h"

struct _XDisplay;

namespace validation {

// Scales the number of cases: 1 in a normal build, less under sanitizers and valgrind
// (QUORVANE_VALIDATION_EFFORT overrides it). Always at least 1 case.
double effort();
int scaled(int cases);

// Counts what a group tried; every count is printed as one line per group at the end.
void report(const std::string& group, const std::string& what, double amount);

// A fresh instance of the plug-in; null effect when the entry point refused.
std::unique_ptr<PluginInstance> newInstance();

// Loads the 25 values of a factory program through setParameter, without the silence
// that a program change brings.
void loadFactoryValues(PluginInstance& plugin, int program);

// A mono test signal: sine plus a little deterministic noise.
std::vector<float> testSignal(int frames, double sampleRate, std::uint32_t seed = 1);

// Feeds `input` to both channels in calls of the given sizes (cycled; a size of 0 is a
// call with no frames between two real ones) and returns the left output. Each call gets
// buffers of its own, as hosts hand over different memory every time.
std::vector<float> render(PluginInstance& plugin, const std::vector<float>& input, const std::vector<int>& sizes);

// Runs fn in a forked child; a crash or a failed check becomes the returned message,
// success an empty string. fn returns its own failure text or an empty string.
std::string inChild(const std::function<std::string()>& fn, int timeoutSeconds = 30);

// Runs the named test of this program again in a process of its own, where nothing of
// this run is loaded (QUORVANE_VALIDATION_ISOLATED is set there); a failure there becomes
// the returned message, success an empty string.
std::string inOwnProcess(const std::string& testName, int timeoutSeconds = 120);
// Whether this is such a run.
bool isolatedRun();

// A mapped top-level X window to parent the editor. Uses $DISPLAY, or starts a private
// Xvfb when none is set and the server is installed; available() is false otherwise.
class XParent {
public:
    XParent();
    ~XParent();
    XParent(const XParent&) = delete;
    XParent& operator=(const XParent&) = delete;
    bool available() const { return window != 0; }
    void* handle() const { return reinterpret_cast<void*>(window); }
    void pump();  // handles pending events of the parent's connection

private:
    ::_XDisplay* display = nullptr;
    unsigned long window = 0;
};

// Whether an X server can be reached (possibly a private one started for this process).
bool haveX();
const char* noXReason();

}  // namespace validation

#define SKIP_WITHOUT_X()                                                       \
    do {                                                                       \
        if (!::validation::haveX()) GTEST_SKIP() << ::validation::noXReason(); \
    } while (0)
