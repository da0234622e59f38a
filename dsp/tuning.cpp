/*
 * Turns frequency and sample rate into ladder coefficients: both tune functions compute c, limit
 * it, then derive the pole as 1 - c and an input gain that grows with c's fourth power.
 */
#include "dsp/tuning.h"

#include <cmath>

namespace {
// The feedback scale is 0.3 as a 32-bit float, not the double nearest 0.3.
constexpr double kFeedbackScale = static_cast<double>(0.3f);
}  // namespace

double tuningC(double f, double fs) {
    const double k = 44100.0 / fs;
    return (k + (1.0 / k - 1.0) * 0.1866 * f * f) * f * 1.16;
}

double limitC(double c, double maxC) {
    // An infinity would otherwise be clamped to a finite bound.
    if (!std::isfinite(c)) return c;
    return c < kMinC ? kMinC : c > maxC ? maxC : c;
}

LadderTuning tuneFeedbackStage(double f, double fs) {
    const double c = limitC(tuningC(f, fs), kFeedbackStageMaxC);
    LadderTuning t;
    t.pole = 1.0 - c;
    t.feedback = (1.0 - 0.15 * c * c) * kFeedbackScale;
    t.inputGain = (c * c) * (0.35013 * (c * c));
    return t;
}

LadderTuning tuneOutputStage(double fs) {
    const double k = 44100.0 / fs;
    // The tuningC formula with f = 1: at 22050 Hz k is 2 and c about 2.21, so the limit gives 1.95
    // and a pole of -0.95.
    const double c = limitC((k + (1.0 / k - 1.0) * 0.1866) * 1.16, kOutputStageMaxC);
    LadderTuning t;
    t.pole = 1.0 - c;
    t.inputGain = (c * c) * (0.35013 * (c * c)) + 0.0001;
    return t;
}

double limitHighpassCoef(double coef) {
    if (!std::isfinite(coef)) return coef;
    return coef > kHighpassMaxCoef ? kHighpassMaxCoef : coef < -kHighpassMaxCoef ? -kHighpassMaxCoef : coef;
}
