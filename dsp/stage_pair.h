// Stage 1 and stage 2 in one pair of lanes: stage 1 on sample k in the low lane, stage 2
// on an earlier sample in the high lane. Both are the same four-section ladder with
// feedback, so each packed operation does one stage's scalar operation in each lane and
// gives its bits, with half the instructions and registers: room for the high-pass and the
// output ladder in the same loop.
#pragma once

#include <emmintrin.h>

#include "dsp/stage_models.h"

struct StagePairState {
    __m128d sectionOut[4], sectionIn[4];
};

QV_HOT inline __m128d lanes(double stage1, double stage2) { return _mm_set_pd(stage2, stage1); }

QV_HOT inline StagePairState packStages(const LadderSections& s1, const LadderSections& s2) {
    StagePairState p;
    for (int k = 0; k < 4; ++k) {
        p.sectionOut[k] = lanes(s1.sectionOut[k], s2.sectionOut[k]);
        p.sectionIn[k] = lanes(s1.sectionIn[k], s2.sectionIn[k]);
    }
    return p;
}
QV_HOT inline void unpackStages(const StagePairState& p, LadderSections& s1, LadderSections& s2) {
    for (int k = 0; k < 4; ++k) {
        s1.sectionOut[k] = _mm_cvtsd_f64(p.sectionOut[k]);
        s2.sectionOut[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(p.sectionOut[k], p.sectionOut[k]));
        s1.sectionIn[k] = _mm_cvtsd_f64(p.sectionIn[k]);
        s2.sectionIn[k] = _mm_cvtsd_f64(_mm_unpackhi_pd(p.sectionIn[k], p.sectionIn[k]));
    }
}

// The two stages' coefficients, lane by lane.
struct StagePairCoefficients {
    __m128d feedback, inputGain, pole, dynCubic, dynLinear, gain;
    double emphasis2;
};
QV_HOT inline StagePairCoefficients pairCoefficients(const Stage1Coefficients& c1, double gain1Factor,
                                                     const Stage2Coefficients& c2, double gain2Factor) {
    return {lanes(c1.feedback, c2.feedback),
            lanes(c1.inputGain, c2.inputGain),
            lanes(c1.pole, c2.pole),
            lanes(c1.dynCubic, c2.dynCubic),
            lanes(c1.dynLinear, c2.dynLinear),
            lanes(gain1Factor, gain2Factor),
            c2.emphasis};
}

QV_HOT inline __m128d pairSection(StagePairState& s, int k, __m128d pole, __m128d in) {
    const __m128d y =
        _mm_add_pd(_mm_add_pd(in, _mm_mul_pd(_mm_set1_pd(0.3), s.sectionIn[k])), _mm_mul_pd(pole, s.sectionOut[k]));
    s.sectionIn[k] = in;
    s.sectionOut[k] = y;
    return y;
}

// One step: stage 1 (stage1Loop) from its drive term, stage 2 (stage2Update) from its
// input; returns the two outputs, stage 1's in the low lane.
QV_HOT inline __m128d stagePairStep(StagePairState& s, const StagePairCoefficients& c, double drive1, double in2) {
    const double n = negativePart(in2);
    const double pre2 = (n - 0.0001) + ((c.emphasis2 * n) * n) * n;
    const __m128d v = _mm_mul_pd(_mm_sub_pd(lanes(drive1, pre2), _mm_mul_pd(c.feedback, s.sectionOut[3])), c.inputGain);
    const __m128d y1 = pairSection(s, 0, c.pole, v);
    const __m128d y2 = pairSection(s, 1, c.pole, y1);
    const __m128d y3 = pairSection(s, 2, c.pole, y2);
    const __m128d y = pairSection(s, 3, c.pole, y3);
    // Stage 2 goes on with the positive part of its ladder output, stage 1 with all of it.
    const __m128d q = _mm_move_sd(_mm_max_pd(y, _mm_setzero_pd()), y);
    // Stage 1: ((dynCubic y) y + dynLinear) y; stage 2: q ((dynCubic q) q + dynLinear), the
    // same products, as multiplication is commutative bit for bit.
    const __m128d poly = _mm_mul_pd(_mm_add_pd(_mm_mul_pd(_mm_mul_pd(c.dynCubic, q), q), c.dynLinear), q);
    return _mm_mul_pd(poly, c.gain);
}
