// Several host threads at once on one instance: the audio thread processing, two threads
// writing parameters, one switching and renaming programs while reading names back, and
// one opening, idling and closing the editor; and the editors of many instances opened
// and closed on threads of their own, sharing the process's images. Meant to be run
// under AddressSanitizer and ThreadSanitizer too.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/factory_programs.h"
#include "tests/validation/validation_support.h"

namespace {

using validation::report;

// Names are always written whole; a reader must only ever see one of these or a factory
// name, never a mix of two.
const char* const kNames[] = {"Alpha alpha alpha", "Bb", "Cccccccccccccccccccccc", "Delta 4", "E"};

TEST(Threads, ProcessingParametersProgramsAndEditorAtOnce) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    validation::XParent parent;
    PluginInstance plugin(pluginLibrary());
    ASSERT_TRUE(plugin.valid());
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(256);
    plugin.setActive(true);

    std::set<std::string> allowed(std::begin(kNames), std::end(kNames));
    for (int n = 0; n < kNumPrograms; ++n) allowed.insert(kFactoryPrograms[n].name);

    const auto runFor =
        std::chrono::milliseconds(static_cast<int>(1500 * std::clamp(validation::effort() * 2, 0.2, 1.0)));
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0}, writes{0}, programChanges{0}, nameReads{0}, editorCycles{0};
    std::atomic<int> tornNames{0}, nonFinite{0};
    std::string firstTorn, firstNonFinite;

    std::thread audio([&] {
        StereoBuffer in(256), out(256);
        for (int i = 0; i < 256; ++i) in.left[i] = in.right[i] = static_cast<float>(std::sin(i * 0.1));
        while (!stop.load()) {
            plugin.process(in.channels, out.channels, 256);
            for (float x : out.left) {
                if (std::isfinite(x)) continue;
                if (nonFinite.fetch_add(1) == 0) {  // what the parameters were when it happened
                    for (int i = 0; i < kNumParams; ++i) firstNonFinite += " " + std::to_string(plugin.getParameter(i));
                }
            }
            blocks.fetch_add(1);
        }
    });
    auto writer = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> index(0, kNumParams - 1);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        while (!stop.load()) {
            const int i = index(random);
            plugin.setParameter(i, i == kBypass ? 0.0f : value(random));
            (void)plugin.getParameter(index(random));
            (void)plugin.parameterDisplay(index(random));
            writes.fetch_add(1);
        }
    };
    std::thread writer1(writer, 1u), writer2(writer, 2u);
    std::thread programs([&] {
        std::mt19937 random(3);
        int k = 0;
        while (!stop.load()) {
            plugin.setProgram(static_cast<VstInt32>(random() % kNumPrograms));
            plugin.setProgramName(kNames[k++ % 5]);
            programChanges.fetch_add(1);
            for (int n = 0; n < 4; ++n) {
                const std::string seen =
                    n == 0 ? plugin.programName() : plugin.programNameIndexed(random() % kNumPrograms);
                nameReads.fetch_add(1);
                if (allowed.count(seen) == 0 && tornNames.fetch_add(1) == 0) firstTorn = seen;
            }
        }
    });
    // A second reader of names, on a thread of its own, sees renames as they happen.
    std::thread reader([&] {
        std::mt19937 random(4);
        while (!stop.load()) {
            const std::string seen = plugin.programNameIndexed(random() % kNumPrograms);
            nameReads.fetch_add(1);
            if (allowed.count(seen) == 0) tornNames.fetch_add(1);
        }
    });
    std::thread editor([&] {
        while (!stop.load()) {
            plugin.dispatch(effEditOpen, 0, 0, parent.available() ? parent.handle() : nullptr);
            for (int k = 0; k < 5; ++k) plugin.dispatch(effEditIdle);
            plugin.dispatch(effEditClose);
            editorCycles.fetch_add(1);
        }
    });
    // Run for the planned time, and on until every thread has done some work (a slow
    // scheduler, as under valgrind, may hold one back), but never longer than 20 s.
    const auto start = std::chrono::steady_clock::now();
    auto everyoneRan = [&] {
        return blocks.load() > 0 && writes.load() > 1 && programChanges.load() > 0 && nameReads.load() > 0 &&
               editorCycles.load() > 0;
    };
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20) &&
           (std::chrono::steady_clock::now() - start < runFor || !everyoneRan())) {
        parent.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop.store(true);
    for (std::thread* t : {&audio, &writer1, &writer2, &programs, &reader, &editor}) t->join();

    EXPECT_EQ(tornNames.load(), 0) << "a reader saw \"" << firstTorn << "\"";
    EXPECT_EQ(nonFinite.load(), 0) << "non-finite output samples; parameters then:" << firstNonFinite;
    EXPECT_TRUE(everyoneRan()) << blocks.load() << " blocks, " << writes.load() << " writes, " << programChanges.load()
                               << " program changes, " << nameReads.load() << " name reads, " << editorCycles.load()
                               << " editor cycles";
    report("threads", "blocks processed", static_cast<double>(blocks.load()));
    report("threads", "parameter writes", static_cast<double>(writes.load()));
    report("threads", "program changes and renames", static_cast<double>(programChanges.load()));
    report("threads", "program-name reads", static_cast<double>(nameReads.load()));
    report(
        "threads",
        parent.available() ? "editor open/idle/close cycles (X window)" : "editor open/idle/close cycles (no window)",
        static_cast<double>(editorCycles.load()));
}

// A host with an editor thread per instance: 16 instances, each opening, idling and
// closing its own editor on its own thread at once. The images all editors share must
// outlive every view that shows them, whichever thread lets go last.
TEST(Threads, EditorsOfManyInstancesOnThreadsOfTheirOwn) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    constexpr int kInstances = 16;
    const int cycles = validation::scaled(600);
    std::vector<std::unique_ptr<validation::XParent>> parents;
    std::vector<std::unique_ptr<PluginInstance>> plugins;
    for (int n = 0; n < kInstances; ++n) {
        parents.push_back(std::make_unique<validation::XParent>());
        plugins.push_back(validation::newInstance());
        ASSERT_TRUE(plugins.back()->valid());
    }
    std::atomic<int> opened{0}, closed{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < kInstances; ++n) {
        threads.emplace_back([&, n] {
            PluginInstance& plugin = *plugins[n];
            void* parent = parents[n]->available() ? parents[n]->handle() : nullptr;
            for (int k = 0; k < cycles; ++k) {
                if (plugin.dispatch(effEditOpen, 0, 0, parent) != 0) opened.fetch_add(1);
                plugin.dispatch(effEditIdle);
                plugin.setParameter(k % kNumParams, static_cast<float>(k % 7) / 6.0f);
                plugin.dispatch(effEditIdle);
                plugin.dispatch(effEditClose);
                closed.fetch_add(1);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(closed.load(), kInstances * cycles);
    if (parents.front()->available()) {
        EXPECT_EQ(opened.load(), kInstances * cycles);
    }
    // Every editor still opens and draws afterwards: the shared images are intact.
    validation::XParent parent;
    if (parent.available()) {
        EXPECT_NE(plugins.front()->dispatch(effEditOpen, 0, 0, parent.handle()), 0);
        plugins.front()->dispatch(effEditIdle);
        plugins.front()->dispatch(effEditClose);
    }
    plugins.clear();
    report("threads",
           parent.available() ? "editor cycles of 16 instances on 16 threads (X windows)"
                              : "editor cycles of 16 instances on 16 threads (no window)",
           static_cast<double>(closed.load()));
}

}  // namespace
