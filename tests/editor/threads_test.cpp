// The editor under concurrent use, as a host drives it: audio on one thread, automation
// and program changes on another, the window opened, idled, clicked and closed on a
// third. The sanitizer builds (thread, address) are what judge this test.
#include <atomic>
#include <random>
#include <thread>

#include "editor_fixture.h"

namespace {

TEST(EditorThreads, NotificationsMeetOpenIdleAndClose) {
    setPlatformKind(PlatformKind::Headless);
    auto effect = std::make_unique<Quorvane>(HostRecorder::callback);
    auto* editor = static_cast<GUIEditor*>(effect->getEditor());
    effect->setSampleRate(48000.0f);
    effect->resume();
    std::atomic<bool> stop{false};

    std::thread audio([&] {
        std::vector<float> left(256, 0.25f), right(256, -0.25f), outL(256), outR(256);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outL.data(), outR.data()};
        while (!stop.load()) effect->processReplacing(in, out, 256);
    });

    std::thread automation([&] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        for (int round = 0; !stop.load(); ++round) {
            for (int index = 0; index < kNumParams; ++index) effect->setParameter(index, value(random));
            if (round % 16 == 0) effect->setProgram(round / 16 % kNumPrograms);
            if (round % 64 == 0) {
                char name[] = "Renamed";
                effect->setProgramName(name);
            }
        }
    });

    // The window's thread: open, idle, user edits, close, over and over.
    for (int cycle = 0; cycle < 60; ++cycle) {
        ASSERT_TRUE(editor->open(kParentWindow));
        HeadlessWindow* window = headlessWindowOf(editor->getFrame());
        for (int step = 0; step < 10; ++step) {
            editor->idle();
            window->click(64, 49);                 // Solo1
            window->mouseDown(144, 44, kLButton);  // drag Gain1
            window->mouseMove(144, 30, kLButton);
            window->mouseUp(144, 30, kLButton);
            if (step == 5) window->click(28, 15);  // the help panel
        }
        editor->close();
        editor->idle();
    }
    stop.store(true);
    audio.join();
    automation.join();
    HostRecorder::instance().take();
    effect.reset();
}

}  // namespace
