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
    bool stereo;  // two chains, one per channel (the stereo layout's first Monomode state)
    bool runStage1, runStage2, soloPath;
    double highpassCoef, empCubic, gain1Factor, gain2Factor, dry, outputGain;
    Stage1Coefficients stage1;
    Stage2Coefficients stage2;
    OutputStageCoefficients outputStage;
    bool operator==(const ChainCoefficients&) const = default;
};

// The chain's filter states, one group per part; the block loop holds them in locals
// (small separate groups, so that the compiler can keep them in registers). L is the lane
// type: double for one chain, LanePair for the two chains of the stereo layout.
template <class L>
struct FrontStateOf {
    L inputPrev, highpassPrev, stage1Out;
    Ladder<L> ladder;
};
template <class L>
struct Stage2PartStateOf {
    L stage2Out;
    Ladder<L> ladder;
};
template <class L>
struct OutputPartStateOf {
    L shaperPrev, dcBlockPrev;
    Ladder<L> ladder;
};
using FrontState = FrontStateOf<double>;
using Stage2PartState = Stage2PartStateOf<double>;
using OutputPartState = OutputPartStateOf<double>;

// A whole chain's state.
template <class L>
struct ChainStateOf {
    FrontStateOf<L> front;
    Stage2PartStateOf<L> middle;
    OutputPartStateOf<L> back;
};
using ChainState = ChainStateOf<double>;

// (1) The input high-pass of chain input x ...
template <class L>
QV_HOT inline L highpassPart(FrontStateOf<L>& s, const ChainCoefficients& c, L x) {
    const L h = ((0.0001 + x) - s.inputPrev) + c.highpassCoef * s.highpassPrev;
    s.inputPrev = x;
    s.highpassPrev = h;
    return h;
}

// ... and stage 1 (or its held output), given its drive term stage1Drive(c.stage1, h).
template <class L>
QV_HOT inline L stage1Part(FrontStateOf<L>& s, const ChainCoefficients& c, L drive) {
    if (c.runStage1) s.stage1Out = stage1Loop(s.ladder, c.stage1, c.gain1Factor, drive);
    return s.stage1Out;
}

// (2) Stage 2 (or its held output), fed with stage 1's output after the same sample.
template <class L>
QV_HOT inline L stage2Part(Stage2PartStateOf<L>& s, const ChainCoefficients& c, L out1, L h) {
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
template <class L>
QV_HOT inline L outputLadderPart(OutputPartStateOf<L>& s, const ChainCoefficients& c, L ladderIn) {
    return ladderCore(s.ladder, c.outputStage.pole, ladderIn);
}

// ... then the output stage's curve (outputCurveRun), then the DC blocker on the curve value w,
// the dry mix and the gain; returns the output before narrowing.
template <class L>
QV_HOT inline L dcBlockAndMixPart(OutputPartStateOf<L>& s, const ChainCoefficients& c, L x, L w, double gain) {
    const L z = c.highpassCoef * s.dcBlockPrev + ((w - 1e-10) - s.shaperPrev);
    s.shaperPrev = w;
    s.dcBlockPrev = z;
    return c.soloPath ? z * gain : (x * c.dry + z) * gain;
}
