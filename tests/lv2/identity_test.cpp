// The LV2 plug-in sounds exactly like the VST library: the same settings and input give
// the same bits, whatever the rate, the block size or the changes on the way.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/factory_programs.h"
#include "tests/dsp/dsp_test_support.h"
#include "tests/lv2/lv2_host.h"
#include "tools/host/vst_host.h"

namespace {

struct Change {
    std::size_t at;  // the frame before which the change is made
    int index;
    float value;
};

// The same program, changes and input through both formats; the blocks are split at the
// changes, as a host's automation splits them.
// The bundle's Quorvane against Quorvane.so, its Quorvane Stereo against QuorvaneStereo.so.
void expectSameBits(int program, float rate, std::size_t block, const std::vector<Change>& changes,
                    Variant variant = Variant::mono) {
    const std::size_t frames = 6000;
    const Stereo in = noise(frames, 0.9f, static_cast<std::uint32_t>(program + 1));
    Stereo vstOut(frames), lv2Out(frames);

    PluginLibrary library(variant == Variant::stereo ? QUORVANE_STEREO_PLUGIN_PATH : QUORVANE_PLUGIN_PATH);
    ASSERT_TRUE(library.loaded()) << library.error();
    PluginInstance vst(library);
    vst.dispatch(effOpen);
    vst.setSampleRate(rate);
    vst.setBlockSize(static_cast<VstInt32>(block));
    vst.setActive(true);
    Lv2World world(QUORVANE_LV2_BUNDLE, variant);
    Lv2Instance lv2(world, rate);
    ASSERT_TRUE(lv2.valid());
    for (int i = 0; i < kNumParams; ++i) {
        vst.setParameter(i, kFactoryPrograms[program].values[i]);
        lv2.setControl(i, kFactoryPrograms[program].values[i]);
    }

    std::size_t next = 0;
    for (std::size_t pos = 0; pos < frames;) {
        for (; next < changes.size() && changes[next].at <= pos; ++next) {
            vst.setParameter(changes[next].index, changes[next].value);
            lv2.setControl(changes[next].index, changes[next].value);
        }
        std::size_t n = std::min(block, frames - pos);
        if (next < changes.size()) n = std::min(n, changes[next].at - pos);
        float* ins[2] = {const_cast<float*>(in.left.data() + pos), const_cast<float*>(in.right.data() + pos)};
        float* outs[2] = {vstOut.left.data() + pos, vstOut.right.data() + pos};
        vst.process(ins, outs, static_cast<VstInt32>(n));
        lv2.run(ins[0], ins[1], lv2Out.left.data() + pos, lv2Out.right.data() + pos, static_cast<std::uint32_t>(n));
        pos += n;
    }
    EXPECT_EQ(std::memcmp(vstOut.left.data(), lv2Out.left.data(), frames * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(vstOut.right.data(), lv2Out.right.data(), frames * sizeof(float)), 0);
}

TEST(Lv2Identity, EveryFactoryProgramGivesTheVstLibrarysBits) {
    for (int program = 0; program < kNumPrograms; ++program) {
        SCOPED_TRACE(program);
        expectSameBits(program, 44100.0f, 512, {});
    }
}

TEST(Lv2Identity, RatesAndBlockSizesGiveTheVstLibrarysBits) {
    const struct {
        float rate;
        std::size_t block;
    } cases[] = {{8000.0f, 1}, {22050.0f, 7}, {48000.0f, 64}, {96000.0f, 4096}, {192000.0f, 333}, {384000.0f, 8192}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, blocks of " << c.block);
        expectSameBits(6, c.rate, c.block, {});
    }
}

TEST(Lv2Identity, ChangesOnTheWayGiveTheVstLibrarysBits) {
    // Knob moves, a mode switch, a bypass and a Freq sweep at frames a block does not end on.
    const std::vector<Change> changes = {{100, kGain1, 0.9f},   {101, kFreq1, 0.7f},   {1500, kEmpmode1, 0.668f},
                                         {2049, kBypass, 1.0f}, {2500, kBypass, 0.0f}, {3001, kMonomode, 0.334f},
                                         {4000, kFreq2, 0.05f}, {4001, kFreq2, 0.06f}, {4002, kFreq2, 0.07f},
                                         {5000, kOutvol, 1.0f}, {5500, kDyn2, 0.9f}};
    expectSameBits(3, 48000.0f, 256, changes);
    expectSameBits(7, 44100.0f, 1, changes);
}

TEST(Lv2Identity, TheStereoPluginGivesTheStereoVstLibrarysBits) {
    const std::vector<Change> changes = {{700, kGain2, 0.2f},
                                         {2049, kBypass, 1.0f},
                                         {2500, kBypass, 0.0f},
                                         {3001, kMonomode, 0.334f},
                                         {4000, kMonomode, 0.0f}};
    for (int program : {0, 1, 7}) {
        SCOPED_TRACE(program);
        expectSameBits(program, 44100.0f, 512, {}, Variant::stereo);
        expectSameBits(program, 96000.0f, 37, changes, Variant::stereo);
    }
}

}  // namespace
