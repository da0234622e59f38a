// Two samples at a time for the memoryless parts of the chain. Packed SSE2 operations
// give each lane exactly the bits of the scalar operation, so a part computed in pairs
// gives the same results as the plain sample-by-sample code.
#pragma once

#include <emmintrin.h>

#include <cstdint>

// The per-sample code must be inlined into the block loop, where its states live in
// registers; a call per sample would force them through memory.
#define QV_HOT [[gnu::always_inline]]

// Branch-free selection in both lanes: ifSet where the mask is set. The signs of noise are
// unpredictable, and a mispredicted branch costs more than the whole select.
QV_HOT inline __m128d choosePair(__m128d mask, __m128d ifSet, __m128d ifClear) {
    return _mm_or_pd(_mm_and_pd(mask, ifSet), _mm_andnot_pd(mask, ifClear));
}

// Loads and stores of n = 1 or 2 samples; the upper lane of a single sample is 0.
QV_HOT inline __m128d loadPair(const double* p, std::int32_t n) { return n == 2 ? _mm_loadu_pd(p) : _mm_load_sd(p); }
QV_HOT inline void storePair(double* p, __m128d v, std::int32_t n) {
    if (n == 2)
        _mm_storeu_pd(p, v);
    else
        _mm_store_sd(p, v);
}

// Calls f(k, n) for k = 0, 2, 4, ... over m samples, n = 2 except for a last odd sample.
template <class F>
QV_HOT inline void forPairs(std::int32_t m, F f) {
    std::int32_t k = 0;
    for (; k + 2 <= m; k += 2) f(k, 2);
    if (k < m) f(k, 1);
}
