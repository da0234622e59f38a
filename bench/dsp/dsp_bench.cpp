// Cost of the processing per sample, set against a minimal kernel with the same
// loop-carried dependency (stage 1's feedback through its four ladder sections), which
// bounds what any implementation of this chain can reach on one core.
//
//   qv_dsp_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   qv_dsp_bench --benchmark_filter=Bound|Chain/.*/44100/512
//   qv_dsp_bench --benchmark_filter=Channels
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dsp/processor.h"
#include "dsp/stage_models.h"
#include "dsp/tuning.h"
#include "model/factory_programs.h"

namespace {

constexpr std::size_t kSignalFrames = 1 << 14;  // in and out stay in the L2 cache
double gBoundNsPerSample = 0.0;                 // set by the bound benchmark, which runs first
double gNoiseNsPerSample[kNumPrograms] = {};    // per program at 44100 Hz in blocks of 512, for the silence case

// Noise at -6 dBFS: uniform, peak 0.5, different on the two channels.
struct Signal {
    std::vector<float> left, right;
};
Signal noise(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    Signal s{std::vector<float>(n), std::vector<float>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        s.left[i] = d(rng);
        s.right[i] = d(rng);
    }
    return s;
}
// A short burst of noise followed by a long silence, the case in which plain IIR code
// decays into subnormal numbers.
Signal burstThenSilence(std::size_t n, std::uint32_t seed) {
    Signal s = noise(n, seed);
    for (std::size_t i = 2048; i < n; ++i) s.left[i] = s.right[i] = 0.0f;
    return s;
}

double setCounters(benchmark::State& state, double seconds, std::size_t samples) {
    const double ns = seconds * 1e9 / double(samples);
    state.counters["ns_per_sample"] = ns;
    if (gBoundNsPerSample > 0.0) state.counters["x_bound"] = ns / gBoundNsPerSample;
    state.counters["realtime_x"] = 1e9 / (ns * 48000.0);  // one stereo stream at 48 kHz
    state.SetItemsProcessed(std::int64_t(samples));
    return ns;
}

// The bound: stage 1's ladder input with feedback and the four sections, nothing else.
void Bound(benchmark::State& state) {
    const Signal in = noise(kSignalFrames, 1);
    std::vector<float> out(kSignalFrames);
    const LadderTuning t = tuneFeedbackStage(0.04, 44100.0);
    LadderSections s;
    std::size_t samples = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSignalFrames; ++i) {
            const double v = (double(in.left[i]) - t.feedback * s.sectionOut[3]) * t.inputGain;
            out[i] = float(ladderCore(s, t.pole, v));
        }
        benchmark::DoNotOptimize(out.data());
        samples += kSignalFrames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gBoundNsPerSample = seconds * 1e9 / double(samples);
    setCounters(state, seconds, samples);
}

// Runs the chain over `in` in blocks; beforeBlock(p, n) runs before the n-th block.
template <class BeforeBlock>
double runChain(benchmark::State& state, const Signal& in, int program, float rate, std::size_t block,
                BeforeBlock beforeBlock, ChannelLayout layout = ChannelLayout::oneChain) {
    Processor p(layout);
    for (int i = 0; i < kNumParams; ++i) p.setParameter(i, kFactoryPrograms[program].values[i]);
    p.setSampleRate(rate);
    std::vector<float> outL(in.left.size()), outR(in.left.size());
    std::size_t samples = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (std::size_t pos = 0; pos < in.left.size(); pos += block) {
            beforeBlock(p, pos / block);
            const float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
            float* outs[2] = {outL.data() + pos, outR.data() + pos};
            p.process(ins, outs, std::int32_t(block));
        }
        benchmark::DoNotOptimize(outL.data());
        samples += in.left.size();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetLabel(kFactoryPrograms[program].name);
    return setCounters(state, seconds, samples);
}

double runChain(benchmark::State& state, const Signal& in) {
    return runChain(state, in, int(state.range(0)), float(state.range(1)), std::size_t(state.range(2)),
                    [](Processor&, std::size_t) {});
}

void Chain(benchmark::State& state) {
    static const Signal in = noise(kSignalFrames, 2);
    const double ns = runChain(state, in);
    if (state.range(1) == 44100 && state.range(2) == 512) gNoiseNsPerSample[state.range(0)] = ns;
}

void SilenceAfterBurst(benchmark::State& state) {
    static const Signal in = burstThenSilence(kSignalFrames, 3);
    const double ns = runChain(state, in);
    const double noiseNs = gNoiseNsPerSample[state.range(0)];
    if (noiseNs > 0.0) state.counters["x_noise"] = ns / noiseNs;  // goal: at most 1.2
}

// Automation: a Gain1 change before every block of 64 (as a host that splits at every
// automation point would send), against the same blocks with no change. x_static is the
// cost against the static case; goal: within a few per cent.
double gStaticNsPerSample[kNumPrograms] = {};
void Automation(benchmark::State& state) {
    static const Signal in = noise(kSignalFrames, 4);
    const int program = int(state.range(0));
    const bool automated = state.range(1) != 0;
    const float gain = kFactoryPrograms[program].values[kGain1];
    const double ns = runChain(state, in, program, 44100.0f, 64, [&](Processor& p, std::size_t n) {
        // Alternates between two values a hair apart, so that the sound stays the same.
        if (automated) p.setParameter(kGain1, n % 2 == 0 ? gain : std::nextafter(gain, 1.0f));
    });
    if (!automated)
        gStaticNsPerSample[program] = ns;
    else if (gStaticNsPerSample[program] > 0.0)
        state.counters["x_static"] = ns / gStaticNsPerSample[program];
}

void automationArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"program", "automated"});
    for (int program = 0; program < kNumPrograms; ++program)
        for (int automated : {0, 1}) b->Args({program, automated});
}

// What a call costs at the small blocks a host splitting at automation points sends:
// per-frame cost at each block size against blocks of 512 (goal: block 1 at most 2x,
// block 8 at most 1.1x); the program is one that runs every part of the chain.
constexpr int kBlockProgram = 1;
double gBlock512NsPerSample = 0.0;
void BlockSize(benchmark::State& state) {
    static const Signal in = noise(kSignalFrames, 5);
    const std::size_t block = std::size_t(state.range(0));
    const double ns = runChain(state, in, kBlockProgram, 44100.0f, block, [](Processor&, std::size_t) {});
    state.counters["ns_per_call"] = ns * double(block);
    if (block == 512)
        gBlock512NsPerSample = ns;
    else if (gBlock512NsPerSample > 0.0)
        state.counters["x_512"] = ns / gBlock512NsPerSample;
}

// The stereo plug-in's chain per channel (Monomode in its first state) against the one
// chain, per frame, on the same stereo noise: x_one_chain is the cost against the one
// chain's; goal: at most 1.3.
double gOneChainNsPerFrame[kNumPrograms][2] = {};
void Channels(benchmark::State& state) {
    static const Signal in = noise(kSignalFrames, 6);
    const int program = int(state.range(0));
    const int blockIndex = state.range(1) == 64 ? 0 : 1;
    const bool perChannel = state.range(2) != 0;
    const double ns = runChain(
        state, in, program, 44100.0f, std::size_t(state.range(1)), [](Processor&, std::size_t) {},
        perChannel ? ChannelLayout::chainPerChannel : ChannelLayout::oneChain);
    if (!perChannel)
        gOneChainNsPerFrame[program][blockIndex] = ns;
    else if (gOneChainNsPerFrame[program][blockIndex] > 0.0)
        state.counters["x_one_chain"] = ns / gOneChainNsPerFrame[program][blockIndex];
}

void channelArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"program", "block", "per_channel"});
    for (int program = 0; program < kNumPrograms; ++program)
        for (int block : {64, 512})
            for (int perChannel : {0, 1}) b->Args({program, block, perChannel});
}

void chainArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"program", "rate", "block"});
    for (int program = 0; program < kNumPrograms; ++program)
        for (int rate : {44100, 96000})
            for (int block : {64, 512}) b->Args({program, rate, block});
}

void silenceArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"program", "rate", "block"});
    for (int program = 0; program < kNumPrograms; ++program) b->Args({program, 44100, 512});
}

}  // namespace

BENCHMARK(Bound);
BENCHMARK(Chain)->Apply(chainArgs);
BENCHMARK(SilenceAfterBurst)->Apply(silenceArgs);
BENCHMARK(Automation)->Apply(automationArgs);
BENCHMARK(Channels)->Apply(channelArgs);
BENCHMARK(BlockSize)->ArgName("block")->Arg(512)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK_MAIN();
