// The block loop's cheaper rederivation gives what the full derivation gives, for any
// sequence of snapshots (each step changing a few values, the rate, or nothing).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "dsp/derivation.h"

namespace {

TEST(Derivation, RederivingEqualsDerivingAfresh) {
    std::mt19937 rng(7);
    const float values[] = {0.0f, -0.0f, 1.0f, 0.25f, 0.334f, 0.668f, 0.999f, 1.5f, -0.2f};
    const float rates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f};
    LiveSnapshot before{};
    before.sampleRate = 44100.0f;
    DerivedValues d = deriveValues(before);
    for (int step = 0; step < 20000; ++step) {
        LiveSnapshot now = before;
        for (int w = int(rng() % 4); w > 0; --w) now.values[rng() % kNumParams] = values[rng() % 9];
        if (rng() % 16 == 0) now.sampleRate = rates[rng() % 4];
        if (rng() % 64 == 0) now.rateSet = !now.rateSet;
        rederiveValues(d, before, now);
        const DerivedValues want = deriveValues(now);
        ASSERT_TRUE(d.chain == want.chain) << "step " << step;
        ASSERT_EQ(std::signbit(d.chain.stage1.flipMix), std::signbit(want.chain.stage1.flipMix)) << "step " << step;
        before = now;
    }
}

}  // namespace
