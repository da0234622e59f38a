// Life cycle as hosts drive it: every order of the set-up, switching, processing, program
// and editor calls on fresh instances, many instances at once and on several threads, and
// the library loaded and unloaded again and again in one process.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/validation/validation_support.h"

namespace {

using validation::report;
using validation::scaled;

enum Step { kOpen, kSampleRate, kBlockSize, kMainsOn, kMainsOff, kProcess, kProgram, kEditorOpen, kEditorClose };
constexpr int kSteps = 9;

bool allFinite(const StereoBuffer& b) {
    for (int i = 0; i < b.frames(); ++i)
        if (!std::isfinite(b.left[i]) || !std::isfinite(b.right[i])) return false;
    return true;
}

// Runs one order on a fresh instance, then closes it without undoing anything.
// Returns an empty string or what went wrong.
std::string runOrder(const std::array<int, kSteps>& order, void* parent) {
    PluginInstance plugin(pluginLibrary());
    if (!plugin.valid()) return "no instance";
    bool editorOpen = false;
    StereoBuffer in(64, 0.25f, -0.5f), out(64);
    for (int step : order) {
        switch (step) {
            case kOpen: plugin.dispatch(effOpen); break;
            case kSampleRate: plugin.setSampleRate(48000.0f); break;
            case kBlockSize: plugin.setBlockSize(64); break;
            case kMainsOn: plugin.setActive(true); break;
            case kMainsOff: plugin.setActive(false); break;
            case kProcess:
                plugin.process(in.channels, out.channels, 64);
                if (!allFinite(out)) return "non-finite output";
                break;
            case kProgram:
                plugin.setProgram(4);
                plugin.setProgramName("order");
                break;
            case kEditorOpen:
                plugin.dispatch(effEditOpen, 0, 0, parent);
                editorOpen = true;
                break;
            case kEditorClose:
                plugin.dispatch(effEditClose);
                editorOpen = false;
                break;
        }
        if (editorOpen) plugin.dispatch(effEditIdle);
    }
    if (plugin.program() != 4) return "program lost";
    plugin.close();
    return {};
}

std::string describe(const std::array<int, kSteps>& order) {
    static const char* const names[kSteps] = {"open",    "rate",    "block",       "on",          "off",
                                              "process", "program", "editor-open", "editor-close"};
    std::string text;
    for (int step : order) text += std::string(names[step]) + " ";
    return text;
}

// Every order of the nine steps with no parent window (the editor must refuse or cope),
// and an even spread of them with a real parent window when an X server is there. The
// 9! orders are dealt out to four shards so that each test stays short.
constexpr int kShards = 4;

class EveryOrder : public ::testing::TestWithParam<int> {};

TEST_P(EveryOrder, OfTheHostCalls) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    const int shard = GetParam();
    validation::XParent parent;
    std::array<int, kSteps> order;
    for (int k = 0; k < kSteps; ++k) order[k] = k;
    const int total = 362880;  // 9!
    const int stride = kShards * std::max(1, static_cast<int>(std::lround(1.0 / validation::effort())));
    const int windowStride = std::max(1, total / scaled(400));
    int tried = 0, withWindow = 0, index = 0, failures = 0;
    do {
        if (index % stride == shard) {
            const std::string problem = runOrder(order, nullptr);
            ++tried;
            if (!problem.empty() && ++failures <= 5) ADD_FAILURE() << describe(order) << ": " << problem;
        }
        if (parent.available() && index % windowStride == 0 && (index / windowStride) % kShards == shard) {
            const std::string problem = runOrder(order, parent.handle());
            parent.pump();
            ++withWindow;
            if (!problem.empty() && ++failures <= 5) ADD_FAILURE() << describe(order) << "(window): " << problem;
        }
        ++index;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(failures, 0);
    report("lifecycle", "call orders", tried);
    report("lifecycle", "call orders with a real parent window", withWindow);
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, EveryOrder, ::testing::Range(0, kShards));

// A host that processes before it ever sets a rate or a block size, or switches on.
TEST(Lifecycle, ProcessingBeforeAnySetUp) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    PluginInstance plugin(pluginLibrary());
    ASSERT_TRUE(plugin.valid());
    StereoBuffer in(512, 0.5f, -0.25f), out(512);
    for (int i = 0; i < 512; ++i) in.left[i] = static_cast<float>(std::sin(i * 0.05));
    plugin.process(in.channels, out.channels, 512);
    // Program 0 with no rate set: the output is the dry mono sum; in the stereo plug-in
    // each channel's own dry signal.
    for (int i = 0; i < 512; ++i) {
        if (kPluginVariant == Variant::stereo) {
            ASSERT_NEAR(out.left[i], in.left[i], 1e-6) << i;
            ASSERT_NEAR(out.right[i], in.right[i], 1e-6) << i;
            continue;
        }
        const float expected = (in.left[i] + in.right[i]) * 0.5f;
        ASSERT_NEAR(out.left[i], expected, 1e-6) << i;
        ASSERT_EQ(out.left[i], out.right[i]) << i;
    }
    report("lifecycle", "instances processed before set-up", 1);
}

void exercise(PluginInstance& plugin, int seed) {
    plugin.dispatch(effOpen);
    plugin.setSampleRate(seed % 2 == 0 ? 44100.0f : 96000.0f);
    plugin.setBlockSize(256);
    plugin.setActive(true);
    plugin.setProgram(seed % kNumPrograms);
    StereoBuffer in(256, 0.3f, 0.1f), out(256);
    for (int k = 0; k < 4; ++k) plugin.process(in.channels, out.channels, 256);
    plugin.setActive(false);
}

TEST(Lifecycle, HundredInstancesSomeOnSeveralThreads) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    constexpr int kHeld = 40, kThreads = 6, kPerThread = 10;
    std::vector<std::unique_ptr<PluginInstance>> held;
    for (int n = 0; n < kHeld; ++n) {
        held.push_back(validation::newInstance());
        ASSERT_TRUE(held.back()->valid());
        exercise(*held.back(), n);
    }
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            for (int n = 0; n < kPerThread; ++n) {
                PluginInstance plugin(pluginLibrary());
                if (!plugin.valid()) continue;
                exercise(plugin, t * kPerThread + n);
                made.fetch_add(1);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(made.load(), kThreads * kPerThread);
    std::shuffle(held.begin(), held.end(), std::mt19937(7));
    held.clear();
    report("lifecycle", "instances", kHeld + made.load());
}

// The library loaded, used with its editor and unloaded 50 times, in a process of its own
// (this program started again) where nothing else holds the library or what it loads: a
// private copy of the file makes sure each dlclose really unmaps it, and the heap must not
// grow from load to load.
void loadUseUnload(int cycles, int& done, std::size_t& growth) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::temp_directory_path() / ("quorvane-unload-" + std::to_string(getpid()) + ".so");
    fs::copy_file(QUORVANE_PLUGIN_PATH, copy, fs::copy_options::overwrite_existing);
    validation::XParent parent;
    std::size_t heapAfterWarmUp = 0;
    done = 0;
    for (int n = 0; n < cycles; ++n) {
        {
            PluginLibrary library(copy.string());
            ASSERT_TRUE(library.loaded()) << library.error();
            PluginInstance plugin(library);
            ASSERT_TRUE(plugin.valid());
            exercise(plugin, n);
            ERect* rect = nullptr;
            plugin.dispatch(effEditGetRect, 0, 0, &rect);
            plugin.dispatch(effEditOpen, 0, 0, parent.available() ? parent.handle() : nullptr);
            plugin.dispatch(effEditIdle);
            plugin.dispatch(effEditClose);
            parent.pump();
            plugin.close();
        }
        void* still = dlopen(copy.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (still != nullptr) {
            dlclose(still);
            ADD_FAILURE() << "the library stays mapped after dlclose (cycle " << n << ")";
            break;
        }
        ++done;
        if (n == 4) heapAfterWarmUp = mallinfo2().uordblks;
    }
    const std::size_t heapAtEnd = mallinfo2().uordblks;
    fs::remove(copy);
    growth = heapAfterWarmUp != 0 && heapAtEnd > heapAfterWarmUp ? heapAtEnd - heapAfterWarmUp : 0;
}

TEST(Lifecycle, LoadUseUnloadFiftyTimes) {
    if (validation::isolatedRun()) {
        // The run inside the process of its own: report the figures to the parent.
        int done = 0;
        std::size_t growth = 0;
        loadUseUnload(50, done, growth);
        std::printf("isolated: %d cycles, heap growth %zu bytes\n", done, growth);
        // Allocator and loader bookkeeping wobble a little; a leak per load grows steadily.
        EXPECT_LT(growth, 64u * 1024u) << "heap grew by " << growth << " bytes over 45 loads";
        return;
    }
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    const std::string problem = validation::inOwnProcess("Lifecycle.LoadUseUnloadFiftyTimes");
    EXPECT_EQ(problem, "") << "the load-use-unload run in a process of its own failed (its output is above)";
    report("lifecycle", "load-use-unload cycles (own process)", 50);
}

}  // namespace
