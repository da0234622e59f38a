// Parameter values and sample rate to coefficients, modes and routing flags.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/tuning.h"
#include "dsp_test_support.h"

namespace {

// Sets parameters and sample rates on a Processor and checks the coefficients, modes and routing
// flags that derived() reports, without processing audio. Each processor starts from a replayed
// factory program, and both setParameter and setSampleRate show their effect in the next derived()
// call. Exact comparison is used where the expected value follows the same arithmetic, a tolerance
// where a float parameter or a rounded constant enters.
TEST(Mapping, ProgramZeroReplayGivesTheInitialState) {
    auto p = makeProcessor(0);
    const auto d = p->derived();
    EXPECT_FALSE(d.programMuteActive);
    EXPECT_EQ(d.programMuteCount, 0);
    EXPECT_EQ(d.outputGain, 1.0);
    EXPECT_EQ(d.channelMode, 0);
    EXPECT_EQ(d.processSampleRate, 44100.0f);
    EXPECT_EQ(d.highpassCoef, 1.0 - 95.0 / 44100.0);
    EXPECT_EQ(d.soloPath, 0.0f);
    EXPECT_EQ(d.holdStage1, 0.0f);
    EXPECT_EQ(d.holdStage2, 0.0f);
    EXPECT_EQ(d.empCubic, 0.00001);
    // The norm is the square of the parameter. 0.04 comes from 0.2, which a float cannot hold
    // exactly, hence the wider tolerance; 0.25 comes from 0.5, which it can.
    EXPECT_NEAR(d.freq1Norm, 0.04, 1e-8);
    EXPECT_NEAR(d.freq2Norm, 0.25, 1e-12);
    EXPECT_EQ(d.freq1Hz, 220);
    EXPECT_EQ(d.freq2Hz, 2500);
    EXPECT_EQ(d.gain1Factor, 0.0);
    EXPECT_EQ(d.gain2Factor, 0.0);
    // Negative zero equals zero in this comparison, so the sign itself is not tested here.
    EXPECT_EQ(d.stage1.flipMix, -0.0);
    EXPECT_EQ(d.stage1.flipNorm, 1.0);
    EXPECT_EQ(d.stage1.dynLinear, 9.0);
    EXPECT_EQ(d.stage2.dynLinear, 9.0);
    // At 44100 the pole is 1 - 1.16 * norm, here 0.9536.
    EXPECT_NEAR(d.stage1.pole, 1.0 - 1.16 * 0.04, 1e-8);
    EXPECT_NEAR(d.stage2.pole, 1.0 - 1.16 * 0.25, 1e-12);
    // The output stage is tuned by the sample rate alone.
    EXPECT_EQ(d.outputStage.pole, 0.0);
    // The rate already reads 44100, but setSampleRate has not been called yet, so the output stage
    // is still untuned; a call with 44100 moves its pole to -0.16.
    EXPECT_EQ(d.outputStage.inputGain, 0.0);
    EXPECT_EQ(d.outputStage.curveCubic, 2.0);
    EXPECT_EQ(d.outputStage.driveMode, 0);
}

TEST(Mapping, Freq1Extremes) {
    auto p = makeProcessor(0);
    p->setParameter(kFreq1, 0.0f);
    auto d = p->derived();
    EXPECT_EQ(d.freq1Hz, 0);
    // The square of 0 is raised to a floor of 0.005, while the Hz figure comes from the value
    // before the floor and stays 0.
    EXPECT_EQ(d.freq1Norm, 0.005);
    EXPECT_NEAR(d.stage1.pole, 0.9942, 1e-15);
    EXPECT_NEAR(d.stage1.feedback, 0.2999984981, 1e-10);
    // The expected gain is about 4e-10, so the tolerance has to be far smaller than elsewhere to
    // test anything.
    EXPECT_NEAR(d.stage1.inputGain, 3.962244744e-10, 1e-19);

    p->setParameter(kFreq1, 1.0f);
    d = p->derived();
    EXPECT_EQ(d.freq1Hz, 5512);
    EXPECT_NEAR(d.stage1.pole, -0.16, 1e-15);
    EXPECT_NEAR(d.stage1.feedback, 0.2394480095, 1e-10);
    EXPECT_NEAR(d.stage1.inputGain, 0.6339591591, 1e-10);

    p->setParameter(kFreq2, 1.0f);
    EXPECT_EQ(p->derived().freq2Hz, 10000);
    EXPECT_EQ(p->freq2Display(), 10000);
    p->setParameter(kFreq1, 1.5f);  // out of range values go through the same formulas
    // 1.5 squared is 2.25: the norm has a floor but no upper cap.
    EXPECT_EQ(p->derived().freq1Norm, 2.25);
}

TEST(Mapping, OutputStageTuningByRate) {
    struct Case {
        float rate;
        double pole, inputGain;
    };
    // At 44100 the pole equals that of stage 1 with Freq1 at 1.0, while the input gain is 0.0001
    // higher than there. A higher rate raises the pole and lowers the gain.
    const Case cases[] = {
        {44100.0f, -0.16, 0.6340591591},
        {48000.0f, -0.0848923673, 0.4851381947},
        {96000.0f, 0.2123842653, 0.1348369954},
    };
    for (const auto& c : cases) {
        auto p = makeProcessor(0);
        p->setSampleRate(c.rate);
        const auto d = p->derived();
        EXPECT_EQ(p->sampleRate(), c.rate);
        EXPECT_NEAR(d.outputStage.pole, c.pole, 1e-10) << c.rate;
        EXPECT_NEAR(d.outputStage.inputGain, c.inputGain, 1e-10) << c.rate;
        EXPECT_EQ(d.highpassCoef, 1.0 - 95.0 / double(c.rate));
    }
}

TEST(Mapping, RateChangeRetunesFromStoredFrequencies) {
    auto p = makeProcessor(3);
    const auto before = p->derived();
    p->setSampleRate(96000.0f);
    const auto after = p->derived();
    EXPECT_EQ(after.freq1Hz, before.freq1Hz);
    EXPECT_EQ(after.freq2Hz, before.freq2Hz);
    EXPECT_EQ(after.freq1Norm, before.freq1Norm);
    EXPECT_EQ(after.gain1Factor, before.gain1Factor);
    // The stored norms go through the same tuning function at the new rate, so the results must
    // match bit for bit.
    const LadderTuning t1 = tuneFeedbackStage(before.freq1Norm, 96000.0);
    const LadderTuning t2 = tuneFeedbackStage(before.freq2Norm, 96000.0);
    EXPECT_EQ(after.stage1.pole, t1.pole);
    EXPECT_EQ(after.stage1.feedback, t1.feedback);
    EXPECT_EQ(after.stage1.inputGain, t1.inputGain);
    EXPECT_EQ(after.stage2.pole, t2.pole);
    // Guards against a rate change that leaves the stage as it was, which the checks on unchanged
    // fields above would not notice.
    EXPECT_NE(after.stage2.pole, before.stage2.pole);
    // A parameter change afterwards tunes at the new rate.
    p->setParameter(kFreq1, 1.0f);
    EXPECT_EQ(p->derived().stage1.pole, tuneFeedbackStage(1.0, 96000.0).pole);
}

TEST(Mapping, BadSampleRatesAreIgnored) {
    for (float bad : {0.0f, -0.0f, -44100.0f, std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        auto p = makeProcessor(0);
        // A rate other than the initial 44100, so falling back to the default would show as a
        // failure too.
        p->setSampleRate(48000.0f);
        const auto before = p->derived();
        p->setSampleRate(bad);
        const auto after = p->derived();
        EXPECT_EQ(p->sampleRate(), 48000.0f) << bad;
        EXPECT_EQ(after.outputStage.pole, before.outputStage.pole) << bad;
        EXPECT_EQ(after.stage1.pole, before.stage1.pole) << bad;
        EXPECT_EQ(after.highpassCoef, before.highpassCoef) << bad;
    }
}

TEST(Mapping, Highpass) {
    auto p = makeProcessor(0);
    EXPECT_NEAR(p->derived().highpassCoef, 0.9978458049, 1e-10);
    p->setParameter(kHighpass, 1.0f);
    // The cutoff term is 600 * value + 95, so 1.0 gives 1 - 695 / 44100.
    EXPECT_NEAR(p->derived().highpassCoef, 0.9842403628, 1e-10);
    p->setSampleRate(96000.0f);  // the rate change re-reads the live Highpass
    EXPECT_EQ(p->derived().highpassCoef, 1.0 - 695.0 / 96000.0);
}

TEST(Mapping, HighpassPoleStaysInsideTheUnitCircle) {
    auto p = makeProcessor(0);
    struct Case {
        float value;
        double coef;
    };
    // A value of -1 gives 1 + 505 / 44100, about 1.011, and is held at the maximum; 1e30 is held
    // at the negative maximum. An infinite value is not clamped and comes out as minus infinity.
    // The last two cases lie inside the limits and keep the plain formula.
    for (const Case c :
         {Case{-1.0f, kHighpassMaxCoef}, Case{1e30f, -kHighpassMaxCoef},
          Case{std::numeric_limits<float>::infinity(), -std::numeric_limits<double>::infinity()},
          Case{-0.1f, 1.0 - (600.0 * double(-0.1f) + 95.0) / 44100.0}, Case{2.0f, 1.0 - 1295.0 / 44100.0}}) {
        p->setParameter(kHighpass, c.value);
        EXPECT_EQ(p->derived().highpassCoef, c.coef) << c.value;
    }
    p->setParameter(kHighpass, std::numeric_limits<float>::quiet_NaN());  // left to the block loop's reset
    EXPECT_TRUE(std::isnan(p->derived().highpassCoef));
    p->setParameter(kHighpass, 0.0f);
    p->setSampleRate(20.0f);  // an absurd but positive rate
    // 1 - 95 / 20 is -3.75, so the clamp also applies when the rate is what pushes the coefficient
    // out.
    EXPECT_EQ(p->derived().highpassCoef, -kHighpassMaxCoef);
    p->setSampleRate(384000.0f);
    EXPECT_EQ(p->derived().highpassCoef, 1.0 - 95.0 / 384000.0);
}

TEST(Mapping, InputEmphasis) {
    auto p = makeProcessor(0);
    p->setParameter(kEmp, 0.86f);
    EXPECT_EQ(p->derived().empCubic, 0.00001);  // mode 0
    p->setParameter(kEmpmode, 0.334f);
    // The size is 3 * 0.86 squared, about 2.2188, and 0.00001 is added after the sign is chosen,
    // so the two modes differ slightly in magnitude.
    EXPECT_NEAR(p->derived().empCubic, 2.2188100738, 1e-10);
    p->setParameter(kEmpmode, 0.668f);
    EXPECT_NEAR(p->derived().empCubic, -2.2187900738, 1e-10);
    p->setParameter(kEmpmode, 2.0f);  // mode 6 takes the negative branch
    EXPECT_EQ(p->derived().empMode, 6);
    EXPECT_NEAR(p->derived().empCubic, -2.2187900738, 1e-10);
}

TEST(Mapping, StageEmphasis) {
    auto p = makeProcessor(0);
    p->setParameter(kEmp1, 0.5f);
    p->setParameter(kEmp2, 0.5f);
    EXPECT_EQ(p->derived().stage1.emphasis, 0.0);
    p->setParameter(kEmpmode1, 0.334f);
    p->setParameter(kEmpmode2, 0.334f);
    // The same 0.5 gives stage 1 four times the emphasis of stage 2.
    EXPECT_EQ(p->derived().stage1.emphasis, 10.0);
    EXPECT_EQ(p->derived().stage2.emphasis, 2.5);
    // Modes 3 and 2 both give the negative sign; only mode 1 is positive here.
    p->setParameter(kEmpmode1, 1.0f);
    p->setParameter(kEmpmode2, 0.668f);
    EXPECT_EQ(p->derived().stage1.emphasis, -10.0);
    EXPECT_EQ(p->derived().stage2.emphasis, -2.5);
}

TEST(Mapping, DynGainFlip) {
    struct DynCase {
        float v;
        double cubic, linear;
    };
    // dynCubic is (9v) cubed and dynLinear is 9 / (1 + 8v): 0.5 gives 4.5 cubed, 91.125, and 9 /
    // 5, 1.8.
    for (const DynCase c : {DynCase{0.0f, 0.0, 9.0}, DynCase{0.5f, 91.125, 1.8}, DynCase{1.0f, 729.0, 1.0}}) {
        auto p = makeProcessor(0);
        p->setParameter(kDyn1, c.v);
        p->setParameter(kDyn2, c.v);
        const auto d = p->derived();
        EXPECT_EQ(d.stage1.dynCubic, c.cubic);
        EXPECT_EQ(d.stage1.dynLinear, c.linear);
        EXPECT_EQ(d.stage2.dynCubic, c.cubic);
        EXPECT_EQ(d.stage2.dynLinear, c.linear);
    }
    auto p = makeProcessor(0);
    p->setParameter(kGain1, 0.0f);
    p->setParameter(kGain2, 0.0f);
    // Gain1 runs from -1 to 1 and Gain2 from -4 to 4, so a setting of 0 inverts the signal path's
    // gain and does not silence it.
    EXPECT_EQ(p->gain1Display(), -1.0);
    EXPECT_EQ(p->gain2Display(), -4.0);
    p->setParameter(kGain1, 1.0f);
    p->setParameter(kGain2, 1.0f);
    EXPECT_EQ(p->derived().gain1Factor, 1.0);
    EXPECT_EQ(p->derived().gain2Factor, 4.0);
    p->setParameter(kFlip, 1.0f);
    EXPECT_EQ(p->derived().stage1.flipMix, -1.0);
    EXPECT_EQ(p->derived().stage1.flipNorm, 0.5);
}

TEST(Mapping, SwitchThresholds) {
    auto p = makeProcessor(0);
    struct Case {
        int index;
        float value;
        std::int32_t mode;
    };
    // The three-way switches use the whole part of 3 * value: 0.333 gives 0, 0.334 gives 1, 0.668
    // gives 2, and 2.0 gives 6 because nothing caps it. Drivemod uses the whole part of the value
    // itself, so 0.999 is still 0.
    const Case cases[] = {
        {kMonomode, 0.334f, 1}, {kMonomode, 0.668f, 2}, {kMonomode, 1.0f, 3},   {kMonomode, 2.0f, 6},
        {kEmpmode, 0.334f, 1},  {kEmpmode, 0.668f, 2},  {kEmpmode, 1.0f, 3},    {kEmpmode2, 0.334f, 1},
        {kEmpmode2, 0.668f, 2}, {kEmpmode2, 1.0f, 3},   {kEmpmode1, 0.333f, 0}, {kEmpmode1, 0.334f, 1},
        {kEmpmode1, 0.666f, 1}, {kEmpmode1, 0.668f, 2}, {kEmpmode1, 1.0f, 3},   {kDrivemod, 0.999f, 0},
        {kDrivemod, 1.0f, 1},
    };
    // One processor serves all rows; settings left by earlier rows do no harm, as each row reads
    // just the mode of its own parameter.
    for (const auto& c : cases) {
        p->setParameter(c.index, c.value);
        const auto d = p->derived();
        const std::int32_t got = c.index == kMonomode   ? d.channelMode
                                 : c.index == kEmpmode  ? d.empMode
                                 : c.index == kEmpmode1 ? d.emp1Mode
                                 : c.index == kEmpmode2 ? d.emp2Mode
                                                        : d.outputStage.driveMode;
        EXPECT_EQ(got, c.mode) << kParameters[c.index].name << " " << c.value;
    }
    // Outvol acts as a switch: 1.0 halves the output, and 0.999 still leaves it at full gain.
    p->setParameter(kOutvol, 1.0f);
    EXPECT_EQ(p->derived().outputGain, 0.5);
    p->setParameter(kOutvol, 0.999f);
    EXPECT_EQ(p->derived().outputGain, 1.0);
}

TEST(Mapping, ValuesOutsideTheRangeAreStoredAndNeverUndefined) {
    auto p = makeProcessor(0);
    for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f, -1e30f}) {
        for (int i = 0; i < kNumParams; ++i) p->setParameter(i, v);
        const auto d = p->derived();
        // Converting NaN or an out-of-range float to an integer is undefined in C++, so the code
        // has to settle on one result, INT32_MIN. -1e30 reaches it for freq1Hz as well, although
        // squaring makes it positive.
        EXPECT_EQ(d.channelMode, INT32_MIN);
        EXPECT_EQ(d.empMode, INT32_MIN);
        EXPECT_EQ(d.freq1Hz, INT32_MIN);
        EXPECT_EQ(d.outputStage.driveMode, INT32_MIN);
    }
    p->setParameter(kDry, 1.5f);
    EXPECT_EQ(p->liveValue(kDry), 1.5f);
    // The loop left -1e30 in each parameter, so reading 0 here shows that 25 and -1 are treated as
    // out of range.
    EXPECT_EQ(p->liveValue(25), 0.0f);
    EXPECT_EQ(p->liveValue(-1), 0.0f);
    p->setParameter(25, 0.3f);  // ignored
}

TEST(Routing, SoloAndBypassTable) {
    struct Case {
        float solo1, solo2, bypass1, bypass2;
        float soloPath, hold1, hold2;
    };
    // With one solo at 1, the other stage is held and the bypass values are ignored; with both at
    // 1, neither is held. Solo1 at 0.5 already sets soloPath but leaves the holds to the bypass
    // values, which pass through as fractions such as 0.3. Solo2 at 0.5 does nothing.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 1, 0},
        {0, 0, 0, 1, 0, 0, 1},
        {1, 0, 0, 0, 1, 0, 1},
        {0, 1, 0, 0, 1, 1, 0},
        {1, 1, 0, 0, 1, 0, 0},
        {1, 0, 1, 1, 1, 0, 1},
        {0, 1, 1, 1, 1, 1, 0},
        {1, 1, 1, 1, 1, 0, 0},
        {0.5f, 0, 0, 0, 1, 0, 0},
        {0, 0.5f, 0, 0, 0, 0, 0},
        {0, 0, 0.3f, 0, 0, 0.3f, 0},
        {0.5f, 0, 0.3f, 0.7f, 1, 0.3f, 0.7f},
    };
    for (const auto& c : cases) {
        // A new processor for each row, so the row's four values alone decide the routing.
        auto p = makeProcessor(0);
        p->setParameter(kSolo1, c.solo1);
        p->setParameter(kSolo2, c.solo2);
        p->setParameter(kBypass1, c.bypass1);
        p->setParameter(kBypass2, c.bypass2);
        const auto d = p->derived();
        EXPECT_EQ(d.soloPath, c.soloPath) << c.solo1 << " " << c.solo2 << " " << c.bypass1 << " " << c.bypass2;
        EXPECT_EQ(d.holdStage1, c.hold1) << c.solo1 << " " << c.solo2 << " " << c.bypass1 << " " << c.bypass2;
        EXPECT_EQ(d.holdStage2, c.hold2) << c.solo1 << " " << c.solo2 << " " << c.bypass1 << " " << c.bypass2;
    }
}

}  // namespace
