#include "dsp/processor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/chain.h"
#include "dsp/numeric.h"
#include "dsp/tuning.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr std::int32_t kProgramMuteSamples = 2048;

// v - v is 0 for a finite v and NaN otherwise, so a sum of such terms cannot overflow and
// is NaN as soon as one value is not finite.
// (Constant indices only: the block loop's states must stay scalar for the compiler.)
QV_HOT inline double nonFiniteTerms(const LadderSections& l) {
    const double* o = l.sectionOut;
    const double* i = l.sectionIn;
    return ((o[0] - o[0]) + (o[1] - o[1])) + ((o[2] - o[2]) + (o[3] - o[3])) + ((i[0] - i[0]) + (i[1] - i[1])) +
           ((i[2] - i[2]) + (i[3] - i[3]));
}
QV_HOT inline bool allFinite(const FrontState& s1, const Stage2PartState& s2, const OutputPartState& s3) {
    double acc = nonFiniteTerms(s1.ladder) + nonFiniteTerms(s2.ladder) + nonFiniteTerms(s3.ladder);
    acc += (s1.inputPrev - s1.inputPrev) + (s1.highpassPrev - s1.highpassPrev) + (s1.stage1Out - s1.stage1Out);
    acc += (s2.stage2Out - s2.stage2Out) + (s3.shaperPrev - s3.shaperPrev) + (s3.dcBlockPrev - s3.dcBlockPrev);
    return acc == 0.0;
}

constexpr std::int32_t kRun = 128;  // samples per run of the chain's parts
constexpr std::int32_t kLag = 4;   // how far stage 2 runs behind stage 1

// One run of m <= kRun samples with the same coefficients: chain inputs x and gains in,
// output samples out; returns the last output before narrowing. Each part of the chain
// goes over the whole run before the next; every part still sees the samples in order.

double runChain(FrontState& front, Stage2PartState& middle, OutputPartState& back,
                const ChainCoefficients& coefficients, const double* x, const double* gain, std::int32_t m, float* outL,
                float* outR) {
    // Local copies: nothing else can reach them, so they stay in registers.
    FrontState s1 = front;
    Stage2PartState s2 = middle;
    OutputPartState s3 = back;
    const ChainCoefficients c = coefficients;
    double h[kRun], out1[kRun], out2[kRun];
    double drive[kRun];
    // The high-pass is a recurrence; stage 1's drive term has no memory, so it goes in pairs.
    for (std::int32_t k = 0; k < m; ++k) h[k] = highpassPart(s1, c, x[k]);
    forPairs(m, [&](std::int32_t k, std::int32_t n) {
        storePair(drive + k, stage1DrivePair(c.stage1, loadPair(h + k, n)), n);
    });
    // Stage 2 runs kLag samples behind stage 1, far enough for its input to be ready, so
    // that the two stages' feedback loops overlap in the processor's pipeline.
    const std::int32_t lag = std::min(kLag, m);
    for (std::int32_t k = 0; k < lag; ++k) out1[k] = stage1Part(s1, c, drive[k]);
    for (std::int32_t k = lag; k < m; ++k) {
        out1[k] = stage1Part(s1, c, drive[k]);
        out2[k - lag] = stage2Part(s2, c, out1[k - lag], h[k - lag]);
    }
    for (std::int32_t k = m - lag; k < m; ++k) out2[k] = stage2Part(s2, c, out1[k], h[k]);
    // The output part in passes: the ladder input in pairs, then the ladder, the curve in
    // pairs, and the DC blocker with the mix; each pass keeps a short chain of dependent
    // operations per sample, so that more samples overlap.
    double ladderIn[kRun], y[kRun], w[kRun];
    forPairs(m, [&](std::int32_t k, std::int32_t n) {
        const __m128d in = outputLadderInputPair(c, loadPair(h + k, n), loadPair(out1 + k, n), loadPair(out2 + k, n));
        storePair(ladderIn + k, in, n);
    });
    for (std::int32_t k = 0; k < m; ++k) y[k] = outputLadderPart(s3, c, ladderIn[k]);
    outputCurveRun(y, w, m, c.outputStage.driveMode, c.outputStage.curveCubic);
    double last = 0.0;
    for (std::int32_t k = 0; k < m; ++k) {
        last = dcBlockAndMixPart(s3, c, x[k], w[k], gain[k]);
        // The stage polynomials are unbounded: abrupt settings or huge input can overflow
        // the chain, and a host must never receive NaN or infinity from us. Such a sample
        // is written as silence (the state is reset at the end of the block).
        const float narrowed = static_cast<float>(last);
        const float out = std::fabs(narrowed) <= std::numeric_limits<float>::max() ? narrowed : 0.0f;
        outL[k] = out;
        outR[k] = out;
    }
    front = s1;
    middle = s2;
    back = s3;
    return last;
}

// The chain inputs of m samples by the channel mode, in pairs: widening and the mono sum
// give the same bits two at a time.
QV_HOT inline __m128d widenPair(const float* p, std::int32_t n) {
    const __m128 f = n == 2 ? _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))) : _mm_load_ss(p);
    return _mm_cvtps_pd(f);
}
void chainInputs(std::int32_t channelMode, const float* inL, const float* inR, double* x, std::int32_t m) {
    forPairs(m, [&](std::int32_t k, std::int32_t n) {
        const __m128d l = widenPair(inL + k, n), r = widenPair(inR + k, n);
        const __m128d v = channelMode == 0 ? _mm_mul_pd(_mm_add_pd(l, r), _mm_set1_pd(0.5)) : channelMode == 1 ? l : r;
        storePair(x + k, v, n);
    });
}

double outvolGain(float outvol) { return outvol == 1.0f ? 0.5 : 1.0; }

}  // namespace

Processor::Processor()
    : stage1(std::make_unique<Stage1State>()),
      stage2(std::make_unique<Stage2State>()),
      outputStage(std::make_unique<OutputStageState>()) {
    for (auto& v : live) v.store(0.0f, kRelaxed);
}

Processor::~Processor() = default;

float Processor::liveValue(int index) const {
    return isParameterIndex(index) ? live[index].load(kRelaxed) : 0.0f;
}

void Processor::setParameter(int index, float value) {
    if (!isParameterIndex(index)) return;
    live[index].store(value, kRelaxed);
    const double v = value;
    switch (index) {
        case kMonomode: channelMode.store(truncToInt32(3.0 * v), kRelaxed); break;
        case kEmp:
            empAmount.store((v * v) * 3.0, kRelaxed);
            updateEmphasis();
            break;
        case kEmpmode:
            empMode.store(truncToInt32(3.0 * v), kRelaxed);
            updateEmphasis();
            break;
        case kHighpass:
            highpassCoef.store(limitHighpassCoef(1.0 - (600.0 * v + 95.0) / double(processSampleRate.load(kRelaxed))),
                               kRelaxed);
            break;
        case kOutvol: outputGain.store(outvolGain(value), kRelaxed); break;
        case kDrivemod: outputStage->driveMode.store(truncToInt32(v), kRelaxed); break;
        case kFlip:
            stage1->flipMix.store(-v, kRelaxed);
            stage1->flipNorm.store(1.0 / (v + 1.0), kRelaxed);
            break;
        case kBypass1:
        case kSolo1:
        case kBypass2:
        case kSolo2: updateRouting(); break;
        case kEmp1:
            emp1Amount.store(20.0 * v, kRelaxed);
            updateEmphasis1();
            break;
        case kEmpmode1:
            emp1Mode.store(truncToInt32(3.0 * v), kRelaxed);
            updateEmphasis1();
            break;
        case kGain1: gain1Factor.store((v - 0.5) * 2.0, kRelaxed); break;
        case kFreq1: {
            freq1Hz.store(truncToInt32(5512.0 * (v * v)), kRelaxed);
            const double f = 0.005 + ((v * v - 0.005) + std::fabs(v * v - 0.005)) * 0.5;
            freq1Norm.store(f, kRelaxed);
            const LadderTuning t = tuneFeedbackStage(f, processSampleRate.load(kRelaxed));
            stage1->pole.store(t.pole, kRelaxed);
            stage1->feedback.store(t.feedback, kRelaxed);
            stage1->inputGain.store(t.inputGain, kRelaxed);
            break;
        }
        case kDyn1:
            stage1->dynCubic.store(((729.0 * v) * v) * v, kRelaxed);
            stage1->dynLinear.store(9.0 / (v * 8.0 + 1.0), kRelaxed);
            break;
        case kEmp2:
            emp2Amount.store(5.0 * v, kRelaxed);
            updateEmphasis2();
            break;
        case kEmpmode2:
            emp2Mode.store(truncToInt32(3.0 * v), kRelaxed);
            updateEmphasis2();
            break;
        case kGain2: gain2Factor.store((v - 0.5) * 8.0, kRelaxed); break;
        case kFreq2: {
            freq2Hz.store(truncToInt32(10000.0 * (v * v)), kRelaxed);
            const double f = 0.005 + ((v * v - 0.005) + std::fabs(v * v - 0.005)) * 0.5;
            freq2Norm.store(f, kRelaxed);
            const LadderTuning t = tuneFeedbackStage(f, processSampleRate.load(kRelaxed));
            stage2->pole.store(t.pole, kRelaxed);
            stage2->feedback.store(t.feedback, kRelaxed);
            stage2->inputGain.store(t.inputGain, kRelaxed);
            break;
        }
        case kDyn2:
            stage2->dynCubic.store(((729.0 * v) * v) * v, kRelaxed);
            stage2->dynLinear.store(9.0 / (v * 8.0 + 1.0), kRelaxed);
            break;
        default: break;  // Bypass and Dry are read per sample; Reserve1 and Reserve2 do nothing
    }
    publish();
}

void Processor::publish() { coefficientVersion.fetch_add(1, std::memory_order_release); }

void Processor::updateEmphasis() {
    const std::int32_t mode = empMode.load(kRelaxed);
    const double amount = empAmount.load(kRelaxed);
    empCubic.store(mode == 0 ? 0.00001 : mode == 1 ? 0.00001 + amount : 0.00001 - amount, kRelaxed);
}

void Processor::updateEmphasis1() {
    const std::int32_t mode = emp1Mode.load(kRelaxed);
    const double amount = emp1Amount.load(kRelaxed);
    stage1->emphasis.store(mode == 0 ? 0.0 : mode == 1 ? amount : -amount, kRelaxed);
}

void Processor::updateEmphasis2() {
    const std::int32_t mode = emp2Mode.load(kRelaxed);
    const double amount = emp2Amount.load(kRelaxed);
    stage2->emphasis.store(mode == 0 ? 0.0 : mode == 1 ? amount : -amount, kRelaxed);
}

void Processor::updateRouting() {
    const float solo1 = live[kSolo1].load(kRelaxed);
    const float solo2 = live[kSolo2].load(kRelaxed);
    soloPath.store(solo1 != 0.0f || solo2 == 1.0f ? 1.0f : 0.0f, kRelaxed);
    holdStage1.store(solo1 == 1.0f ? 0.0f : solo2 == 1.0f ? 1.0f : live[kBypass1].load(kRelaxed), kRelaxed);
    holdStage2.store(solo2 == 1.0f ? 0.0f : solo1 == 1.0f ? 1.0f : live[kBypass2].load(kRelaxed), kRelaxed);
}

void Processor::setSampleRate(float rate) {
    if (!(rate > 0.0f) || !std::isfinite(rate)) return;
    processSampleRate.store(rate, kRelaxed);
    retune();
    publish();
}

void Processor::retune() {
    const double fs = processSampleRate.load(kRelaxed);
    const LadderTuning t1 = tuneFeedbackStage(freq1Norm.load(kRelaxed), fs);
    stage1->pole.store(t1.pole, kRelaxed);
    stage1->feedback.store(t1.feedback, kRelaxed);
    stage1->inputGain.store(t1.inputGain, kRelaxed);
    const LadderTuning t2 = tuneFeedbackStage(freq2Norm.load(kRelaxed), fs);
    stage2->pole.store(t2.pole, kRelaxed);
    stage2->feedback.store(t2.feedback, kRelaxed);
    stage2->inputGain.store(t2.inputGain, kRelaxed);
    const LadderTuning to = tuneOutputStage(fs);
    outputStage->pole.store(to.pole, kRelaxed);
    outputStage->inputGain.store(to.inputGain, kRelaxed);
    highpassCoef.store(limitHighpassCoef(1.0 - (double(live[kHighpass].load(kRelaxed)) * 600.0 + 95.0) / fs),
                       kRelaxed);
}

void Processor::loadCoefficients(ChainCoefficients& c) const {
    c.bypass = live[kBypass].load(kRelaxed) == 1.0f;
    c.channelMode = channelMode.load(kRelaxed);
    c.runStage1 = holdStage1.load(kRelaxed) == 0.0f;
    c.runStage2 = holdStage2.load(kRelaxed) == 0.0f;
    c.soloPath = soloPath.load(kRelaxed) != 0.0f;
    c.highpassCoef = highpassCoef.load(kRelaxed);
    c.empCubic = empCubic.load(kRelaxed);
    c.gain1Factor = gain1Factor.load(kRelaxed);
    c.gain2Factor = gain2Factor.load(kRelaxed);
    c.dry = live[kDry].load(kRelaxed);
    c.outputGain = outputGain.load(kRelaxed);
    c.stage1 = stage1->coefficients();
    c.stage2 = stage2->coefficients();
    c.outputStage = outputStage->coefficients();
}

float Processor::sampleRate() const { return processSampleRate.load(kRelaxed); }

void Processor::raiseProgramMute() { programMuteActive.store(true, kRelaxed); }

// The block loop. Per sample: the program-change mute step, then either the bypass or the
// chain. The chain runs in runs of up to kRun samples with the same coefficients, part by
// part (runChain). Each part still sees its samples in order with the same coefficients,
// so the results are those of the chain run sample by sample. A published coefficient
// change (or the bypass) ends the run before the next sample, which then sees it.
void Processor::process(const float* const* inputs, float* const* outputs, std::int32_t sampleFrames) noexcept {
    if (sampleFrames <= 0) return;
    const float* inL = inputs[0];
    const float* inR = inputs[1];
    float* outL = outputs[0];
    float* outR = outputs[1];

    FrontState s1{inputPrev, highpassPrev, stage1Out, *stage1};
    Stage2PartState s2{stage2Out, *stage2};
    OutputPartState s3{shaperPrev, dcBlockPrev, *outputStage};
    double left = sampleLeft, right = sampleRight;
    ChainCoefficients c;
    std::uint32_t version = coefficientVersion.load(std::memory_order_acquire);
    loadCoefficients(c);

    // The mute step of one sample; returns the gain for it.
    auto muteStep = [&]() {
        if (programMuteActive.load(kRelaxed)) {
            const std::int32_t n = programMuteCount + 1;
            if (n > kProgramMuteSamples) {
                c.outputGain = outvolGain(live[kOutvol].load(kRelaxed));
                programMuteActive.store(false, kRelaxed);
                programMuteCount = 0;
            } else {
                c.outputGain = 0.0;
                programMuteCount = n;
            }
            outputGain.store(c.outputGain, kRelaxed);
        }
        return c.outputGain;
    };

    double x[kRun], gain[kRun];

    std::int32_t i = 0;
    while (i < sampleFrames) {
        const std::uint32_t now = coefficientVersion.load(std::memory_order_acquire);
        if (now != version) {
            version = now;
            loadCoefficients(c);
        }
        if (c.bypass) {
            muteStep();
            const float l = inL[i], r = inR[i];
            left = l;
            right = r;
            outL[i] = l;
            outR[i] = r;
            ++i;
            continue;
        }

        // The run: samples i .. i + m - 1.
        const std::int32_t limit = std::min(kRun, sampleFrames - i);
        // First how far the run goes (a change seen after a sample ends it there), then that
        // many mute steps and chain inputs, each in a short loop of its own.
        std::int32_t m = 1;
        while (m < limit && coefficientVersion.load(std::memory_order_acquire) == version) ++m;
        for (std::int32_t k = 0; k < m; ++k) gain[k] = muteStep();
        chainInputs(c.channelMode, inL + i, inR + i, x, m);

        left = right = runChain(s1, s2, s3, c, x, gain, m, outL + i, outR + i);
        i += m;
    }

    // A non-finite value (NaN or infinity on the input or in a parameter) would stay in the
    // filters for good; start them afresh so the sound returns once the values are finite.
    if (!allFinite(s1, s2, s3)) {
        s1 = FrontState{};
        s2 = Stage2PartState{};
        s3 = OutputPartState{};
        ++chainResets;
    }

    inputPrev = s1.inputPrev;
    highpassPrev = s1.highpassPrev;
    stage1Out = s1.stage1Out;
    stage2Out = s2.stage2Out;
    shaperPrev = s3.shaperPrev;
    dcBlockPrev = s3.dcBlockPrev;
    static_cast<LadderSections&>(*stage1) = s1.ladder;
    static_cast<LadderSections&>(*stage2) = s2.ladder;
    static_cast<LadderSections&>(*outputStage) = s3.ladder;
    sampleLeft = left;
    sampleRight = right;
}

double Processor::gain1Display() const { return gain1Factor.load(kRelaxed); }
double Processor::gain2Display() const { return gain2Factor.load(kRelaxed); }
std::int32_t Processor::freq1Display() const { return freq1Hz.load(kRelaxed); }
std::int32_t Processor::freq2Display() const { return freq2Hz.load(kRelaxed); }

Processor::Derived Processor::derived() const {
    return {programMuteActive.load(kRelaxed),
            programMuteCount,
            outputGain.load(kRelaxed),
            channelMode.load(kRelaxed),
            processSampleRate.load(kRelaxed),
            highpassCoef.load(kRelaxed),
            soloPath.load(kRelaxed),
            holdStage1.load(kRelaxed),
            holdStage2.load(kRelaxed),
            empCubic.load(kRelaxed),
            empAmount.load(kRelaxed),
            emp1Amount.load(kRelaxed),
            emp2Amount.load(kRelaxed),
            empMode.load(kRelaxed),
            emp1Mode.load(kRelaxed),
            emp2Mode.load(kRelaxed),
            gain1Factor.load(kRelaxed),
            gain2Factor.load(kRelaxed),
            freq1Norm.load(kRelaxed),
            freq2Norm.load(kRelaxed),
            freq1Hz.load(kRelaxed),
            freq2Hz.load(kRelaxed),
            stage1->coefficients(),
            stage2->coefficients(),
            outputStage->coefficients(),
            highpassPrev,
            stage1Out,
            stage2Out,
            stage1->sectionOut[3],
            stage2->sectionOut[3],
            outputStage->sectionOut[3],
            chainResets};
}
