// The effect's whole audio path: live parameter values, derived coefficients, the three
// stage blocks and the block loop. The effect owns one and feeds it parameter writes,
// the sample rate and program changes; it can be tested and benchmarked on its own.
#pragma once

#include <cstdint>

class Processor {
public:
    Processor();  // may throw std::bad_alloc; the effect turns that into a null instance
    ~Processor();
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    // Stores the live value of parameter 0..24 and computes everything derived from it.
    void setParameter(int index, float value);
    float liveValue(int index) const;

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
};
