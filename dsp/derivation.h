// Everything the block loop uses, as a pure function of the live parameter values, the
// sample rate and whether a rate was ever set. Writers only store live values; the loop
// derives from one snapshot of them whenever a new version is published, so writers on
// different threads can never leave a coefficient out of step with the values.
#pragma once

#include <cstdint>

#include "dsp/chain.h"
#include "model/parameters.h"

// One chain for both channels, or (the stereo plug-in) one chain per channel when
// Monomode is in its first state; Monomode's other two states are the same in both.
enum class ChannelLayout : std::uint8_t { oneChain, chainPerChannel };

struct LiveSnapshot {
    float values[kNumParams];
    float sampleRate;
    bool rateSet;                                    // the output stage stays untuned until the host's first rate
    ChannelLayout layout = ChannelLayout::oneChain;  // fixed for a processor's life
};

struct DerivedValues {
    ChainCoefficients chain;  // what the block loop reads
    // Steps of the mapping the chain keeps only in combined form, and the display values.
    float soloPath, holdStage1, holdStage2;
    double empAmount, emp1Amount, emp2Amount;
    std::int32_t empMode, emp1Mode, emp2Mode;
    double freq1Norm, freq2Norm;
    std::int32_t freq1Hz, freq2Hz;
};

DerivedValues deriveValues(const LiveSnapshot& live);

// The same result for the block loop, cheaper: given d == deriveValues(before), makes it
// deriveValues(now), recomputing only the groups whose inputs differ.
void rederiveValues(DerivedValues& d, const LiveSnapshot& before, const LiveSnapshot& now);

// The gain the Outvol value gives outside a program-change mute.
inline double outvolGain(float outvol) { return outvol == 1.0f ? 0.5 : 1.0; }
