// The per-sample chain, cut into parts so that the block loop can run each part over a run
// of samples: (1) input high-pass and stage 1, (2) stage 2, (3) output stage, DC blocker,
// dry mix and gain. Each part carries its own state from sample to sample; for every
// sample the parts run in order, and each part sees the samples in order, which gives
// exactly the results of running the whole chain sample by sample.
#pragma once

#include <cstdint>

#include "dsp/stage_models.h"

// Everything the chain reads that depends on parameters or the rate. The block loop keeps
// its own copy and derives it afresh at the next sample whenever a change is published.
struct ChainCoefficients {
    bool bypass;
    std::int32_t channelMode;
    bool runStage1, runStage2, soloPath;
    double highpassCoef, empCubic, gain1Factor, gain2Factor, dry, outputGain;
    Stage1Coefficients stage1;
    Stage2Coefficients stage2;
    OutputStageCoefficients outputStage;
    bool operator==(const ChainCoefficients&) const = default;
};

// The chain's filter states, one group per part; the block loop holds them in locals
// (small separate groups, so that the compiler can keep them in registers).
struct FrontState {
    double inputPrev, highpassPrev, stage1Out;
    LadderSections ladder;
};
struct Stage2PartState {
    double stage2Out;
    LadderSections ladder;
};
struct OutputPartState {
    double shaperPrev, dcBlockPrev;
    LadderSections ladder;
};

// (1) The input high-pass of chain input x ...
QV_HOT inline double highpassPart(FrontState& s, const ChainCoefficients& c, double x) {
    const double h = ((0.0001 + x) - s.inputPrev) + c.highpassCoef * s.highpassPrev;
    s.inputPrev = x;
    s.highpassPrev = h;
    return h;
}

// ... and stage 1 (or its held output), given its drive term stage1Drive(c.stage1, h).
QV_HOT inline double stage1Part(FrontState& s, const ChainCoefficients& c, double drive) {
    if (c.runStage1) s.stage1Out = stage1Loop(s.ladder, c.stage1, c.gain1Factor, drive);
    return s.stage1Out;
}

// (2) Stage 2 (or its held output), fed with stage 1's output after the same sample.
QV_HOT inline double stage2Part(Stage2PartState& s, const ChainCoefficients& c, double out1, double h) {
    if (c.runStage2) s.stage2Out = stage2Update(s.ladder, c.stage2, c.gain2Factor, out1 + h);
    return s.stage2Out;
}

// (3) The output stage: its ladder input from the stage outputs (and, on the normal path,
// the cubic input term), times the input gain; no memory, so in pairs ...
QV_HOT inline __m128d outputLadderInputPair(const ChainCoefficients& c, __m128d h, __m128d out1, __m128d out2) {
    const __m128d sum = _mm_add_pd(out2, out1);
    const __m128d v =
        c.soloPath ? sum : _mm_add_pd(sum, _mm_mul_pd(_mm_mul_pd(h, _mm_mul_pd(h, h)), _mm_set1_pd(c.empCubic)));
    return _mm_mul_pd(v, _mm_set1_pd(c.outputStage.inputGain));
}

// ... its ladder, a recurrence, sample by sample; returns the ladder output y ...
QV_HOT inline double outputLadderPart(OutputPartState& s, const ChainCoefficients& c, double ladderIn) {
    return ladderCore(s.ladder, c.outputStage.pole, ladderIn);
}

// ... then the output stage's curve (outputCurveRun), then the DC blocker on the curve value w,
// the dry mix and the gain; returns the output before narrowing.
QV_HOT inline double dcBlockAndMixPart(OutputPartState& s, const ChainCoefficients& c, double x, double w,
                                       double gain) {
    const double z = c.highpassCoef * s.dcBlockPrev + ((w - 1e-10) - s.shaperPrev);
    s.shaperPrev = w;
    s.dcBlockPrev = z;
    return c.soloPath ? z * gain : (x * c.dry + z) * gain;
}
