// The ladder tuning rule: normalised frequency and sample rate to pole, feedback and
// input gain of a four-section ladder.
#pragma once

struct LadderTuning {
    double pole = 0.0;
    double feedback = 0.0;
    double inputGain = 0.0;
};

// Largest tuning value c the rule may hand to a ladder. A stage whose fourth section feeds
// back into its input is stable only up to c = 1.4691 (one section alone would be up to 2),
// the output stage (no feedback) up to c = 2. The limits keep every pole of the loop within
// a radius of about 0.95; below them the rule's figures are untouched.
inline constexpr double kFeedbackStageMaxC = 1.45;
inline constexpr double kOutputStageMaxC = 1.95;
// Smallest c: the rule gives at least 2.5e-5 for any rate with F in 0.005..1, but values far
// outside 0..1 can make it zero or negative, which would leave a pole at or above 1.
inline constexpr double kMinC = 1e-6;
// Limits apply to finite values only. A NaN or infinite result (from a NaN or infinite
// parameter) is left as it is: it turns the chain's state non-finite, which the block loop
// clears after each block, so the sound is back one block after the value is.

// The rule's c for normalised frequency f at sample rate fs, before any limit.
double tuningC(double f, double fs);
// The tuning value actually used: a finite c held inside kMinC..maxC.
double limitC(double c, double maxC);

// Stage 1 and stage 2: F is freq1Norm or freq2Norm.
LadderTuning tuneFeedbackStage(double f, double fs);
// The output stage: F = 1, no feedback, input gain raised by 0.0001.
LadderTuning tuneOutputStage(double fs);

// The input high-pass and the DC blocker share one pole coefficient, 1 - (600 Highpass + 95)
// / fs. Highpass values below about -0.16, very large values or rates below about 350 Hz
// put it outside the unit circle, where both filters grow without end; a finite value is
// held inside +-kHighpassMaxCoef. Rates up to 950 kHz with Highpass in 0..1 stay below the
// limit.
inline constexpr double kHighpassMaxCoef = 0.9999;
double limitHighpassCoef(double coef);
