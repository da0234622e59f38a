// The three stage models: their state blocks and their per-sample updates, all built on
// one four-section ladder low-pass with a fixed zero in each section.
//
// The sections belong to the audio thread; the coefficients are derived there too, from
// the live parameter values (dsp/derivation.h).
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "dsp/lane_pair.h"
#include "dsp/pairs.h"

// Memory of one ladder: each section's output and input at the previous update. The lane
// type L is double for one chain, LanePair for two side by side (dsp/lane_pair.h).
template <class L>
struct Ladder {
    L sectionOut[4] = {};
    L sectionIn[4] = {};
};
using LadderSections = Ladder<double>;

struct Stage1Coefficients {
    double feedback, inputGain, pole, flipMix, flipNorm, emphasis, dynCubic, dynLinear;
    bool operator==(const Stage1Coefficients&) const = default;
};
struct Stage2Coefficients {
    double feedback, inputGain, pole, emphasis, dynCubic, dynLinear;
    bool operator==(const Stage2Coefficients&) const = default;
};
struct OutputStageCoefficients {
    double inputGain, pole, curveCubic;
    std::int32_t driveMode;
    bool operator==(const OutputStageCoefficients&) const = default;
};

// Advances the four sections by one sample with input v; returns the fourth output.
// Each section: y = (in + 0.3 * previous in) + pole * previous out. Written out section by
// section so that the states can stay in registers.
template <class L>
QV_HOT inline L ladderSection(Ladder<L>& s, int k, double pole, L in) {
    const L y = (in + 0.3 * s.sectionIn[k]) + pole * s.sectionOut[k];
    s.sectionIn[k] = in;
    s.sectionOut[k] = y;
    return y;
}
template <class L>
QV_HOT inline L ladderCore(Ladder<L>& s, double pole, L v) {
    const L y1 = ladderSection(s, 0, pole, v);
    const L y2 = ladderSection(s, 1, pole, y1);
    const L y3 = ladderSection(s, 2, pole, y2);
    return ladderSection(s, 3, pole, y3);
}

// The half-wave selections as single max/min instructions (x > 0 ? x : 0 and x < 0 ? x : 0,
// NaN giving 0); the compiler would otherwise branch on the unpredictable sign. They differ
// from "x >= 0 ? x : 0" (and "x <= 0 ? x : 0") only for x = -0.0, which gives +0.0 here.
// Where they are used a zero of either sign leads to the same result: stage 1 and stage 2
// add their offset of 0.0001 to it first, and stage 2's ladder output is never -0.0 (its
// ladder input is a product of a sum that is never -0.0).
QV_HOT inline double positivePart(double x) { return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(x), _mm_setzero_pd())); }
QV_HOT inline double negativePart(double x) { return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(x), _mm_setzero_pd())); }
QV_HOT inline LanePair positivePart(LanePair x) { return LanePair(_mm_max_pd(x.v, _mm_setzero_pd())); }
QV_HOT inline LanePair negativePart(LanePair x) { return LanePair(_mm_min_pd(x.v, _mm_setzero_pd())); }

// Stage 1, input h (the high-passed sample): positive half with the Flip fold, cubic
// emphasis, ladder with feedback of the previous fourth output, Dyn1 polynomial, Gain1.
// In two steps: the drive term from h, which does not depend on the stage's state, then
// the feedback loop and the output polynomial.
QV_HOT inline __m128d stage1DrivePair(const Stage1Coefficients& c, __m128d h) {
    const __m128d p = _mm_max_pd(h, _mm_setzero_pd());  // as positivePart, in both lanes
    const __m128d u =
        _mm_mul_pd(_mm_add_pd(p, _mm_mul_pd(_mm_sub_pd(h, p), _mm_set1_pd(c.flipMix))), _mm_set1_pd(c.flipNorm));
    const __m128d emphasis = _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_set1_pd(c.emphasis), u), u), u);
    return _mm_add_pd(_mm_add_pd(_mm_set1_pd(0.0001), u), emphasis);
}
QV_HOT inline double stage1Drive(const Stage1Coefficients& c, double h) {
    return _mm_cvtsd_f64(stage1DrivePair(c, _mm_set_sd(h)));
}
QV_HOT inline LanePair stage1Drive(const Stage1Coefficients& c, LanePair h) {
    return LanePair(stage1DrivePair(c, h.v));
}
template <class L>
QV_HOT inline L stage1Loop(Ladder<L>& s, const Stage1Coefficients& c, double gain1Factor, L drive) {
    const L v = (drive - c.feedback * s.sectionOut[3]) * c.inputGain;
    const L y = ladderCore(s, c.pole, v);
    return (((c.dynCubic * y) * y + c.dynLinear) * y) * gain1Factor;
}
QV_HOT inline double stage1Update(LadderSections& s, const Stage1Coefficients& c, double gain1Factor, double h) {
    return stage1Loop(s, c, gain1Factor, stage1Drive(c, h));
}

// Stage 2, input s = stage 1 output + h: negative half, emphasis, ladder with feedback,
// only the positive part of the ladder output goes on to the Dyn2 polynomial and Gain2.
template <class L>
QV_HOT inline L stage2Update(Ladder<L>& st, const Stage2Coefficients& c, double gain2Factor, L s) {
    const L n = negativePart(s);
    const L v = (((n - 0.0001) + ((c.emphasis * n) * n) * n) - c.feedback * st.sectionOut[3]) * c.inputGain;
    const L y = ladderCore(st, c.pole, v);
    const L q = positivePart(y);
    return (q * ((c.dynCubic * q) * q + c.dynLinear)) * gain2Factor;
}

// The output stage's saturation curve for two ladder outputs y at once (the curve has no
// memory, so samples are independent; each lane gives exactly the scalar operations' bits),
// shaped (drive mode not 0) or not, with cubic coefficient d. The rule adds a term for
// y >= 0 and a term for y <= 0, each 0 when its condition fails; here only the side
// selected by the sign of y is computed, with one division. That gives the same value: at
// y = 0 both terms are 0, neither term can be -0.0, and a NaN (both conditions false)
// gives 0. When shaped, the argument is chosen the same way; its zero sign at y = -0.5
// does not reach the result.
QV_HOT inline __m128d outputCurvePair(__m128d y, bool shaped, double d) {
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d dd = _mm_set1_pd(d);
    const __m128d positive = _mm_cmpge_pd(y, _mm_setzero_pd());
    const __m128d number = _mm_cmpord_pd(y, y);
    __m128d u = y;
    if (shaped) {
        const __m128d yy = _mm_mul_pd(y, y);
        const __m128d cubic = _mm_mul_pd(_mm_mul_pd(y, dd), yy);
        const __m128d sum = _mm_add_pd(yy, y);
        const __m128d negated = _mm_xor_pd(_mm_sub_pd(sum, cubic), _mm_set1_pd(-0.0));
        u = choosePair(positive, _mm_add_pd(sum, cubic), negated);
    }
    const __m128d uu = _mm_mul_pd(u, u);
    const __m128d base = _mm_add_pd(_mm_add_pd(uu, one), u);
    const __m128d cubic = _mm_mul_pd(_mm_mul_pd(dd, uu), u);
    const __m128d denominator =
        choosePair(positive, _mm_add_pd(base, cubic), _mm_sub_pd(_mm_sub_pd(_mm_set1_pd(2.0), base), cubic));
    const __m128d q = _mm_div_pd(one, denominator);
    return _mm_and_pd(number, choosePair(positive, _mm_sub_pd(one, q), _mm_sub_pd(q, one)));
}
QV_HOT inline double outputCurve(double y, std::int32_t driveMode, double d) {
    return _mm_cvtsd_f64(outputCurvePair(_mm_set_sd(y), driveMode != 0, d));
}
QV_HOT inline LanePair outputCurve(LanePair y, std::int32_t driveMode, double d) {
    return LanePair(outputCurvePair(y.v, driveMode != 0, d));
}

// The curve over a run of m ladder outputs y into w.
template <bool shaped>
QV_HOT inline void outputCurveRunOf(const double* y, double* w, std::int32_t m, double d) {
    forPairs(m, [&](std::int32_t k, std::int32_t n) {
        storePair(w + k, outputCurvePair(loadPair(y + k, n), shaped, d), n);
    });
}
QV_HOT inline void outputCurveRun(const double* y, double* w, std::int32_t m, std::int32_t driveMode, double d) {
    if (driveMode != 0)
        outputCurveRunOf<true>(y, w, m, d);
    else
        outputCurveRunOf<false>(y, w, m, d);
}

// ... and over a run of m pairs of ladder outputs, one from each chain.
QV_HOT inline void outputCurveRun(const LanePair* y, LanePair* w, std::int32_t m, std::int32_t driveMode, double d) {
    if (driveMode != 0)
        for (std::int32_t k = 0; k < m; ++k) w[k] = LanePair(outputCurvePair(y[k].v, true, d));
    else
        for (std::int32_t k = 0; k < m; ++k) w[k] = LanePair(outputCurvePair(y[k].v, false, d));
}

// The output stage: ladder without feedback on v × inputGain, then the curve.
QV_HOT inline double outputStageUpdate(LadderSections& s, const OutputStageCoefficients& c, double v) {
    const double y = ladderCore(s, c.pole, v * c.inputGain);
    return outputCurve(y, c.driveMode, c.curveCubic);
}
