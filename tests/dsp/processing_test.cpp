// The block loop: program-change mute, whole-effect bypass, channel modes, dry path.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp_test_support.h"

namespace {

// What setProgram does to the processor: raise the mute, then replay the values.
void changeProgram(Processor& p, int program) {
    // Raising the mute first keeps a half-loaded program from being heard if blocks run meanwhile.
    p.raiseProgramMute();
    loadProgram(p, program);
}

std::unique_ptr<Processor> ready(int program, float rate = 44100.0f) {
    auto p = makeProcessor(program);
    p->setSampleRate(rate);
    return p;
}

// Both processors get the same noise, but only one reloads its program, so after the mute they
// must agree bit for bit. Blocks of 300 put the end of the mute inside a block, at index 248 of
// the seventh.
TEST(ProgramMute, SilencesExactly2048SamplesThenRestoresGain) {
    for (bool halfGain : {false, true}) {
        auto muted = ready(0);
        auto twin = ready(0);
        if (halfGain) {
            muted->setParameter(kOutvol, 1.0f);
            twin->setParameter(kOutvol, 1.0f);
        }
        changeProgram(*muted, 0);
        // Loading the program rewrote Outvol, so it is set again here. The write must not lift the
        // silence; its gain of 0.5 counts only once the mute ends.
        if (halfGain) muted->setParameter(kOutvol, 1.0f);  // the new program's Outvol
        const Stereo in = noise(6000, 0.5f);
        const Stereo a = run(*muted, in, 300);
        const Stereo b = run(*twin, in, 300);
        for (std::size_t i = 0; i < 2048; ++i) {
            ASSERT_EQ(a.left[i], 0.0f) << i;
            ASSERT_EQ(a.right[i], 0.0f) << i;
        }
        // The chain ran on during the silence, so from sample 2049 on the output is the twin's.
        for (std::size_t i = 2048; i < in.size(); ++i) ASSERT_EQ(a.left[i], b.left[i]) << i;
        // Rules out a pass in which both outputs are merely silent.
        EXPECT_NE(a.left[2048], 0.0f);
        EXPECT_FALSE(muted->derived().programMuteActive);
        EXPECT_EQ(muted->derived().programMuteCount, 0);
        EXPECT_EQ(muted->derived().outputGain, halfGain ? 0.5 : 1.0);
    }
}

// The second change finds the count at 1000 and leaves it there, so silence lasts 2048 - 1000 =
// 1048 samples into the second run.
TEST(ProgramMute, SecondChangeDoesNotRestartTheCount) {
    auto p = ready(0);
    changeProgram(*p, 1);
    const Stereo in = noise(4000, 0.5f);
    Stereo out(in.size());
    Stereo first(1000), rest(3000);
    std::copy_n(in.left.begin(), 1000, first.left.begin());
    std::copy_n(in.right.begin(), 1000, first.right.begin());
    std::copy(in.left.begin() + 1000, in.left.end(), rest.left.begin());
    std::copy(in.right.begin() + 1000, in.right.end(), rest.right.begin());
    const Stereo a = run(*p, first);
    changeProgram(*p, 2);
    EXPECT_EQ(p->derived().programMuteCount, 1000);
    const Stereo b = run(*p, rest);
    for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(a.left[i], 0.0f);
    for (std::size_t i = 0; i < 1048; ++i) ASSERT_EQ(b.left[i], 0.0f) << i;
    EXPECT_NE(b.left[1048], 0.0f);
    EXPECT_FALSE(p->derived().programMuteActive);
}

// Bypassed samples still advance the count: 500 processed and 1000 bypassed ones leave 2048 - 1500
// = 548 silent samples once bypass is off.
TEST(ProgramMute, BypassPassesThroughWhileTheMuteCounts) {
    auto p = ready(0);
    changeProgram(*p, 0);
    const Stereo in = noise(1500, 0.5f);
    Stereo part1(500), part2(1000);
    std::copy_n(in.left.begin(), 500, part1.left.begin());
    std::copy_n(in.right.begin(), 500, part1.right.begin());
    std::copy(in.left.begin() + 500, in.left.end(), part2.left.begin());
    std::copy(in.right.begin() + 500, in.right.end(), part2.right.begin());
    run(*p, part1);
    p->setParameter(kBypass, 1.0f);
    const Stereo through = run(*p, part2);
    EXPECT_EQ(through.left, part2.left);
    EXPECT_EQ(through.right, part2.right);
    p->setParameter(kBypass, 0.0f);
    const Stereo after = run(*p, noise(1000, 0.5f, 7));
    for (std::size_t i = 0; i < 548; ++i) ASSERT_EQ(after.left[i], 0.0f) << i;
    EXPECT_NE(after.left[548], 0.0f);
}

// Bypass keeps left and right apart, while the chain is mono and writes one value to both
// channels. A setting of 0.999 already runs the chain.
TEST(Bypass, OnlyExactlyOnePassesEachChannelThrough) {
    auto p = ready(4);
    const Stereo in = noise(1000, 0.8f);
    p->setParameter(kBypass, 1.0f);
    const Stereo out = run(*p, in, 64);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
    p->setParameter(kBypass, 0.999f);
    const Stereo processed = run(*p, in, 64);
    EXPECT_NE(processed.left, in.left);
    EXPECT_EQ(processed.left, processed.right);
}

// The mode is 3 * Monomode, truncated: 0.5 gives 1 (left) and 0.7 gives 2 (right), while 1.0 and
// 2.0 give 3 and 6, which also select right.
TEST(ChannelModes, ProgramZeroPassesTheChainInput) {
    struct Case {
        float monomode;
        int source;  // 0 mean, 1 left, 2 right
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 1}, Case{0.7f, 2}, Case{1.0f, 2}, Case{2.0f, 2}}) {
        auto p = ready(0);
        p->setParameter(kMonomode, c.monomode);
        const Stereo in = noise(20000, 1.0f, 3);
        const Stereo out = run(*p, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = c.source == 0   ? (double(in.left[i]) + in.right[i]) * 0.5
                             : c.source == 1 ? double(in.left[i])
                                             : double(in.right[i]);
            ASSERT_NEAR(out.left[i], x, 1e-4) << c.monomode << " at " << i;
            ASSERT_EQ(out.left[i], out.right[i]);
        }
    }
}

// On silence the filter settles where h = 0.0001 + c * h, so h = 0.0001 / (1 - c), with 1 - c = 95
// / 44100 here. That takes far fewer than 20000 samples, as one e-fold is about 464.
TEST(InputHighpass, CarriesTheSteadyOffsetOfItsConstant) {
    auto p = ready(0);
    run(*p, Stereo(20000));  // silence
    EXPECT_NEAR(p->derived().highpassPrev, 0.0001 / (95.0 / 44100.0), 1e-9);
    EXPECT_NEAR(p->derived().highpassPrev, 0.0464, 1e-4);
}

// Until a rate is set, the output stage has zero input gain and adds no sound. The DC blocker's
// own offset of about 1e-10 / (95 / 44100) = 4.6e-8 remains, hence the 1e-7 tolerance.
TEST(DryPath, BeforeAnySampleRateOnlyTheDrySignalComesOut) {
    for (float dry : {1.0f, 0.5f}) {
        auto p = makeProcessor(0);
        p->setParameter(kDry, dry);
        const Stereo in = noise(10000, 1.0f, 5);
        const Stereo out = run(*p, in);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double x = (double(in.left[i]) + in.right[i]) * 0.5;
            ASSERT_NEAR(out.left[i], x * dry, 1e-7) << i;
        }
    }
}

TEST(SoloPath, Solo1WithProgramZeroDropsTheDrySignal) {
    auto p = ready(0);
    p->setParameter(kSolo1, 1.0f);
    const Stereo out = run(*p, noise(20000, 1.0f, 9));
    for (float v : out.left) ASSERT_LT(std::fabs(v), 1e-6f);
}

// The frame count is signed, so a negative one must act like zero and leave the 9s in place.
TEST(Block, NoFramesTouchNothing) {
    auto p = ready(1);
    float l[4] = {1, 2, 3, 4}, r[4] = {5, 6, 7, 8}, ol[4] = {9, 9, 9, 9}, orr[4] = {9, 9, 9, 9};
    const float* ins[2] = {l, r};
    float* outs[2] = {ol, orr};
    p->process(ins, outs, 0);
    p->process(ins, outs, -5);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ol[i], 9.0f);
        EXPECT_EQ(orr[i], 9.0f);
    }
}

// With shared buffers, both channels of a frame must be read before either is written. The last
// block is a short one of 184 frames.
TEST(Block, InPlaceGivesTheSameOutput) {
    auto a = ready(6), b = ready(6);
    const Stereo in = noise(3000, 0.5f);
    const Stereo expected = run(*a, in);
    Stereo buf = in;
    for (std::size_t pos = 0; pos < buf.size(); pos += 256) {
        const std::int32_t n = std::int32_t(std::min<std::size_t>(256, buf.size() - pos));
        float* ch[2] = {buf.left.data() + pos, buf.right.data() + pos};
        b->process(ch, ch, n);
    }
    EXPECT_EQ(buf.left, expected.left);
    EXPECT_EQ(buf.right, expected.right);
}

}  // namespace
