// The stability limit on the ladder tuning: stages stay bounded at every rate.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/tuning.h"
#include "dsp_test_support.h"

namespace {

// Peak of the fourth section's output over samples [from, to) after an impulse into a
// stage loop (ladder with feedback of the previous fourth output) tuned with c.
double loopImpulsePeak(double c, bool feedback, int from, int to) {
    const double pole = 1.0 - c;
    const double fb = feedback ? (1.0 - 0.15 * c * c) * double(0.3f) : 0.0;
    const double gain = (c * c) * (0.35013 * (c * c));
    LadderSections s;
    double peak = 0.0;
    for (int i = 0; i < to; ++i) {
        const double in = i == 0 ? 1.0 : 0.0;
        const double y = ladderCore(s, pole, (in - fb * s.sectionOut[3]) * gain);
        if (i >= from) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

TEST(StabilityLimit, LimitsAreStableAndTheUnlimitedRuleIsNot) {
    // At the limits an impulse dies out; just past the true bounds it grows.
    EXPECT_LT(loopImpulsePeak(kFeedbackStageMaxC, true, 1000, 1100), 1e-20);
    EXPECT_GT(loopImpulsePeak(1.48, true, 1000, 1100), 1.0);
    EXPECT_LT(loopImpulsePeak(kOutputStageMaxC, false, 2000, 2100), 1e-30);
    EXPECT_GT(loopImpulsePeak(2.01, false, 3000, 3100), 1.0);
    // The loop is stable for every c below the limit.
    for (double c = kMinC; c <= kFeedbackStageMaxC; c += 0.01)
        EXPECT_LT(loopImpulsePeak(c, true, 20000, 20100), 1e-3) << c;
}

TEST(StabilityLimit, LeavesStableFiguresUnchanged) {
    for (double fs : {24000.0, 34500.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0}) {
        for (double f = 0.005; f <= 1.0; f += 0.01) {
            const double c = tuningC(f, fs);
            if (c >= kFeedbackStageMaxC) continue;
            const LadderTuning t = tuneFeedbackStage(f, fs);
            ASSERT_EQ(t.pole, 1.0 - c) << fs << " " << f;
            ASSERT_EQ(t.inputGain, (c * c) * (0.35013 * (c * c)));
        }
    }
    // The rule's own figures: one section alone stops being stable at c = 2, which the output
    // stage (F = 1) reaches below about 24400 Hz, and stage 1 at 44100 Hz from Freq1 1.313.
    EXPECT_NEAR(tuningC(1.0, 22050.0), 2.211772, 1e-6);
    EXPECT_NEAR(tuningC(1.0, 24400.0), 2.0, 2e-3);
    EXPECT_NEAR(tuningC(1.313 * 1.313, 44100.0), 2.0, 2e-3);
    // 44100 Hz up to Freq 1.0 is never limited; 32000 Hz at Freq 1.0 is.
    EXPECT_LT(tuningC(1.0, 44100.0), kFeedbackStageMaxC);
    EXPECT_GT(tuningC(1.0, 32000.0), kFeedbackStageMaxC);
    EXPECT_EQ(tuneFeedbackStage(1.0, 32000.0).pole, 1.0 - kFeedbackStageMaxC);
    EXPECT_EQ(tuneOutputStage(22050.0).pole, 1.0 - kOutputStageMaxC);
    EXPECT_EQ(tuneOutputStage(26000.0).pole, 1.0 - tuningC(1.0, 26000.0));
    EXPECT_EQ(limitC(-3.0, 1.45), kMinC);
    EXPECT_EQ(limitC(1e300, 1.45), 1.45);
    EXPECT_TRUE(std::isnan(limitC(std::nan(""), 1.45)));  // left to the block loop's reset
}

TEST(StabilityLimit, FullScaleInputStaysBoundedAtLowRates) {
    for (float rate : {8000.0f, 22050.0f, 32000.0f, 44100.0f}) {
        for (int program : {0, 3, 6, 8}) {
            for (float freq : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                auto p = makeProcessor(program);
                p->setSampleRate(rate);
                p->setParameter(kFreq1, freq);
                p->setParameter(kFreq2, freq);
                if (program == 0) {  // give the stages gain, or their outputs are 0
                    p->setParameter(kGain1, 1.0f);
                    p->setParameter(kGain2, 1.0f);
                }
                const Stereo in = noise(16384, 1.0f, 11);
                double peakStage = 0.0, peakOut = 0.0;
                for (std::size_t pos = 0; pos < in.size(); pos += 64) {
                    const float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
                    float outL[64], outR[64];
                    float* outs[2] = {outL, outR};
                    p->process(ins, outs, 64);
                    const auto d = p->derived();
                    for (double v : {d.stage1Out, d.stage2Out, d.stage1Section4, d.stage2Section4, d.outputSection4})
                        peakStage = std::max(peakStage, std::fabs(v));
                    for (float v : outL) peakOut = std::max(peakOut, double(std::fabs(v)));
                }
                const auto d = p->derived();
                EXPECT_EQ(d.chainResets, 0u) << rate << " program " << program << " freq " << freq;
                // Near the limit the loop resonates strongly and the stage polynomials are
                // cubic, so stage values can be large; they stay finite and do not grow.
                EXPECT_TRUE(std::isfinite(peakStage)) << rate << " program " << program << " freq " << freq;
                EXPECT_LT(peakOut, 4.0) << rate << " program " << program << " freq " << freq;
            }
        }
    }
}

}  // namespace
