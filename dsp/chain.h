// The per-sample chain, cut into its three parts so that the block loop can overlap them
// across neighbouring samples: (1) input high-pass and stage 1, (2) stage 2, (3) output
// stage, DC blocker, dry mix and gain. Each part carries its own state from sample to
// sample; a sample's parts must run in order, and each part in sample order.
#pragma once

#include <cstdint>

#include "dsp/stage_models.h"

// Everything the chain reads that other threads write. The block loop keeps a copy and
// reloads it at the next sample whenever the processor publishes a change.
struct ChainCoefficients {
    bool bypass;
    std::int32_t channelMode;
    bool runStage1, runStage2, soloPath;
    double highpassCoef, empCubic, gain1Factor, gain2Factor, dry, outputGain;
    Stage1Coefficients stage1;
    Stage2Coefficients stage2;
    OutputStageCoefficients outputStage;
};

// The chain's filter states; the block loop holds them in locals.
struct ChainState {
    double inputPrev, highpassPrev, stage1Out, stage2Out, shaperPrev, dcBlockPrev;
    LadderSections stage1, stage2, outputStage;
};

// One sample on its way through the parts.
struct ChainSample {
    double x;     // chain input (also the dry signal)
    double h;     // high-passed input
    double out1;  // stage 1 output after this sample (held value if stage 1 is held)
    double out2;  // stage 2 output after this sample
    double gain;  // output gain for this sample
};

// Part 1. Reads s.stage1Out as the held value and leaves the new one there.
QV_HOT inline void highpassAndStage1(ChainState& s, const ChainCoefficients& c, ChainSample& p) {
    const double h = ((0.0001 + p.x) - s.inputPrev) + c.highpassCoef * s.highpassPrev;
    s.inputPrev = p.x;
    s.highpassPrev = h;
    p.h = h;
    if (c.runStage1) s.stage1Out = stage1Update(s.stage1, c.stage1, c.gain1Factor, h);
    p.out1 = s.stage1Out;
}

// Part 2, fed with stage 1's output after the same sample.
QV_HOT inline void stage2Part(ChainState& s, const ChainCoefficients& c, ChainSample& p) {
    if (c.runStage2) s.stage2Out = stage2Update(s.stage2, c.stage2, c.gain2Factor, p.out1 + p.h);
    p.out2 = s.stage2Out;
}

// Part 3: returns the output sample before narrowing.
QV_HOT inline double outputPart(ChainState& s, const ChainCoefficients& c, const ChainSample& p) {
    const double sum = p.out2 + p.out1;
    const double v = c.soloPath ? sum : sum + (p.h * (p.h * p.h)) * c.empCubic;
    const double w = outputStageUpdate(s.outputStage, c.outputStage, v);
    const double z = c.highpassCoef * s.dcBlockPrev + ((w - 1e-10) - s.shaperPrev);
    s.shaperPrev = w;
    s.dcBlockPrev = z;
    return c.soloPath ? z * p.gain : (p.x * c.dry + z) * p.gain;
}
