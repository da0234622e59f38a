#include "dsp/derivation.h"

#include <bit>
#include <cmath>
#include <cstddef>

#include "dsp/numeric.h"
#include "dsp/tuning.h"
#include "model/bands.h"
#include "model/routing.h"

namespace {

std::int32_t threeWayMode(double v) { return truncToInt32(3.0 * v); }

// max(v * v, 0.005), written as the rule has it so that the bits are the rule's.
double normalisedFrequency(double v) { return 0.005 + ((v * v - 0.005) + std::fabs(v * v - 0.005)) * 0.5; }

// Stage emphasis: 0, +amount or -amount by mode.
double signedByMode(std::int32_t mode, double amount) { return mode == 0 ? 0.0 : mode == 1 ? amount : -amount; }

double dynCubic(double v) { return ((729.0 * v) * v) * v; }
double dynLinear(double v) { return 9.0 / (v * 8.0 + 1.0); }

// What a band's gain and emphasis controls give; the same rule for both bands.
struct BandSettings {
    double gainFactor;
    double emphasisAmount;
    std::int32_t emphasisMode;
    double emphasis;
};
BandSettings bandSettings(const BandDescription& band, const float* p) {
    BandSettings s;
    s.gainFactor = (double(p[band.gain]) - 0.5) * band.gainFactor;
    s.emphasisAmount = band.emphasisScale * double(p[band.emp]);
    s.emphasisMode = threeWayMode(p[band.empmode]);
    s.emphasis = signedByMode(s.emphasisMode, s.emphasisAmount);
    return s;
}

// The hertz the host is shown for a band's Freq.
std::int32_t bandHertz(const BandDescription& band, double v) { return truncToInt32(band.hertzScale() * (v * v)); }

// The coefficients in three groups, each a function of the live values it names. The
// divisions sit in the last two, which the block loop recomputes only when their inputs
// change.

// Everything cheap: Bypass, Dry, Monomode, Outvol, Emp, Empmode, the solo and bypass
// switches, Gain1, Gain2, Emp1, Empmode1, Emp2, Empmode2, Drivemod.
void deriveSwitchesAndGains(const LiveSnapshot& live, DerivedValues& d) {
    const float* p = live.values;
    auto v = [p](int index) { return double(p[index]); };
    ChainCoefficients& c = d.chain;

    c.bypass = p[kBypass] == 1.0f;
    c.dry = p[kDry];
    c.channelMode = threeWayMode(v(kMonomode));
    c.stereo = live.layout == ChannelLayout::chainPerChannel && c.channelMode == 0;
    c.outputGain = outvolGain(p[kOutvol]);

    d.empAmount = (v(kEmp) * v(kEmp)) * 3.0;
    d.empMode = threeWayMode(v(kEmpmode));
    c.empCubic = d.empMode == 0 ? 0.00001 : d.empMode == 1 ? 0.00001 + d.empAmount : 0.00001 - d.empAmount;

    const SoloRouting routing = routeSolos(p[kSolo1], p[kSolo2], p[kBypass1], p[kBypass2]);
    d.soloPath = routing.soloPath;
    d.holdStage1 = routing.holdStage1;
    d.holdStage2 = routing.holdStage2;
    c.soloPath = d.soloPath != 0.0f;
    c.runStage1 = d.holdStage1 == 0.0f;
    c.runStage2 = d.holdStage2 == 0.0f;

    const BandSettings band1 = bandSettings(kBand1, p), band2 = bandSettings(kBand2, p);
    c.gain1Factor = band1.gainFactor;
    c.gain2Factor = band2.gainFactor;
    d.emp1Amount = band1.emphasisAmount;
    d.emp1Mode = band1.emphasisMode;
    c.stage1.emphasis = band1.emphasis;
    d.emp2Amount = band2.emphasisAmount;
    d.emp2Mode = band2.emphasisMode;
    c.stage2.emphasis = band2.emphasis;

    c.outputStage.curveCubic = 2.0;
    c.outputStage.driveMode = truncToInt32(v(kDrivemod));
}

template <class StageCoefficients>
void tuneStage(StageCoefficients& c, double f, double fs) {
    const LadderTuning t = tuneFeedbackStage(f, fs);
    c.feedback = t.feedback;
    c.inputGain = t.inputGain;
    c.pole = t.pole;
}

constexpr int kTuningInputs[] = {kFreq1, kFreq2, kHighpass};
// The rate-dependent ones: Freq1, Freq2, Highpass, the rate and whether one was set.
void deriveTuning(const LiveSnapshot& live, DerivedValues& d) {
    const float* p = live.values;
    auto v = [p](int index) { return double(p[index]); };
    const double fs = live.sampleRate;
    ChainCoefficients& c = d.chain;

    c.highpassCoef = limitHighpassCoef(1.0 - (600.0 * v(kHighpass) + 95.0) / fs);

    d.freq1Hz = bandHertz(kBand1, v(kFreq1));
    d.freq1Norm = normalisedFrequency(v(kFreq1));
    tuneStage(c.stage1, d.freq1Norm, fs);
    d.freq2Hz = bandHertz(kBand2, v(kFreq2));
    d.freq2Norm = normalisedFrequency(v(kFreq2));
    tuneStage(c.stage2, d.freq2Norm, fs);

    const LadderTuning out = live.rateSet ? tuneOutputStage(fs) : LadderTuning{};
    c.outputStage.inputGain = out.inputGain;
    c.outputStage.pole = out.pole;
}

constexpr int kShapeInputs[] = {kFlip, kDyn1, kDyn2};
// A band's output curve from its Dyn.
template <class StageCoefficients>
void shapeStage(StageCoefficients& c, const BandDescription& band, const float* p) {
    const double dyn = p[band.dyn];
    c.dynCubic = dynCubic(dyn);
    c.dynLinear = dynLinear(dyn);
}
// The stage shapes: Flip, Dyn1, Dyn2.
void deriveShapes(const LiveSnapshot& live, DerivedValues& d) {
    const double flip = live.values[kFlip];
    ChainCoefficients& c = d.chain;
    c.stage1.flipMix = -flip;
    c.stage1.flipNorm = 1.0 / (flip + 1.0);
    shapeStage(c.stage1, kBand1, live.values);
    shapeStage(c.stage2, kBand2, live.values);
}

// Bit for bit: -0.0 and 0.0 give different results, and a NaN must count as unchanged.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

template <std::size_t n>
bool anyChanged(const LiveSnapshot& before, const LiveSnapshot& now, const int (&indices)[n]) {
    for (int i : indices)
        if (!sameBits(before.values[i], now.values[i])) return true;
    return false;
}

}  // namespace

DerivedValues deriveValues(const LiveSnapshot& live) {
    DerivedValues d{};
    deriveSwitchesAndGains(live, d);
    deriveTuning(live, d);
    deriveShapes(live, d);
    return d;
}

void rederiveValues(DerivedValues& d, const LiveSnapshot& before, const LiveSnapshot& now) {
    deriveSwitchesAndGains(now, d);
    if (anyChanged(before, now, kTuningInputs) || !sameBits(before.sampleRate, now.sampleRate) ||
        before.rateSet != now.rateSet)
        deriveTuning(now, d);
    if (anyChanged(before, now, kShapeInputs)) deriveShapes(now, d);
}
