// The two channels of the stereo chain side by side, left in the low lane and right in the
// high lane. The chain's per-sample code is written once for a lane type: double for the
// one chain, LanePair for two. Each packed SSE2 operation gives each lane exactly the bits
// of the scalar operation, so each lane of the pair is the one chain, bit for bit.
#pragma once

#include <emmintrin.h>

#include "dsp/pairs.h"

struct LanePair {
    __m128d v;

    LanePair() = default;  // trivial: arrays of pairs are not cleared; LanePair{} is zero
    QV_HOT LanePair(double both) : v(_mm_set1_pd(both)) {}  // a shared coefficient in both lanes
    QV_HOT explicit LanePair(__m128d lanes) : v(lanes) {}
    QV_HOT static LanePair of(double left, double right) { return LanePair(_mm_set_pd(right, left)); }

    QV_HOT double left() const { return _mm_cvtsd_f64(v); }
    QV_HOT double right() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }

    QV_HOT friend LanePair operator+(LanePair a, LanePair b) { return LanePair(_mm_add_pd(a.v, b.v)); }
    QV_HOT friend LanePair operator-(LanePair a, LanePair b) { return LanePair(_mm_sub_pd(a.v, b.v)); }
    QV_HOT friend LanePair operator*(LanePair a, LanePair b) { return LanePair(_mm_mul_pd(a.v, b.v)); }
};
