// The three stage models: their state blocks and their per-sample updates, all built on
// one four-section ladder low-pass with a fixed zero in each section.
//
// The section fields are touched only by the audio thread. The coefficient fields are
// written by parameter and sample-rate calls on other threads, so they are relaxed atomics;
// the block loop keeps a plain copy and reloads it whenever a change is published.
#pragma once

#include <emmintrin.h>

#include <atomic>
#include <cstdint>

// The per-sample code must be inlined into the block loop, where its states live in
// registers; a call per sample would force them through memory.
#define QV_HOT [[gnu::always_inline]]

// Memory of one ladder: each section's output and input at the previous update.
struct LadderSections {
    double sectionOut[4] = {};
    double sectionIn[4] = {};
};

struct Stage1Coefficients {
    double feedback, inputGain, pole, flipMix, flipNorm, emphasis, dynCubic, dynLinear;
};
struct Stage2Coefficients {
    double feedback, inputGain, pole, emphasis, dynCubic, dynLinear;
};
struct OutputStageCoefficients {
    double inputGain, pole, curveCubic;
    std::int32_t driveMode;
};

struct Stage1State : LadderSections {
    std::atomic<double> feedback{0.0};
    std::atomic<double> inputGain{0.0};
    std::atomic<double> pole{0.0};
    std::atomic<double> flipMix{0.0};
    std::atomic<double> flipNorm{0.0};
    std::atomic<double> emphasis{0.0};
    std::atomic<double> dynCubic{0.0};
    std::atomic<double> dynLinear{0.0};

    Stage1Coefficients coefficients() const {
        constexpr auto r = std::memory_order_relaxed;
        return {feedback.load(r), inputGain.load(r), pole.load(r),     flipMix.load(r),
                flipNorm.load(r), emphasis.load(r),  dynCubic.load(r), dynLinear.load(r)};
    }
};

struct Stage2State : LadderSections {
    std::atomic<double> feedback{0.0};
    std::atomic<double> inputGain{0.0};
    std::atomic<double> pole{0.0};
    std::atomic<double> emphasis{0.0};
    std::atomic<double> dynCubic{0.0};
    std::atomic<double> dynLinear{0.0};

    Stage2Coefficients coefficients() const {
        constexpr auto r = std::memory_order_relaxed;
        return {feedback.load(r), inputGain.load(r), pole.load(r), emphasis.load(r), dynCubic.load(r), dynLinear.load(r)};
    }
};

struct OutputStageState : LadderSections {
    std::atomic<double> inputGain{0.0};
    std::atomic<double> pole{0.0};
    double curveCubic = 2.0;  // set once, by construction
    std::atomic<std::int32_t> driveMode{0};

    OutputStageCoefficients coefficients() const {
        constexpr auto r = std::memory_order_relaxed;
        return {inputGain.load(r), pole.load(r), curveCubic, driveMode.load(r)};
    }
};

// Advances the four sections by one sample with input v; returns the fourth output.
// Each section: y = (in + 0.3 * previous in) + pole * previous out. Written out section by
// section so that the states can stay in registers.
QV_HOT inline double ladderSection(LadderSections& s, int k, double pole, double in) {
    const double y = (in + 0.3 * s.sectionIn[k]) + pole * s.sectionOut[k];
    s.sectionIn[k] = in;
    s.sectionOut[k] = y;
    return y;
}
QV_HOT inline double ladderCore(LadderSections& s, double pole, double v) {
    const double y1 = ladderSection(s, 0, pole, v);
    const double y2 = ladderSection(s, 1, pole, y1);
    const double y3 = ladderSection(s, 2, pole, y2);
    return ladderSection(s, 3, pole, y3);
}

// Branch-free selection by the sign of a value. The signs of noise are unpredictable, and a
// mispredicted branch costs more than the whole select. The mask is set for x >= 0.
QV_HOT inline __m128d maskNonNegative(double x) { return _mm_cmpge_sd(_mm_set_sd(x), _mm_setzero_pd()); }
QV_HOT inline double chooseWhere(__m128d mask, double ifSet, double ifClear) {
    return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(ifSet)), _mm_andnot_pd(mask, _mm_set_sd(ifClear))));
}

// The half-wave selections as single max/min instructions (x > 0 ? x : 0 and x < 0 ? x : 0,
// NaN giving 0); the compiler would otherwise branch on the unpredictable sign. They differ
// from "x >= 0 ? x : 0" (and "x <= 0 ? x : 0") only for x = -0.0, which gives +0.0 here.
// Where they are used a zero of either sign leads to the same result: stage 1 and stage 2
// add their offset of 0.0001 to it first, and stage 2's ladder output is never -0.0 (its
// ladder input is a product of a sum that is never -0.0).
QV_HOT inline double positivePart(double x) { return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(x), _mm_setzero_pd())); }
QV_HOT inline double negativePart(double x) { return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(x), _mm_setzero_pd())); }

// Stage 1, input h (the high-passed sample): positive half with the Flip fold, cubic
// emphasis, ladder with feedback of the previous fourth output, Dyn1 polynomial, Gain1.
// In two steps: the drive term from h, which does not depend on the stage's state, then
// the feedback loop and the output polynomial.
QV_HOT inline double stage1Drive(const Stage1Coefficients& c, double h) {
    const double p = positivePart(h);
    const double u = (p + (h - p) * c.flipMix) * c.flipNorm;
    return (0.0001 + u) + ((c.emphasis * u) * u) * u;
}
QV_HOT inline double stage1Loop(LadderSections& s, const Stage1Coefficients& c, double gain1Factor, double drive) {
    const double v = (drive - c.feedback * s.sectionOut[3]) * c.inputGain;
    const double y = ladderCore(s, c.pole, v);
    return (((c.dynCubic * y) * y + c.dynLinear) * y) * gain1Factor;
}
QV_HOT inline double stage1Update(LadderSections& s, const Stage1Coefficients& c, double gain1Factor, double h) {
    return stage1Loop(s, c, gain1Factor, stage1Drive(c, h));
}

// Stage 2, input s = stage 1 output + h: negative half, emphasis, ladder with feedback,
// only the positive part of the ladder output goes on to the Dyn2 polynomial and Gain2.
QV_HOT inline double stage2Update(LadderSections& st, const Stage2Coefficients& c, double gain2Factor, double s) {
    const double n = negativePart(s);
    const double v = (((n - 0.0001) + ((c.emphasis * n) * n) * n) - c.feedback * st.sectionOut[3]) * c.inputGain;
    const double y = ladderCore(st, c.pole, v);
    const double q = positivePart(y);
    return (q * ((c.dynCubic * q) * q + c.dynLinear)) * gain2Factor;
}

// The output stage's saturation curve for ladder output y, in drive mode driveMode with
// cubic coefficient d. The rule adds a term for y >= 0 and a term for y <= 0, each 0 when
// its condition fails; here only the side selected by the sign of y is computed, with one
// division. That gives the same value: at y = 0 both terms are 0, neither term can be
// -0.0, and a NaN (both conditions false) gives 0. In drive mode 1 the argument is chosen
// the same way; its zero sign at y = -0.5 does not reach the result.
QV_HOT inline double outputCurve(double y, std::int32_t driveMode, double d) {
    if (y != y) return 0.0;  // NaN
    const __m128d positive = maskNonNegative(y);
    double u = y;
    if (driveMode != 0) {
        const double yy = y * y;
        const double cubic = (y * d) * yy;
        u = chooseWhere(positive, (yy + y) + cubic, -((yy + y) - cubic));
    }
    const double uu = u * u;
    const double base = (uu + 1.0) + u;
    const double cubic = (d * uu) * u;
    const double q = 1.0 / chooseWhere(positive, base + cubic, (2.0 - base) - cubic);
    return chooseWhere(positive, 1.0 - q, q - 1.0);
}

// The output stage: ladder without feedback on v × inputGain, then the curve.
QV_HOT inline double outputStageUpdate(LadderSections& s, const OutputStageCoefficients& c, double v) {
    const double y = ladderCore(s, c.pole, v * c.inputGain);
    return outputCurve(y, c.driveMode, c.curveCubic);
}
