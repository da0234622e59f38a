// The processing as a host sees it: the built plug-in driven through its interface record.
#include <cmath>
#include <random>

#include "tests/host/plugin_fixture.h"

namespace {

using HostProcessing = PluginTest;

// Feeds seeded noise through a fresh plug-in instance in each test and compares the output with
// silence, the input or a channel mix. The plug-in keeps its state between render calls, so
// consecutive calls form one continuous stream, and the mute tests count samples across them. The
// two noise channels differ, which lets a test tell left, right and mean apart.
StereoBuffer noiseBuffer(int frames, std::uint32_t seed) {
    StereoBuffer b(frames);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    for (int i = 0; i < frames; ++i) {
        b.left[i] = d(rng);
        b.right[i] = d(rng);
    }
    return b;
}

// Processes `in` in blocks of `block` frames and returns the output.
StereoBuffer render(PluginInstance& p, StereoBuffer& in, int block = 512) {
    StereoBuffer out(in.frames());
    for (int pos = 0; pos < in.frames(); pos += block) {
        // The last block may be shorter: 4096 frames in blocks of 300 end with one of 196.
        const int n = std::min(block, in.frames() - pos);
        float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        p.process(ins, outs, n);
    }
    return out;
}

TEST_F(HostProcessing, ProgramChangeSilences2048Samples) {
    PluginInstance plugin(pluginLibrary());
    plugin.setSampleRate(44100.0f);
    plugin.setActive(true);
    StereoBuffer in = noiseBuffer(4096, 1);
    plugin.setProgram(2);
    // 2048 is no multiple of 300, so the mute has to end inside a block, 248 samples into the
    // seventh.
    const StereoBuffer out = render(plugin, in, 300);
    for (int i = 0; i < 2048; ++i) {
        ASSERT_EQ(out.left[i], 0.0f) << i;
        ASSERT_EQ(out.right[i], 0.0f) << i;
    }
    EXPECT_NE(out.left[2048], 0.0f);
    EXPECT_EQ(out.left[2048], out.right[2048]);
}

TEST_F(HostProcessing, SecondProgramChangeKeepsTheSchedule) {
    PluginInstance plugin(pluginLibrary());
    plugin.setSampleRate(48000.0f);
    StereoBuffer first = noiseBuffer(1000, 2), rest = noiseBuffer(2000, 3);
    plugin.setProgram(1);
    render(plugin, first);
    plugin.setProgram(4);
    const StereoBuffer out = render(plugin, rest);
    // 1000 of the 2048 muted samples passed before the second change, leaving 1048. A restarted
    // mute would silence all 2000 samples of this buffer.
    for (int i = 0; i < 1048; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    EXPECT_NE(out.left[1048], 0.0f);
}

TEST_F(HostProcessing, BypassPassesEachChannelThroughDuringTheMute) {
    PluginInstance plugin(pluginLibrary());
    plugin.setSampleRate(44100.0f);
    plugin.setProgram(5);
    plugin.setParameter(0, 1.0f);  // Bypass
    StereoBuffer in = noiseBuffer(1500, 4);
    const StereoBuffer out = render(plugin, in, 256);
    EXPECT_EQ(out.left, in.left);
    EXPECT_EQ(out.right, in.right);
    // The mute kept counting under bypass: 1500 samples are used up, so 548 remain once bypass is
    // off.
    plugin.setParameter(0, 0.0f);
    StereoBuffer more = noiseBuffer(1000, 5);
    const StereoBuffer after = render(plugin, more);
    for (int i = 0; i < 548; ++i) ASSERT_EQ(after.left[i], 0.0f) << i;
    EXPECT_NE(after.left[548], 0.0f);
}

TEST_F(HostProcessing, BeforeAnySampleRateOnlyTheDrySignalComesOut) {
    PluginInstance plugin(pluginLibrary());
    StereoBuffer in = noiseBuffer(4096, 6);
    const StereoBuffer out = render(plugin, in);
    for (int i = 0; i < in.frames(); ++i) {
        const double x = (double(in.left[i]) + in.right[i]) * 0.5;
        // Exactly the channel mean from the first sample on, so a new instance neither starts
        // muted nor adds anything from the stages.
        ASSERT_NEAR(out.left[i], x, 1e-7) << i;
        ASSERT_EQ(out.left[i], out.right[i]);
    }
}

TEST_F(HostProcessing, ChannelModesWithTheDefaultProgram) {
    struct Case {
        float monomode;
        int source;  // 0 mean, 1 left, 2 right
    };
    // The last two cases both expect the right channel: 1.0 selects a mode above 2, which still
    // reads as right.
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 1}, Case{0.7f, 2}, Case{1.0f, 2}}) {
        PluginInstance plugin(pluginLibrary());
        plugin.setSampleRate(44100.0f);
        plugin.setParameter(1, c.monomode);
        StereoBuffer in = noiseBuffer(8192, 7);
        const StereoBuffer out = render(plugin, in);
        for (int i = 0; i < in.frames(); ++i) {
            const double x = c.source == 0   ? (double(in.left[i]) + in.right[i]) * 0.5
                             : c.source == 1 ? double(in.left[i])
                                             : double(in.right[i]);
            // With a sample rate set, a small deviation from the dry signal is accepted, hence
            // 1e-4 and not 1e-7.
            ASSERT_NEAR(out.left[i], x, 1e-4) << c.monomode << " at " << i;
            ASSERT_EQ(out.left[i], out.right[i]);
        }
    }
}

TEST_F(HostProcessing, Solo1WithTheDefaultProgramIsNearlySilent) {
    PluginInstance plugin(pluginLibrary());
    plugin.setSampleRate(44100.0f);
    plugin.setParameter(12, 1.0f);  // Solo1
    StereoBuffer in = noiseBuffer(8192, 8);
    for (float& v : in.left) v *= 2.0f;  // full scale
    for (float& v : in.right) v *= 2.0f;
    const StereoBuffer out = render(plugin, in);
    // Input peaks near 1.0, so any dry signal left in the output would break this bound at once.
    for (float v : out.left) ASSERT_LT(std::fabs(v), 1e-6f);
}

}  // namespace
