// Instances of the DLL on threads of their own, created, run and closed at the same time,
// give the same output as one after the other.
//   threads_check DLL
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "tools/host/vst_host.h"

namespace {

// Sizes both result arrays and sets the number of threads. The index doubles as program and noise
// seed: 0 to 5 select programs 0 to 5 and seeds 99 to 104.
constexpr int kInstances = 6;

// Hashes the left output of 40 noise blocks into one number. The noise depends on `program` alone,
// so two calls with the same value feed the same input; 0 stands for an instance that was not
// valid.
std::uint64_t run(const PluginLibrary& library, int program) {
    PluginInstance plugin(library);
    if (!plugin.valid()) return 0;
    plugin.setSampleRate(48000.0f);
    plugin.setProgram(program % 9);
    plugin.setActive(true);
    std::vector<float> left(256), right(256), outLeft(256), outRight(256);
    std::uint64_t digest = 1469598103934665603ull;
    std::uint32_t state = 99u + static_cast<std::uint32_t>(program);
    for (int block = 0; block < 40; ++block) {
        for (int i = 0; i < 256; ++i) {
            state = state * 1664525u + 1013904223u;
            // The shift leaves 24 bits, 0 to 16777215; less 8388608 and divided by 16777216, that
            // is -0.5 to just under 0.5.
            left[i] = static_cast<float>(static_cast<std::int32_t>(state >> 8) - (1 << 23)) / (1 << 24);
            right[i] = -left[i] * 0.5f;
        }
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        plugin.process(inputs, outputs, 256);
        for (const float sample : outLeft) {
            std::uint32_t bits;
            std::memcpy(&bits, &sample, sizeof bits);
            digest = (digest ^ bits) * 1099511628211ull;
        }
    }
    return digest;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: threads_check DLL\n");
        return 2;
    }
    const PluginLibrary library(argv[1]);
    if (!library.loaded()) {
        std::fprintf(stderr, "%s\n", library.error().c_str());
        return 1;
    }
    std::uint64_t alone[kInstances];
    for (int i = 0; i < kInstances; ++i) alone[i] = run(library, i);
    std::uint64_t together[kInstances] = {};
    std::vector<std::thread> threads;
    // `i` is captured by value because the loop goes on changing it; a thread writes just its own
    // element, so no lock is needed.
    for (int i = 0; i < kInstances; ++i) threads.emplace_back([&, i] { together[i] = run(library, i); });
    for (std::thread& thread : threads) thread.join();
    int failures = 0;
    for (int i = 0; i < kInstances; ++i) {
        // Without the test for 0, an instance invalid in both runs would pass as 0 == 0.
        if (alone[i] == 0 || alone[i] != together[i]) ++failures;
    }
    std::printf("%d of %d instances on threads differ from their run alone\n", failures, kInstances);
    return failures == 0 ? 0 : 1;
}
