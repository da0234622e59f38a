// The stereo library against the mono one, as a host loads them side by side: the same
// parameters and programs, and in Monomode's first state each output channel is what the
// mono library gives for that channel's input at Left (or Right), bit for bit.
#include <cmath>
#include <cstring>
#include <random>

#include "model/parameters.h"
#include "tests/host/plugin_fixture.h"

namespace {

// Loaded on the first call and kept until the program ends, next to the library pluginLibrary()
// holds. The tests here need that one to be the stereo build.
PluginLibrary& monoLibrary() {
    static PluginLibrary library(QUORVANE_MONO_PLUGIN_PATH);
    return library;
}

class StereoLibraryTest : public PluginTest {
protected:
    // A fatal failure in the base SetUp returns only from that function, so the mono check still
    // runs. Either failure keeps the test body from running.
    void SetUp() override {
        PluginTest::SetUp();
        ASSERT_TRUE(monoLibrary().loaded()) << monoLibrary().error();
    }
};

TEST_F(StereoLibraryTest, TheSameParametersAndProgramsAsTheMonoLibrary) {
    PluginInstance stereo(pluginLibrary()), mono(monoLibrary());
    ASSERT_TRUE(stereo.valid() && mono.valid());
    // A host tells plug-ins apart by this number, so two libraries loaded side by side must not
    // share it.
    EXPECT_NE(stereo.effect()->uniqueID, mono.effect()->uniqueID);
    EXPECT_EQ(stereo.vendorString(), mono.vendorString());
    EXPECT_EQ(stereo.dispatch(effGetVendorVersion), mono.dispatch(effGetVendorVersion));
    for (int i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(stereo.parameterName(i), mono.parameterName(i));
        EXPECT_EQ(stereo.parameterLabel(i), mono.parameterLabel(i));
        EXPECT_EQ(stereo.parameterDisplay(i), mono.parameterDisplay(i));
    }
    for (int p = 0; p < kNumPrograms; ++p) EXPECT_EQ(stereo.programNameIndexed(p), mono.programNameIndexed(p));
}

// Through program changes (with their silence), automation and a bypass, in blocks a
// host might send.
TEST_F(StereoLibraryTest, EachChannelIsTheMonoLibraryAtLeftOrRight) {
    constexpr int kFrames = 6000;
    // The fixed seed gives the same noise in every run. Noise on the left and a sine on the right
    // make swapped or mixed channels show up in the comparison.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(-0.8f, 0.8f);
    StereoBuffer in(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        in.left[i] = d(rng);
        in.right[i] = 0.5f * std::sin(static_cast<float>(i) * 0.02f);
    }
    // Each size starts with new instances, so no state carries over. 37 does not divide 6000:
    // after 162 blocks, 6 frames are left for a short last one.
    for (int block : {1, 37, 512}) {
        PluginInstance stereo(pluginLibrary()), left(monoLibrary()), right(monoLibrary());
        PluginInstance* all[] = {&stereo, &left, &right};
        // In the order of all: the stereo instance in its first state, then the mono ones at Left
        // and Right.
        const float monomode[] = {0.0f, 0.5f, 1.0f};
        for (int k = 0; k < 3; ++k) {
            all[k]->setSampleRate(48000.0f);
            all[k]->setActive(true);
            all[k]->setParameter(kMonomode, monomode[k]);
        }
        StereoBuffer outs[3] = {StereoBuffer(kFrames), StereoBuffer(kFrames), StereoBuffer(kFrames)};
        for (int pos = 0, n = 0; pos < kFrames; pos += block, ++n) {
            const int frames = std::min(block, kFrames - pos);
            for (int k = 0; k < 3; ++k) {
                // True for the one block that holds frame 1000, and the change is made before that
                // block. Blocks of 37 make it at frame 999, blocks of 512 at 512, alike in all
                // three instances.
                if (pos <= 1000 && 1000 < pos + block) {
                    all[k]->setProgram(5);
                    // Selecting a program loads its Monomode value too, so each instance needs its
                    // own setting again.
                    all[k]->setParameter(kMonomode, monomode[k]);
                }
                // With blocks of 512 the bypass goes on at 3584 and off at 4096, so it lasts
                // exactly one block.
                if (pos <= 4000 && 4000 < pos + block) all[k]->setParameter(kBypass, 1.0f);
                if (pos <= 4500 && 4500 < pos + block) all[k]->setParameter(kBypass, 0.0f);
                // Moves the gain at every block, from 0.3 up to about 0.64, and starts over after
                // seven blocks.
                all[k]->setParameter(kGain2, 0.3f + 0.4f * static_cast<float>(n % 7) / 7.0f);
                float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
                float* o[2] = {outs[k].left.data() + pos, outs[k].right.data() + pos};
                all[k]->process(ins, o, frames);
            }
        }
        const std::size_t bytes = kFrames * sizeof(float);
        EXPECT_EQ(std::memcmp(outs[0].left.data(), outs[1].left.data(), bytes), 0) << "left, blocks of " << block;
        EXPECT_EQ(std::memcmp(outs[0].right.data(), outs[2].right.data(), bytes), 0) << "right, blocks of " << block;
        // If everything were silent the two comparisons above would pass as well; this one would
        // not.
        EXPECT_NE(std::memcmp(outs[0].left.data(), outs[0].right.data(), bytes), 0) << "the channels stay apart";
    }
}

}  // namespace
