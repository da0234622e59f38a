#include "dsp/processor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "dsp/chain.h"
#include "dsp/chain_pair.h"
#include "dsp/stage_pair.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr std::int32_t kProgramMuteSamples = 2048;

// v - v is 0 for a finite v and NaN otherwise, so a sum of such terms cannot overflow and
// is NaN as soon as one value is not finite. Two values at a time, the states' last
// values added last, so that the test ends soon after the block's last sample.
// (Constant indices only: the block loop's states must stay scalar for the compiler.)
QV_HOT inline __m128d nonFinitePair(double a, double b) {
    const __m128d v = _mm_set_pd(a, b);
    return _mm_sub_pd(v, v);
}
QV_HOT inline __m128d nonFiniteTerms(const LadderSections& l) {
    const double* o = l.sectionOut;
    const double* i = l.sectionIn;
    return _mm_add_pd(_mm_add_pd(nonFinitePair(o[0], o[1]), nonFinitePair(o[2], o[3])),
                      _mm_add_pd(nonFinitePair(i[0], i[1]), nonFinitePair(i[2], i[3])));
}
QV_HOT inline bool allFinite(const FrontState& s1, const Stage2PartState& s2, const OutputPartState& s3) {
    __m128d acc = _mm_add_pd(nonFiniteTerms(s1.ladder), nonFinitePair(s1.inputPrev, s1.highpassPrev));
    acc = _mm_add_pd(acc, _mm_add_pd(nonFiniteTerms(s2.ladder), nonFinitePair(s1.stage1Out, s2.stage2Out)));
    acc = _mm_add_pd(acc, _mm_add_pd(nonFiniteTerms(s3.ladder), nonFinitePair(s3.shaperPrev, s3.dcBlockPrev)));
    return _mm_movemask_pd(_mm_cmpeq_pd(acc, _mm_setzero_pd())) == 3;
}

constexpr std::int32_t kRun = 128;       // samples per run of the chain's parts
constexpr std::int32_t kShortBlock = 2;  // blocks up to this long go sample by sample

// The stage polynomials are unbounded: abrupt settings or huge input can overflow the
// chain, and a host must never receive NaN or infinity from us. Such a sample is written
// as silence (the state is reset at the end of the block).
QV_HOT inline float narrowOutput(double v) {
    const float narrowed = static_cast<float>(v);
    return std::fabs(narrowed) <= std::numeric_limits<float>::max() ? narrowed : 0.0f;
}

// Stage 1's drive term, which has no memory, for samples from..to-1: one chain's two
// samples at a time, two chains' one frame at a time.
QV_HOT inline void driveRun(const ChainCoefficients& c, const double* h, double* drive, std::int32_t from,
                            std::int32_t to) {
    forPairs(to - from, [&](std::int32_t k, std::int32_t n) {
        storePair(drive + from + k, stage1DrivePair(c.stage1, loadPair(h + from + k, n)), n);
    });
}
QV_HOT inline void driveRun(const ChainCoefficients& c, const LanePair* h, LanePair* drive, std::int32_t from,
                            std::int32_t to) {
    for (std::int32_t k = from; k < to; ++k) drive[k] = stage1Drive(c.stage1, h[k]);
}

// The high-pass of samples from..to-1 and their drive terms.
template <class L>
QV_HOT inline void highpassAndDrive(FrontStateOf<L>& s1, const ChainCoefficients& c, const L* x, L* h, L* drive,
                                    std::int32_t from, std::int32_t to) {
    for (std::int32_t k = from; k < to; ++k) h[k] = highpassPart(s1, c, x[k]);
    driveRun(c, h, drive, from, to);
}

QV_HOT inline double outputLadderSample(OutputPartState& s3, const ChainCoefficients& c, double h, double out1,
                                        double out2) {
    const __m128d in = outputLadderInputPair(c, _mm_set_sd(h), _mm_set_sd(out1), _mm_set_sd(out2));
    return outputLadderPart(s3, c, _mm_cvtsd_f64(in));
}
QV_HOT inline LanePair outputLadderSample(OutputPartStateOf<LanePair>& s3, const ChainCoefficients& c, LanePair h,
                                          LanePair out1, LanePair out2) {
    return outputLadderPart(s3, c, LanePair(outputLadderInputPair(c, h.v, out1.v, out2.v)));
}

// One output frame: the one chain's sample to both channels, or each chain's to its own.
QV_HOT inline void writeOutput(double v, float* outL, float* outR, std::int32_t k) {
    const float out = narrowOutput(v);
    outL[k] = out;
    outR[k] = out;
}
QV_HOT inline void writeOutput(LanePair v, float* outL, float* outR, std::int32_t k) {
    // narrowOutput in both lanes at once: the same rounding, and silence where the float
    // is not finite.
    const __m128 narrowed = _mm_cvtpd_ps(v.v);
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), narrowed);
    const __m128 out = _mm_and_ps(narrowed, _mm_cmple_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::max())));
    _mm_store_ss(outL + k, out);
    _mm_store_ss(outR + k, _mm_shuffle_ps(out, out, 1));
}

// Stage 2 runs kLag samples behind stage 1, far enough for its input to be ready, so that
// the two stages' feedback loops overlap in the processor's pipeline.
constexpr std::int32_t kLag = 4;
// With both stages running, each step also takes the high-pass kAhead samples ahead of
// stage 1 and the output ladder kLadderLag behind stage 2: four independent recurrences
// side by side. (Taking the curve and the DC blocker in as well was slower.)
constexpr std::int32_t kAhead = 2;
constexpr std::int32_t kLadderLag = 2;
constexpr std::int32_t kPipelinedRun = 8;  // shorter runs: filling the pipeline costs more than it saves

// Up to stage 2 for a run of m samples: fill h, out1, out2, and y as far as the output
// ladder got; return how far that is. Stage by stage where a stage is held ...
template <class L>
std::int32_t stagesInTurn(FrontStateOf<L>& s1, Stage2PartStateOf<L>& s2, const ChainCoefficients& c, const L* x, L* h,
                          L* out1, L* out2, std::int32_t m) {
    L drive[kRun];
    highpassAndDrive(s1, c, x, h, drive, 0, m);
    const std::int32_t lag = std::min(kLag, m);
    for (std::int32_t k = 0; k < lag; ++k) out1[k] = stage1Part(s1, c, drive[k]);
    for (std::int32_t k = lag; k < m; ++k) {
        out1[k] = stage1Part(s1, c, drive[k]);
        out2[k - lag] = stage2Part(s2, c, out1[k - lag], h[k - lag]);
    }
    for (std::int32_t k = m - lag; k < m; ++k) out2[k] = stage2Part(s2, c, out1[k], h[k]);
    return 0;
}
// ... and with both stages running, in one loop: stage 1 on sample k and stage 2 on
// sample k - kLag (stagesStep), the high-pass ahead and the output ladder behind them.
// Stages holds the way the two stages run: begin() after the first kLag samples of
// stage 1, step(k), end() before the last kLag samples of stage 2.
template <class L, class Stages>
QV_HOT inline std::int32_t stagesPipelined(FrontStateOf<L>& s1, Stage2PartStateOf<L>& s2, OutputPartStateOf<L>& s3,
                                           const ChainCoefficients& c, const L* x, L* h, L* out1, L* out2, L* y,
                                           std::int32_t m, Stages stages) {
    L drive[kRun];
    highpassAndDrive(s1, c, x, h, drive, 0, std::min(m, kLag + kAhead));
    const std::int32_t lag = std::min(kLag, m);
    for (std::int32_t k = 0; k < lag; ++k) out1[k] = stage1Part(s1, c, drive[k]);
    stages.begin(s1, s2, c);
    std::int32_t ladderDone = 0;
    for (std::int32_t k = lag; k < m; ++k) {
        if (const std::int32_t a = k + kAhead; a < m) {
            h[a] = highpassPart(s1, c, x[a]);
            drive[a] = stage1Drive(c.stage1, h[a]);
        }
        stages.step(s1, s2, c, drive, h, out1, out2, k, lag);
        if (const std::int32_t j = k - lag - kLadderLag; j >= 0) {
            y[j] = outputLadderSample(s3, c, h[j], out1[j], out2[j]);
            ladderDone = j + 1;
        }
    }
    stages.end(s1, s2, out1, out2, m, lag);
    for (std::int32_t k = m - lag; k < m; ++k) out2[k] = stage2Part(s2, c, out1[k], h[k]);
    return ladderDone;
}

// The one chain: both stages in one pair of lanes.
struct PairedStages {
    StagePairState pair;
    StagePairCoefficients pc;
    QV_HOT void begin(FrontState& s1, Stage2PartState& s2, const ChainCoefficients& c) {
        pair = packStages(s1.ladder, s2.ladder);
        pc = pairCoefficients(c.stage1, c.gain1Factor, c.stage2, c.gain2Factor);
    }
    QV_HOT void step(FrontState&, Stage2PartState&, const ChainCoefficients&, const double* drive, const double* h,
                     double* out1, double* out2, std::int32_t k, std::int32_t lag) {
        const __m128d out = stagePairStep(pair, pc, drive[k], out1[k - lag] + h[k - lag]);
        _mm_store_sd(out1 + k, out);
        _mm_storeh_pd(out2 + k - lag, out);
    }
    QV_HOT void end(FrontState& s1, Stage2PartState& s2, const double* out1, const double* out2, std::int32_t m,
                    std::int32_t lag) {
        unpackStages(pair, s1.ladder, s2.ladder);
        if (m > lag) {
            s1.stage1Out = out1[m - 1];
            s2.stage2Out = out2[m - lag - 1];
        }
    }
};
// A chain per channel: each stage in its own pair of lanes, the two channels side by side.
struct StagesSideBySide {
    QV_HOT void begin(FrontStateOf<LanePair>&, Stage2PartStateOf<LanePair>&, const ChainCoefficients&) {}
    QV_HOT void step(FrontStateOf<LanePair>& s1, Stage2PartStateOf<LanePair>& s2, const ChainCoefficients& c,
                     const LanePair* drive, const LanePair* h, LanePair* out1, LanePair* out2, std::int32_t k,
                     std::int32_t lag) {
        out1[k] = stage1Part(s1, c, drive[k]);
        out2[k - lag] = stage2Part(s2, c, out1[k - lag], h[k - lag]);
    }
    QV_HOT void end(FrontStateOf<LanePair>&, Stage2PartStateOf<LanePair>&, const LanePair*, const LanePair*,
                    std::int32_t, std::int32_t) {}
};

// One run of m <= kRun samples with the same coefficients: chain inputs x and gains in,
// output samples out; returns the last output before narrowing. The parts go over the run
// in passes, a few side by side; every part still sees the samples in order. The lane type
// L is double for the one chain, LanePair for a chain per channel.
template <class L>
L runChain(FrontStateOf<L>& front, Stage2PartStateOf<L>& middle, OutputPartStateOf<L>& back,
           const ChainCoefficients& coefficients, const L* x, const double* gain, std::int32_t m, float* outL,
           float* outR) {
    // Local copies: nothing else can reach them, so they stay in registers.
    FrontStateOf<L> s1 = front;
    Stage2PartStateOf<L> s2 = middle;
    OutputPartStateOf<L> s3 = back;
    const ChainCoefficients& c = coefficients;
    L h[kRun], out1[kRun], out2[kRun], y[kRun], w[kRun];
    using Stages = std::conditional_t<std::is_same_v<L, double>, PairedStages, StagesSideBySide>;
    const std::int32_t ladderDone = c.runStage1 && c.runStage2 && m >= kPipelinedRun
                                        ? stagesPipelined(s1, s2, s3, c, x, h, out1, out2, y, m, Stages{})
                                        : stagesInTurn(s1, s2, c, x, h, out1, out2, m);
    // The rest of the output part in passes: the ladder, the curve in pairs, the DC blocker
    // with the mix; each keeps a short chain of dependent operations per sample, so that
    // more samples overlap.
    for (std::int32_t k = ladderDone; k < m; ++k) y[k] = outputLadderSample(s3, c, h[k], out1[k], out2[k]);
    outputCurveRun(y, w, m, c.outputStage.driveMode, c.outputStage.curveCubic);
    L last{};
    for (std::int32_t k = 0; k < m; ++k) {
        last = dcBlockAndMixPart(s3, c, x[k], w[k], gain[k]);
        writeOutput(last, outL, outR, k);
    }
    front = s1;
    middle = s2;
    back = s3;
    return last;
}

// The whole chain for one sample, part after part, with the same operations as the runs
// (the pair operations in one lane); returns the output before narrowing.
QV_HOT inline double chainSample(FrontState& s1, Stage2PartState& s2, OutputPartState& s3, const ChainCoefficients& c,
                                 double x, double gain, float& outL, float& outR) {
    const double h = highpassPart(s1, c, x);
    const double out1 = stage1Part(s1, c, stage1Drive(c.stage1, h));
    const double out2 = stage2Part(s2, c, out1, h);
    const double in = _mm_cvtsd_f64(outputLadderInputPair(c, _mm_set_sd(h), _mm_set_sd(out1), _mm_set_sd(out2)));
    const double y = outputLadderPart(s3, c, in);
    const double w = outputCurve(y, c.outputStage.driveMode, c.outputStage.curveCubic);
    const double last = dcBlockAndMixPart(s3, c, x, w, gain);
    outL = outR = narrowOutput(last);
    return last;
}

// The chain inputs of m samples by the channel mode, in pairs: widening and the mono sum
// give the same bits two at a time.
QV_HOT inline __m128 loadFloats(const float* p, std::int32_t n) {
    return n == 2 ? _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))) : _mm_load_ss(p);
}
QV_HOT inline __m128d widenPair(const float* p, std::int32_t n) { return _mm_cvtps_pd(loadFloats(p, n)); }
QV_HOT inline __m128d chainInputPair(std::int32_t channelMode, __m128d l, __m128d r) {
    return channelMode == 0 ? _mm_mul_pd(_mm_add_pd(l, r), _mm_set1_pd(0.5)) : channelMode == 1 ? l : r;
}
void chainInputs(std::int32_t channelMode, const float* inL, const float* inR, double* x, std::int32_t m) {
    forPairs(m, [&](std::int32_t k, std::int32_t n) {
        storePair(x + k, chainInputPair(channelMode, widenPair(inL + k, n), widenPair(inR + k, n)), n);
    });
}
// A chain per channel: each frame's two samples, widened, side by side, two frames at a time.
void chainInputs(const float* inL, const float* inR, LanePair* x, std::int32_t m) {
    forPairs(m, [&](std::int32_t k, std::int32_t n) {
        const __m128 frames = _mm_unpacklo_ps(loadFloats(inL + k, n), loadFloats(inR + k, n));  // l0 r0 l1 r1
        x[k] = LanePair(_mm_cvtps_pd(frames));
        if (n == 2) x[k + 1] = LanePair(_mm_cvtps_pd(_mm_movehl_ps(frames, frames)));
    });
}

}  // namespace

Processor::Processor(ChannelLayout channels)
    : layout(channels),
      stage1(std::make_unique<LadderSections>()),
      stage2(std::make_unique<LadderSections>()),
      outputStage(std::make_unique<LadderSections>()) {
    for (auto& v : live) v.store(0.0f, kRelaxed);
    appliedLive = snapshot();
    appliedValues = deriveValues(appliedLive);
}

Processor::~Processor() = default;

float Processor::liveValue(int index) const { return isParameterIndex(index) ? live[index].load(kRelaxed) : 0.0f; }

void Processor::setParameter(int index, float value) {
    if (!isParameterIndex(index)) return;
    live[index].store(value, kRelaxed);
    publish();
}

void Processor::setSampleRate(float rate) {
    if (!(rate > 0.0f) || !std::isfinite(rate)) return;
    processSampleRate.store(rate, kRelaxed);
    rateSet.store(true, kRelaxed);
    publish();
}

float Processor::sampleRate() const { return processSampleRate.load(kRelaxed); }

void Processor::raiseProgramMute() {
    programMuteRequests.fetch_add(1, kRelaxed);
    publish();
}

// Release, and a read-modify-write: a block loop that sees the latest version sees every
// store made before any writer's publish, whichever thread it came from.
void Processor::publish() { liveVersion.fetch_add(1, std::memory_order_release); }

LiveSnapshot Processor::snapshot() const {
    LiveSnapshot s;
    for (int i = 0; i < kNumParams; ++i) s.values[i] = live[i].load(kRelaxed);
    s.sampleRate = processSampleRate.load(kRelaxed);
    s.rateSet = rateSet.load(kRelaxed);
    s.layout = layout;
    return s;
}

// Called with a version just read (acquire) from liveVersion, so the snapshot holds at
// least every value published up to it; a write that lands during the snapshot publishes
// a later version, which the loop sees at the next sample.
void Processor::deriveCoefficients(std::uint32_t version) {
    appliedVersion = version;
    const LiveSnapshot now = snapshot();
    rederiveValues(appliedValues, appliedLive, now);
    appliedLive = now;
    const std::uint32_t requests = programMuteRequests.load(kRelaxed);
    if (requests != seenProgramMuteRequests) {
        seenProgramMuteRequests = requests;
        programMuteActive = true;  // a further change during a mute keeps its count
    }
}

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
    const ChainCoefficients& c = appliedValues.chain;

    // The mute step of one sample; returns the gain for it.
    auto muteStep = [&]() {
        if (!programMuteActive) return c.outputGain;
        if (++programMuteCount <= kProgramMuteSamples) return 0.0;
        programMuteActive = false;  // this sample is already at the restored gain
        programMuteCount = 0;
        return c.outputGain;
    };

    double x[kRun], gain[kRun];

    // A chain per channel: while runs of it follow each other, the two chains stay packed
    // as one state of lane pairs; the left chain is the one chain of the other modes.
    ChainStateOf<LanePair> pair;
    bool packed = false;
    auto unpack = [&] {
        if (!packed) return;
        ChainState leftChain;
        unpackChains(pair, leftChain, rightChain);
        s1 = leftChain.front;
        s2 = leftChain.middle;
        s3 = leftChain.back;
        packed = false;
    };

    // Blocks too short for runs to pay off: the whole chain sample by sample, nothing to
    // set up per call. (A chain per channel takes the runs.)
    const bool sampleBySample = sampleFrames <= kShortBlock && layout == ChannelLayout::oneChain;
    if (sampleBySample) {
        for (std::int32_t i = 0; i < sampleFrames; ++i) {
            const std::uint32_t now = liveVersion.load(std::memory_order_acquire);
            if (now != appliedVersion) deriveCoefficients(now);
            const double g = muteStep();
            const float l = inL[i], r = inR[i];
            if (c.bypass) {
                left = l;
                right = r;
                outL[i] = l;
                outR[i] = r;
                continue;
            }
            const double in = _mm_cvtsd_f64(chainInputPair(c.channelMode, _mm_set_sd(l), _mm_set_sd(r)));
            left = right = chainSample(s1, s2, s3, c, in, g, outL[i], outR[i]);
        }
    }

    std::int32_t i = sampleBySample ? sampleFrames : 0;
    while (i < sampleFrames) {
        const std::uint32_t now = liveVersion.load(std::memory_order_acquire);
        if (now != appliedVersion) deriveCoefficients(now);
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
        while (m < limit && liveVersion.load(std::memory_order_acquire) == appliedVersion) ++m;
        for (std::int32_t k = 0; k < m; ++k) gain[k] = muteStep();
        if (c.stereo) {
            if (!packed) {
                // Coming from the one chain, the right chain starts where the one chain is,
                // so both channels go on from the sound they had.
                const ChainState leftChain{s1, s2, s3};
                if (rightFollowsLeft) rightChain = leftChain;
                pair = packChains(leftChain, rightChain);
                packed = true;
                rightFollowsLeft = false;
            }
            LanePair frames[kRun];
            chainInputs(inL + i, inR + i, frames, m);
            const LanePair last = runChain(pair.front, pair.middle, pair.back, c, frames, gain, m, outL + i, outR + i);
            left = last.left();
            right = last.right();
        } else {
            unpack();
            rightFollowsLeft = true;
            chainInputs(c.channelMode, inL + i, inR + i, x, m);
            left = right = runChain(s1, s2, s3, c, x, gain, m, outL + i, outR + i);
        }
        i += m;
    }
    unpack();

    // A non-finite value (NaN or infinity on the input or in a parameter) would stay in the
    // filters for good; start them afresh so the sound returns once the values are finite.
    if (!allFinite(s1, s2, s3)) {
        s1 = FrontState{};
        s2 = Stage2PartState{};
        s3 = OutputPartState{};
        ++chainResets;
    }
    if (layout == ChannelLayout::chainPerChannel && !allFinite(rightChain.front, rightChain.middle, rightChain.back)) {
        rightChain = ChainState{};
        ++chainResets;
    }

    inputPrev = s1.inputPrev;
    highpassPrev = s1.highpassPrev;
    stage1Out = s1.stage1Out;
    stage2Out = s2.stage2Out;
    shaperPrev = s3.shaperPrev;
    dcBlockPrev = s3.dcBlockPrev;
    *stage1 = s1.ladder;
    *stage2 = s2.ladder;
    *outputStage = s3.ladder;
    sampleLeft = left;
    sampleRight = right;
}

double Processor::gain1Display() const { return deriveValues(snapshot()).chain.gain1Factor; }
double Processor::gain2Display() const { return deriveValues(snapshot()).chain.gain2Factor; }
std::int32_t Processor::freq1Display() const { return deriveValues(snapshot()).freq1Hz; }
std::int32_t Processor::freq2Display() const { return deriveValues(snapshot()).freq2Hz; }

Processor::Derived Processor::derived() const {
    const LiveSnapshot live = snapshot();
    const DerivedValues d = deriveValues(live);
    const bool muting = programMuteActive || programMuteRequests.load(kRelaxed) != seenProgramMuteRequests;
    return {muting,
            programMuteCount,
            muting ? 0.0 : d.chain.outputGain,
            d.chain.channelMode,
            live.sampleRate,
            d.chain.highpassCoef,
            d.soloPath,
            d.holdStage1,
            d.holdStage2,
            d.chain.empCubic,
            d.empAmount,
            d.emp1Amount,
            d.emp2Amount,
            d.empMode,
            d.emp1Mode,
            d.emp2Mode,
            d.chain.gain1Factor,
            d.chain.gain2Factor,
            d.freq1Norm,
            d.freq2Norm,
            d.freq1Hz,
            d.freq2Hz,
            d.chain.stage1,
            d.chain.stage2,
            d.chain.outputStage,
            highpassPrev,
            stage1Out,
            stage2Out,
            stage1->sectionOut[3],
            stage2->sectionOut[3],
            outputStage->sectionOut[3],
            chainResets};
}
