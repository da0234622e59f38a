// The three stage models and their shared ladder core.
#include <gtest/gtest.h>

#include <cmath>

#include "dsp/stage_models.h"
#include "dsp/tuning.h"

namespace {

struct CurveCase {
    double y, mode0, mode1;
};

TEST(OutputCurve, MatchesTableForBothDriveModes) {
    const CurveCase cases[] = {
        {0.0, 0.0, 0.0},
        {0.1, 0.1007194245, 0.1129670647},
        {-0.1, -0.0842490842, 0.1075508814},
        {0.5, 0.5, 0.8},
        {-0.5, -0.3333333333, 0.0},
        {1.0, 0.8, 0.9932885906},
        {-1.0, -0.6666666667, -0.9333333333},
        {2.0, 0.9565217391, 0.9999541348},
        {-2.0, -0.9333333333, -0.9999119641},
    };
    // The curve is not odd, so each sign needs its own rows: in mode 1, -0.1 gives +0.1075 and
    // -0.5 gives 0.
    for (const auto& c : cases) {
        EXPECT_NEAR(outputCurve(c.y, 0, 2.0), c.mode0, 1e-10) << "y " << c.y;
        EXPECT_NEAR(outputCurve(c.y, 1, 2.0), c.mode1, 1e-10) << "y " << c.y;
    }
    EXPECT_EQ(outputCurve(0.0, 0, 2.0), 0.0);
    EXPECT_EQ(outputCurve(-0.0, 1, 2.0), 0.0);
    EXPECT_EQ(outputCurve(std::nan(""), 0, 2.0), 0.0);  // both sign tests fail
}

TEST(LadderCore, ConstantInputSettlesAtSectionGainToTheFourth) {
    for (double pole : {0.5, -0.16, 0.9942}) {
        LadderSections s;
        double y = 0.0;
        // The slowest pole sets the length: 0.9942^20000 is about e^-116, so the transient has
        // died out.
        for (int i = 0; i < 20000; ++i) y = ladderCore(s, pole, 0.01);
        // Each section multiplies a constant by 1.3 / (1 - pole), four times over: pole 0.5 gives
        // 2.6^4 = 45.7, so 0.01 settles at 0.457. The tolerance scales with that gain, which
        // reaches about 2.5e9 at pole 0.9942.
        EXPECT_NEAR(y, 0.01 * std::pow(1.3 / (1.0 - pole), 4), 1e-9 * std::pow(1.3 / (1.0 - pole), 4)) << pole;
    }
}

TEST(LadderCore, OutputStageAt44100HasUnityDcGain) {
    const LadderTuning t = tuneOutputStage(44100.0);
    EXPECT_NEAR(t.pole, -0.16, 1e-15);
    LadderSections s;
    double y = 0.0;
    // With a pole of size 0.16, 200 samples are ample; dividing by 0.001 below leaves the combined
    // gain of tuning and ladder.
    for (int i = 0; i < 200; ++i) y = ladderCore(s, t.pole, 0.001 * t.inputGain);
    EXPECT_NEAR(y / 0.001, 1.000164, 5e-7);
}

// A stage-1 coefficient set under which the update returns 0.0001 + u on its first call.
Stage1Coefficients transparentStage1(double flip) { return {0.0, 1.0, 0.0, -flip, 1.0 / (flip + 1.0), 0.0, 0.0, 1.0}; }

TEST(Stage1, HalfWaveAndFlipFold) {
    struct Case {
        double flip, h, u;
    };
    // A negative h is folded up, scaled by flip, and the result divided by 1 + flip: h = -0.3 with
    // flip 0.5 gives 0.15 / 1.5 = 0.1. Flip 0 drops the negative half; flip 1 halves both.
    const Case cases[] = {{0.0, -0.4, 0.0}, {0.0, 0.4, 0.4}, {1.0, -0.4, 0.2}, {1.0, 0.4, 0.2}, {0.5, -0.3, 0.1}};
    for (const auto& c : cases) {
        LadderSections s;
        EXPECT_NEAR(stage1Update(s, transparentStage1(c.flip), 1.0, c.h) - 0.0001, c.u, 1e-15)
            << "flip " << c.flip << " h " << c.h;
    }
    LadderSections a, b;
    // Separate ladders, so that neither call sees state left by the other.
    EXPECT_EQ(stage1Update(a, transparentStage1(1.0), 1.0, -0.4), stage1Update(b, transparentStage1(1.0), 1.0, 0.4));
}

TEST(Stages, ZeroGainFactorGivesZero) {
    const LadderTuning t = tuneFeedbackStage(0.04, 44100.0);
    const Stage1Coefficients c1{t.feedback, t.inputGain, t.pole, -1.0, 0.5, 20.0, 91.125, 1.8};
    const Stage2Coefficients c2{t.feedback, t.inputGain, t.pole, -5.0, 729.0, 1.0};
    LadderSections s1, s2;
    for (double x : {0.9, -0.7, 0.3, 1.5, -2.0}) {
        EXPECT_EQ(stage1Update(s1, c1, 0.0, x), 0.0);
        EXPECT_EQ(stage2Update(s2, c2, 0.0, x), 0.0);
    }
}

TEST(Stage2, NegativeRunGivesZero) {
    const LadderTuning t = tuneFeedbackStage(0.25, 44100.0);
    const Stage2Coefficients c{t.feedback, t.inputGain, t.pole, 2.0, 0.0, 9.0};
    LadderSections s;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(stage2Update(s, c, 1.0, -0.5), 0.0) << i;
    // The fourth section did go negative, so the zeros above arise after the ladder, not from a
    // ladder at rest.
    EXPECT_LT(s.sectionOut[3], 0.0);
}

TEST(OutputStage, UntunedStageGivesZero) {
    const OutputStageCoefficients c{0.0, 0.0, 2.0, 0};
    LadderSections s;
    // Exact zero is expected from the first sample on, for either sign of input.
    for (double v : {0.5, -1.0, 3.0}) EXPECT_EQ(outputStageUpdate(s, c, v), 0.0);
}

}  // namespace
