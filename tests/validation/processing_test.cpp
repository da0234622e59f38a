// Processing as different hosts call it: any block size, in-place buffers, every rate and
// program, hostile signals, and automation at block boundaries.
#include <cmath>
#include <cstring>
#include <random>

#include "model/factory_programs.h"
#include "tests/validation/validation_support.h"

namespace {

using validation::render;
using validation::report;

// The rate and block size are set while the instance is still inactive, and the values go in as
// parameter writes once it is active. That is not a program change, so a test that wants one calls
// setProgram on top of this.
std::unique_ptr<PluginInstance> preparedInstance(int program, float rate = 44100.0f) {
    auto plugin = validation::newInstance();
    plugin->setSampleRate(rate);
    plugin->setBlockSize(8192);
    plugin->setActive(true);
    validation::loadFactoryValues(*plugin, program);
    return plugin;
}

// Comparing bytes is stricter than == on floats in one way and looser in another: +0 and -0 count
// as different, while two NaNs with the same bits count as equal. The sizes are compared first, so
// memcmp cannot read past the shorter vector.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The chain carries its state from block to block, so how the host cuts the stream must
// not change a single bit; a program change is part of the stream, with its silence.
TEST(Processing, BlockSizesGiveTheSameBitsAsOneLongBlock) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    // 24653 frames: three blocks of 8192 and 77 over, so the larger patterns end in a part block.
    // The reference takes them in one call, far above the 8192 that preparedInstance announced.
    constexpr int kFrames = 3 * 8192 + 77;
    const std::vector<float> input = validation::testSignal(kFrames, 44100.0);
    // The fixed seed gives the same block sizes on each run, so a failure can be repeated.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> size(1, 3000);
    std::vector<int> randomSizes(200);
    for (int& n : randomSizes) n = size(random);
    const std::vector<std::vector<int>> patterns = {{0, 64}, {1}, {2}, {3}, {64}, {511}, {4096}, {8192}, randomSizes};
    int cases = 0;
    for (int program : {1, 3, 6, 7, 8}) {
        auto reference = preparedInstance(program);
        // The program's values are already loaded; this call puts a program change at the start of
        // the stream. The instances under test get it at the same point, so its silence falls on
        // the same frames.
        reference->setProgram(program);
        const std::vector<float> expected = render(*reference, input, {kFrames});
        for (const auto& sizes : patterns) {
            auto plugin = preparedInstance(program);
            plugin->setProgram(program);
            EXPECT_TRUE(sameBits(render(*plugin, input, sizes), expected))
                << "program " << program << ", first block size " << sizes[0] << (sizes.size() > 2 ? " (random)" : "");
            ++cases;
        }
    }
    report("processing", "block-size cases", cases);
}

// Two instances with the same history get the same samples, one with separate outputs and one
// writing over its own input. If processing wrote an output sample before it had finished reading
// the input at that place, the two results would part.
TEST(Processing, InPlaceBuffersGiveTheSameResult) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    constexpr int kFrames = 4096;
    int cases = 0;
    for (int program = 0; program < kNumPrograms; ++program) {
        for (float monomode : {0.0f, 0.5f, 1.0f}) {
            StereoBuffer apart(kFrames), outputs(kFrames), shared(kFrames);
            for (int i = 0; i < kFrames; ++i) {
                // Left and right differ in level, shape and frequency, so swapped or merged
                // channels cannot pass unseen. Both buffers are filled before either call, because
                // the in-place one loses its input.
                apart.left[i] = shared.left[i] = static_cast<float>(0.7 * std::sin(i * 0.01));
                apart.right[i] = shared.right[i] = static_cast<float>(0.4 * std::cos(i * 0.003));
            }
            auto a = preparedInstance(program);
            auto b = preparedInstance(program);
            a->setParameter(kMonomode, monomode);
            b->setParameter(kMonomode, monomode);
            a->process(apart.channels, outputs.channels, kFrames);
            b->process(shared.channels, shared.channels, kFrames);
            EXPECT_EQ(std::memcmp(outputs.left.data(), shared.left.data(), kFrames * sizeof(float)), 0) << program;
            EXPECT_EQ(std::memcmp(outputs.right.data(), shared.right.data(), kFrames * sizeof(float)), 0) << program;
            // The bypass keeps the two channels apart, in place too.
            a->setParameter(kBypass, 1.0f);
            b->setParameter(kBypass, 1.0f);
            StereoBuffer in(64, 0.25f, -0.75f), out(64), same(64, 0.25f, -0.75f);
            a->process(in.channels, out.channels, 64);
            b->process(same.channels, same.channels, 64);
            EXPECT_EQ(out.left, same.left);
            EXPECT_EQ(out.right, same.right);
            // Comparing the two outputs would not notice if both were wrong in the same way. The
            // literal value does: an average of the channels would give -0.25 here, not -0.75.
            EXPECT_EQ(same.right[10], -0.75f);
            ++cases;
        }
    }
    report("processing", "in-place cases", cases);
}

// signalName indexes its table by these values, so a new kind needs its name at the same position
// there.
enum class Signal { kNoise, kSilence, kDcPositive, kDcNegative, kSquare, kLoudNoise, kLoudSquare };

// The generator is seeded afresh in each call, so a kind gives the same noise at every rate, and
// the loud noise is the plain noise times 8.
std::vector<float> makeSignal(Signal kind, int frames, double rate) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> s(static_cast<std::size_t>(frames));
    // At 44100 Hz this is 220 frames, cut down from 220.5; at 8000 Hz it is 40, so frames 0 to 39
    // are +1 and 40 to 79 are -1. The lower bound of 1 keeps the division below from dividing by
    // zero at rates under 200 Hz.
    const int halfPeriod = std::max(1, static_cast<int>(rate / 200.0));  // 100 Hz
    for (int i = 0; i < frames; ++i) {
        const float square = (i / halfPeriod) % 2 == 0 ? 1.0f : -1.0f;
        switch (kind) {
            case Signal::kNoise: s[i] = noise(random); break;
            case Signal::kSilence: s[i] = 0.0f; break;
            case Signal::kDcPositive: s[i] = 1.0f; break;
            case Signal::kDcNegative: s[i] = -1.0f; break;
            case Signal::kSquare: s[i] = square; break;
            case Signal::kLoudNoise: s[i] = 8.0f * noise(random); break;
            case Signal::kLoudSquare: s[i] = 4.0f * square; break;
        }
    }
    return s;
}

const char* signalName(Signal kind) {
    static const char* const names[] = {"noise", "silence", "+1 DC", "-1 DC", "square", "noise x8", "square x4"};
    return names[static_cast<int>(kind)];
}

// Every rate from 8 kHz to 384 kHz, every factory program, hostile signals: the output is
// always finite and never subnormal (subnormals cost a hundred times more on many CPUs).
TEST(Processing, EveryRateProgramAndSignalStaysFiniteAndNormal) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    const float rates[] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                           88200, 96000, 176400, 192000, 352800, 384000};
    const Signal signals[] = {Signal::kNoise,  Signal::kSilence,   Signal::kDcPositive, Signal::kDcNegative,
                              Signal::kSquare, Signal::kLoudNoise, Signal::kLoudSquare};
    const int frames = std::max(4096, validation::scaled(16384));
    int cases = 0, failures = 0;
    long samples = 0;
    for (float rate : rates) {
        for (int program = 0; program < kNumPrograms; ++program) {
            for (Signal kind : signals) {
                // A new instance for each case keeps the tail of one signal, or a NaN held in its
                // state, from reaching the next.
                auto plugin = validation::newInstance();
                plugin->setSampleRate(rate);
                plugin->setActive(true);
                plugin->setProgram(program);  // with its silence, as a host selects it
                const std::vector<float> input = makeSignal(kind, frames, rate);
                const std::vector<float> output = render(*plugin, input, {512});
                ++cases;
                samples += frames;
                for (int i = 0; i < frames; ++i) {
                    // Zero has a class of its own, FP_ZERO, so silent output passes.
                    const int c = std::fpclassify(output[i]);
                    if (c == FP_NAN || c == FP_INFINITE || c == FP_SUBNORMAL) {
                        // Only the first ten failures are printed, and the break below leaves a
                        // case at its first bad sample, so one NaN that spreads does not flood the
                        // log.
                        if (++failures <= 10)
                            ADD_FAILURE()
                                << "rate " << rate << ", program " << program << ", " << signalName(kind) << ": sample "
                                << i << " is " << output[i] << (c == FP_SUBNORMAL ? " (subnormal)" : "");
                        break;
                    }
                }
            }
        }
    }
    report("processing", "rate/program/signal cases", cases);
    report("processing", "samples checked for finite, normal output", static_cast<double>(samples));
}

// Automation delivered at the starts of 32-sample blocks gives the same output as one call
// sequence that applies the same changes at the same sample offsets.
TEST(Processing, AutomationInSubBlocksMatchesChangesAtTheSameOffsets) {
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    constexpr int kFrames = 32 * 400;
    const std::vector<float> input = validation::testSignal(kFrames, 48000.0, 3);
    std::mt19937 random(21);
    // Blocks run from 0 to 399, so the last possible change is at frame 12768 and at least 32
    // frames follow each change.
    std::uniform_int_distribution<int> block(0, kFrames / 32 - 1), parameter(0, kNumParams - 1);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    struct Change {
        int offset, index;
        float value;
    };
    std::vector<Change> changes;
    for (int k = 0; k < 150; ++k) {
        const int index = parameter(random);
        // Bypass is left out, so fewer than 150 changes may remain; the report at the end gives
        // the real number.
        if (index == kBypass) continue;
        // Braces evaluate their items from left to right, so the block is drawn before the value
        // and the sequence is the same with every compiler.
        changes.push_back({32 * block(random), index, value(random)});
    }
    // The loops below walk the list once, so it must be in order of offset. A stable sort keeps
    // changes at one offset as they were drawn: when two hit the same parameter, the later one
    // holds.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const Change& a, const Change& b) { return a.offset < b.offset; });

    auto stepwise = preparedInstance(2, 48000.0f);
    auto direct = preparedInstance(2, 48000.0f);
    // Host one: 32-sample blocks, each block's changes applied before it.
    std::vector<float> a;
    std::size_t next = 0;
    for (int start = 0; start < kFrames; start += 32) {
        // Testing for equality is enough, because the offsets are sorted multiples of 32 and start
        // visits each of those.
        while (next < changes.size() && changes[next].offset == start) {
            stepwise->setParameter(changes[next].index, changes[next].value);
            ++next;
        }
        const std::vector<float> part(input.begin() + start, input.begin() + start + 32);
        const std::vector<float> out = render(*stepwise, part, {32});
        a.insert(a.end(), out.begin(), out.end());
    }
    // Host two: one call from change to change.
    std::vector<float> b;
    int start = 0;
    next = 0;
    while (start < kFrames) {
        while (next < changes.size() && changes[next].offset == start) {
            direct->setParameter(changes[next].index, changes[next].value);
            ++next;
        }
        // Changes at start are used up by now, so the next offset is larger and the call is never
        // empty. With changes at 96 and 160, the calls cover 0 to 96, 96 to 160 and so on, where
        // the first host makes three calls and then two.
        const int end = next < changes.size() ? changes[next].offset : kFrames;
        const std::vector<float> part(input.begin() + start, input.begin() + end);
        const std::vector<float> out = render(*direct, part, {end - start});
        b.insert(b.end(), out.begin(), out.end());
        start = end;
    }
    // Equal bits mean that a change acts from its sample position, whatever the number of process
    // calls around it.
    EXPECT_TRUE(sameBits(a, b));
    report("processing", "automation changes at sub-block offsets", static_cast<double>(changes.size()));
}

}  // namespace
