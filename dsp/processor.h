// The effect's whole audio path: live parameter values, derived coefficients, the three
// stage blocks and the block loop. The effect owns one and feeds it parameter writes,
// the sample rate and program changes; it can be tested and benchmarked on its own.
//
// Threads: setParameter, setSampleRate and raiseProgramMute may run on any thread while
// process runs on the audio thread. Everything both sides touch is an atomic. Each change
// is published by bumping coefficientVersion, which the block loop checks before every
// sample, so a change takes effect at the next sample; the chain's filter states belong
// to the audio thread alone.
//
// Decisions beyond the plain formulas: the ladder tuning and the high-pass pole are held
// inside their stable ranges (dsp/tuning.h); sample rates of 0, below 0 or not finite are
// ignored; a chain state holding NaN or infinity after a block is cleared.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/stage_models.h"
#include "effect/parameters.h"

struct ChainCoefficients;

class Processor {
public:
    Processor();  // may throw std::bad_alloc; the effect turns that into a null instance
    ~Processor();
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Stores the live value of parameter 0..24 and computes everything derived from it.
    // A new instance holds zeros: the owner replays a program through this to set it up.
    void setParameter(int index, float value);
    float liveValue(int index) const;

    // Rates of 0, below 0 or not finite are ignored: the previous rate stays.
    void setSampleRate(float sampleRate);
    float sampleRate() const;

    // A program change is about to replay its values: silence the output for a while.
    void raiseProgramMute();

    // The block loop; inputs and outputs may be the same buffers.
    void process(const float* const* inputs, float* const* outputs, std::int32_t sampleFrames) noexcept;

    // Values the host's parameter display shows for Gain1, Gain2, Freq1 and Freq2.
    double gain1Display() const;
    double gain2Display() const;
    std::int32_t freq1Display() const;
    std::int32_t freq2Display() const;

    // A copy of the derived values, for tests and diagnostics.
    struct Derived {
        bool programMuteActive;
        std::int32_t programMuteCount;
        double outputGain;
        std::int32_t channelMode;
        float processSampleRate;
        double highpassCoef;
        float soloPath, holdStage1, holdStage2;
        double empCubic;
        double empAmount, emp1Amount, emp2Amount;
        std::int32_t empMode, emp1Mode, emp2Mode;
        double gain1Factor, gain2Factor, freq1Norm, freq2Norm;
        std::int32_t freq1Hz, freq2Hz;
        Stage1Coefficients stage1;
        Stage2Coefficients stage2;
        OutputStageCoefficients outputStage;
        // Chain state: read it only while no block is being processed.
        double highpassPrev, stage1Out, stage2Out;
        double stage1Section4, stage2Section4, outputSection4;
        std::uint32_t chainResets;  // blocks after which a non-finite chain state was cleared
    };
    Derived derived() const;

private:
    void updateEmphasis();
    void updateEmphasis1();
    void updateEmphasis2();
    void updateRouting();
    void retune();
    void publish();  // tells the block loop that derived values changed
    void loadCoefficients(ChainCoefficients& c) const;

    std::atomic<float> live[kNumParams];

    // Bumped after every change of a value the block loop reads; the loop reloads its copy
    // of the coefficients at the next sample after it moves.
    std::atomic<std::uint32_t> coefficientVersion{0};

    std::atomic<bool> programMuteActive{false};
    std::int32_t programMuteCount = 0;  // audio thread only
    std::atomic<double> outputGain{0.0};
    std::atomic<std::int32_t> channelMode{0};
    std::atomic<float> processSampleRate{44100.0f};
    std::atomic<double> highpassCoef{0.0};

    // Chain state, audio thread only.
    double inputPrev = 0.0;
    double highpassPrev = 0.0;
    double stage1Out = 0.0;
    double stage2Out = 0.0;
    double shaperPrev = 0.0;
    double dcBlockPrev = 0.0;
    double sampleLeft = 0.0;
    double sampleRight = 0.0;
    std::uint32_t chainResets = 0;

    std::atomic<float> soloPath{0.0f};
    std::atomic<float> holdStage1{0.0f};
    std::atomic<float> holdStage2{0.0f};
    std::atomic<double> empCubic{0.0};

    std::atomic<double> empAmount{0.0};
    std::atomic<std::int32_t> empMode{0};
    std::atomic<double> emp1Amount{0.0};
    std::atomic<std::int32_t> emp1Mode{0};
    std::atomic<double> emp2Amount{0.0};
    std::atomic<std::int32_t> emp2Mode{0};
    std::atomic<double> gain1Factor{0.0};
    std::atomic<double> gain2Factor{0.0};
    std::atomic<double> freq1Norm{0.0};
    std::atomic<double> freq2Norm{0.0};
    std::atomic<std::int32_t> freq1Hz{0};
    std::atomic<std::int32_t> freq2Hz{0};

    std::unique_ptr<Stage1State> stage1;
    std::unique_ptr<Stage2State> stage2;
    std::unique_ptr<OutputStageState> outputStage;
};
