// Placeholder until the signal processing lands: live values and a pass-through loop.
#include "dsp/processor.h"

#include <atomic>
#include <cmath>

#include "effect/parameters.h"

namespace {
std::atomic<float> gLive[kNumParams];  // placeholder only
}

Processor::Processor() = default;
Processor::~Processor() = default;
void Processor::setParameter(int index, float value) {
    if (isParameterIndex(index)) gLive[index].store(value, std::memory_order_relaxed);
}
float Processor::liveValue(int index) const {
    return isParameterIndex(index) ? gLive[index].load(std::memory_order_relaxed) : 0.0f;
}
void Processor::setSampleRate(float) {}
float Processor::sampleRate() const { return 44100.0f; }
void Processor::raiseProgramMute() {}
void Processor::process(const float* const* inputs, float* const* outputs, std::int32_t sampleFrames) noexcept {
    for (std::int32_t i = 0; i < sampleFrames; ++i) {
        const float l = inputs[0][i], r = inputs[1][i];
        outputs[0][i] = l;
        outputs[1][i] = r;
    }
}
double Processor::gain1Display() const { return (double(liveValue(kGain1)) - 0.5) * 2.0; }
double Processor::gain2Display() const { return (double(liveValue(kGain2)) - 0.5) * 8.0; }
std::int32_t Processor::freq1Display() const { return std::int32_t(5512.0 * (double(liveValue(kFreq1)) * liveValue(kFreq1))); }
std::int32_t Processor::freq2Display() const { return std::int32_t(10000.0 * (double(liveValue(kFreq2)) * liveValue(kFreq2))); }
