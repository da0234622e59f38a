// Two threads writing at the same moment (a host's GUI and automation threads do) while a
// block loop runs: once the writes stop, the coefficients the loop uses must be exactly
// those the final live values give, whatever the interleaving.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

#include "dsp/tuning.h"
#include "dsp_test_support.h"

namespace {

using Writer = std::function<void(Processor&, std::mt19937&)>;

Writer parameter(int index) {
    return [index](Processor& p, std::mt19937& rng) { p.setParameter(index, float(rng() % 1001) / 1000.0f); };
}
Writer switchParameter(int index) {
    return [index](Processor& p, std::mt19937& rng) { p.setParameter(index, float(rng() % 2)); };
}
Writer sampleRate() {
    return [](Processor& p, std::mt19937& rng) {
        const float rates[] = {22050.0f, 44100.0f, 48000.0f, 96000.0f};
        p.setSampleRate(rates[rng() % 4]);
    };
}

struct Race {
    const char* name;
    Writer first, second;
};

int trialsWithStaleCoefficients(const Race& race, int trials) {
    auto p = makeProcessor(0);
    const Stereo in = noise(16, 0.5f);
    Stereo out(16);
    const float* ins[2] = {in.left.data(), in.right.data()};
    float* outs[2] = {out.left.data(), out.right.data()};
    int mismatches = 0;
    for (int trial = 0; trial < trials; ++trial) {
        std::atomic<int> waiting{2}, running{2};
        auto writer = [&](const Writer& write, std::uint32_t seed) {
            std::mt19937 rng(seed);
            waiting.fetch_sub(1);
            while (waiting.load() != 0) {}
            for (int n = 0; n < 8; ++n) write(*p, rng);
            running.fetch_sub(1);
        };
        std::thread a(writer, race.first, std::uint32_t(2 * trial));
        std::thread b(writer, race.second, std::uint32_t(2 * trial + 1));
        while (running.load() != 0) p->process(ins, outs, 16);
        a.join();
        b.join();
        p->process(ins, outs, 1);
        if (!(p->appliedCoefficients() == deriveValues(p->snapshot()).chain)) ++mismatches;
    }
    return mismatches;
}

TEST(RacingWriters, CoefficientsFollowTheFinalValues) {
    const Race races[] = {
        {"Emp / Empmode", parameter(kEmp), parameter(kEmpmode)},
        {"Emp1 / Empmode1", parameter(kEmp1), parameter(kEmpmode1)},
        {"Solo1 / Bypass2", switchParameter(kSolo1), switchParameter(kBypass2)},
        {"Solo2 / Bypass1", switchParameter(kSolo2), switchParameter(kBypass1)},
        {"Freq1 / rate", parameter(kFreq1), sampleRate()},
        {"Highpass / rate", parameter(kHighpass), sampleRate()},
    };
    for (const Race& race : races) EXPECT_EQ(trialsWithStaleCoefficients(race, 2000), 0) << race.name;
}

// The one snapshot the loop derives from: a fresh processor's coefficients are those of
// all-zero values, and the output stage stays untuned until a rate is set.
TEST(RacingWriters, SnapshotCarriesTheRateAndWhetherOneWasSet) {
    Processor p;
    EXPECT_TRUE(p.appliedCoefficients() == deriveValues(p.snapshot()).chain);
    EXPECT_FALSE(p.snapshot().rateSet);
    EXPECT_EQ(p.appliedCoefficients().outputStage.pole, 0.0);
    p.setSampleRate(-1.0f);
    EXPECT_FALSE(p.snapshot().rateSet);
    p.setSampleRate(48000.0f);
    const LiveSnapshot s = p.snapshot();
    EXPECT_TRUE(s.rateSet);
    EXPECT_EQ(s.sampleRate, 48000.0f);
    EXPECT_EQ(deriveValues(s).chain.outputStage.pole, tuneOutputStage(48000.0).pole);
}

}  // namespace
