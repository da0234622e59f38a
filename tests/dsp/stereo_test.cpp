// A chain per channel: with Monomode in its first state, each output of the stereo layout
// must be, bit for bit, what the one-chain processor gives for that channel's input with
// Monomode at Left (or Right), whatever the program, rate, block size and automation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp_test_support.h"

namespace {

constexpr float kLeft = 0.5f, kRight = 1.0f;

// A parameter write at a frame, or a program change (param < 0: program `value`).
struct Write {
    std::size_t frame;
    int param;
    float value;
};

// Changes that reach every part of the chain: tuning, shapes, routing, the bypasses, the
// output stage's drive, a program change with its mute.
const std::vector<Write> kAutomation = {
    {301, kGain1, 0.9f},     {517, kFreq2, 0.15f},  {700, kSolo1, 1.0f},     {811, kSolo1, 0.0f},
    {812, kBypass2, 1.0f},   {990, kBypass2, 0.0f}, {1003, kDrivemod, 1.0f}, {1201, kBypass, 1.0f},
    {1210, kBypass, 0.0f},   {1333, kFlip, 0.6f},   {1500, -1, 4.0f},        {1777, kDyn1, 0.8f},
    {2049, kHighpass, 0.7f}, {2300, kOutvol, 1.0f}, {2601, -1, 7.0f},
};

struct Automated {
    Processor processor;
    float monomode;  // what the writes keep Monomode at
    Stereo out;

    Automated(ChannelLayout layout, float mode, int program, float rate, std::size_t frames)
        : processor(layout), monomode(mode), out(frames) {
        loadProgram(processor, program);
        processor.setParameter(kMonomode, monomode);
        processor.setSampleRate(rate);
    }
    void apply(const Write& w) {
        if (w.param >= 0) return processor.setParameter(w.param, w.value);
        processor.raiseProgramMute();
        loadProgram(processor, static_cast<int>(w.value));
        processor.setParameter(kMonomode, monomode);
    }
    // In blocks of `block` frames, cut where a write falls.
    void process(const Stereo& in, std::size_t block, const std::vector<Write>& writes) {
        std::size_t next = 0;
        for (std::size_t pos = 0; pos < in.size();) {
            while (next < writes.size() && writes[next].frame == pos) apply(writes[next++]);
            std::size_t end = std::min(pos + block, in.size());
            if (next < writes.size()) end = std::min(end, writes[next].frame);
            const float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
            float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
            processor.process(ins, outs, static_cast<std::int32_t>(end - pos));
            pos = end;
        }
    }
};

// The first frame whose bits differ, or -1.
long firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(a.size());
}

// Noise with loud stretches that drive the stages hard, different on the two channels.
Stereo testInput(std::size_t frames) {
    Stereo in = noise(frames, 0.5f, 7);
    for (std::size_t i = 400; i < 600 && i < frames; ++i) in.left[i] *= 6.0f;
    for (std::size_t i = 900; i < 1100 && i < frames; ++i) in.right[i] *= 6.0f;
    return in;
}

// The stereo layout against one-chain processors at Left and at Right, fed the same; each
// channel is compared with its own output of them, so that bypassed frames count too.
void expectEachChannelIsTheOneChain(int program, float rate, std::size_t block, const Stereo& in,
                                    const std::vector<Write>& writes) {
    Automated stereo(ChannelLayout::chainPerChannel, 0.0f, program, rate, in.size());
    Automated left(ChannelLayout::oneChain, kLeft, program, rate, in.size());
    Automated right(ChannelLayout::oneChain, kRight, program, rate, in.size());
    for (Automated* r : {&stereo, &left, &right}) r->process(in, block, writes);
    EXPECT_EQ(firstDifference(stereo.out.left, left.out.left), -1) << "left channel";
    EXPECT_EQ(firstDifference(stereo.out.right, right.out.right), -1) << "right channel";
}

TEST(StereoLayout, EachChannelIsTheOneChainForEveryProgramRateAndBlockSize) {
    const Stereo in = testInput(3000);
    for (int program = 0; program < kNumPrograms; ++program)
        for (float rate : {22050.0f, 44100.0f, 96000.0f})
            for (std::size_t block : {1u, 2u, 3u, 7u, 8u, 64u, 129u, 512u}) {
                SCOPED_TRACE(testing::Message() << "program " << program << ", " << rate << " Hz, blocks of " << block);
                expectEachChannelIsTheOneChain(program, rate, block, in, {});
                expectEachChannelIsTheOneChain(program, rate, block, in, kAutomation);
            }
}

// A NaN on one channel clears that channel's chain after the block, as the one chain
// would; the other channel's chain goes on untouched.
TEST(StereoLayout, ANonFiniteInputResetsOnlyItsOwnChannel) {
    for (bool leftBad : {true, false}) {
        Stereo in = testInput(2000);
        (leftBad ? in.left : in.right)[700] = std::numeric_limits<float>::quiet_NaN();
        (leftBad ? in.left : in.right)[701] = std::numeric_limits<float>::infinity();
        for (std::size_t block : {1u, 100u, 512u}) {
            SCOPED_TRACE(testing::Message() << (leftBad ? "left" : "right") << " input, blocks of " << block);
            expectEachChannelIsTheOneChain(3, 44100.0f, block, in, kAutomation);
        }
    }
}

// Monomode's other two states are the one chain's, in the stereo layout too; coming back
// to the first state, the left chain goes on where the one chain was.
TEST(StereoLayout, LeftAndRightStatesAreTheOneChainsAndSwitchingBackContinues) {
    const Stereo in = testInput(2000);
    // Blocks of 1 and 2 too: the one chain takes them sample by sample, the stereo layout
    // in runs.
    for (float mode : {kLeft, kRight})
        for (std::size_t block : {1u, 2u, 256u}) {
            Automated stereo(ChannelLayout::chainPerChannel, mode, 1, 48000.0f, in.size());
            Automated one(ChannelLayout::oneChain, mode, 1, 48000.0f, in.size());
            stereo.process(in, block, kAutomation);
            one.process(in, block, kAutomation);
            EXPECT_EQ(firstDifference(stereo.out.left, one.out.left), -1) << mode << ", blocks of " << block;
            EXPECT_EQ(firstDifference(stereo.out.right, one.out.right), -1) << mode << ", blocks of " << block;
        }
    Automated stereo(ChannelLayout::chainPerChannel, kLeft, 2, 44100.0f, in.size());
    Automated one(ChannelLayout::oneChain, kLeft, 2, 44100.0f, in.size());
    const std::vector<Write> toStereoAndBack = {
        {777, kMonomode, 0.0f}, {1400, kMonomode, kLeft}, {1601, kMonomode, 0.0f}};
    stereo.process(in, 128, toStereoAndBack);
    one.process(in, 128, {});
    EXPECT_EQ(firstDifference(stereo.out.left, one.out.left), -1);
    // The right chain starts from the one chain's state: no jump in the right output.
    EXPECT_LT(std::fabs(stereo.out.right[777] - stereo.out.right[776]), 0.5f);
}

}  // namespace
