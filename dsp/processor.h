// The effect's whole audio path: live parameter values, the derived coefficients, the
// three ladders' memory and the block loop. The effect owns one and feeds it parameter
// writes, the sample rate and program changes; it can be tested and benchmarked on its own.
//
// Threads: setParameter, setSampleRate and raiseProgramMute may run on any thread while
// process runs on the audio thread. A writer only stores its value and publishes a new
// version; the block loop, at the next sample after it sees one, derives every coefficient
// from one snapshot of the live values (dsp/derivation.h). Writers racing each other can
// therefore never leave the coefficients out of step: once the writes stop, the loop's
// coefficients are the function of the final values. Derived state, the mute and the
// chain's filter states belong to the audio thread alone.
//
// Decisions beyond the plain formulas: the ladder tuning and the high-pass pole are held
// inside their stable ranges (dsp/tuning.h); sample rates of 0, below 0 or not finite are
// ignored; a chain state holding NaN or infinity after a block is cleared.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "dsp/chain.h"
#include "dsp/derivation.h"
#include "dsp/stage_models.h"
#include "model/parameters.h"

class Processor {
public:
    // One chain for both channels, or one per channel where Monomode asks for it (the
    // stereo plug-in). May throw std::bad_alloc; the effect turns that into a null instance.
    explicit Processor(ChannelLayout layout = ChannelLayout::oneChain);
    ~Processor();
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Stores the live value of parameter 0..24; the block loop derives from it at its next
    // sample. A new instance holds zeros: the owner replays a program through this.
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

    // The derived values the current live values give, with the block loop's own state,
    // for tests and diagnostics.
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
        // Mute and chain state: read them only while no block is being processed.
        double highpassPrev, stage1Out, stage2Out;
        double stage1Section4, stage2Section4, outputSection4;
        std::uint32_t chainResets;  // blocks after which a non-finite chain state was cleared
    };
    Derived derived() const;

    // The live values as the block loop would read them now.
    LiveSnapshot snapshot() const;
    // The coefficients the block loop derived last; read only while no block is processed.
    const ChainCoefficients& appliedCoefficients() const { return appliedValues.chain; }

private:
    void publish();                                  // tells the block loop that a live value changed
    void deriveCoefficients(std::uint32_t version);  // audio thread

    std::atomic<float> live[kNumParams];
    std::atomic<float> processSampleRate{44100.0f};
    std::atomic<bool> rateSet{false};
    // Bumped after every write; the block loop derives afresh at the next sample after it moves.
    std::atomic<std::uint32_t> liveVersion{0};
    std::atomic<std::uint32_t> programMuteRequests{0};  // one more for every program change

    const ChannelLayout layout;

    // Audio thread only.
    std::uint32_t appliedVersion = 0;
    std::uint32_t seenProgramMuteRequests = 0;
    LiveSnapshot appliedLive{};  // the snapshot appliedValues was derived from
    DerivedValues appliedValues{};
    bool programMuteActive = false;
    std::int32_t programMuteCount = 0;

    // Chain state.
    double inputPrev = 0.0;
    double highpassPrev = 0.0;
    double stage1Out = 0.0;
    double stage2Out = 0.0;
    double shaperPrev = 0.0;
    double dcBlockPrev = 0.0;
    double sampleLeft = 0.0;
    double sampleRight = 0.0;
    std::uint32_t chainResets = 0;
    // The memory of the three ladders: stage 1, stage 2, the output stage.
    std::unique_ptr<LadderSections> stage1;
    std::unique_ptr<LadderSections> stage2;
    std::unique_ptr<LadderSections> outputStage;
    // The right channel's chain, where each channel has its own: it runs only while
    // Monomode asks for a chain per channel, and starts from the one chain's state when it
    // does after the one chain ran.
    ChainState rightChain{};
    bool rightFollowsLeft = true;
};
