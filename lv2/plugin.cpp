// The LV2 plug-in: the same processor as the VST library, fed from control ports. A port
// value is handed to the processor only when its bits changed since the last run, so
// the processor sees the same writes a VST host's automation would give it. As LV2
// asks, activating again after a deactivate starts from a fresh processor.
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include <lv2/core/lv2.h>

#include "dsp/processor.h"
#include "lv2/ports.h"
#include "model/factory_programs.h"

namespace {

struct Instance {
    ChannelLayout layout = ChannelLayout::oneChain;
    std::unique_ptr<Processor> processor;
    float sampleRate = 0.0f;
    bool activatedBefore = false;
    const float* controls[kNumParams] = {};
    const float* inputs[2] = {};
    float* outputs[2] = {};
    std::uint32_t handed[kNumParams] = {};  // bits of the value the processor holds
};

// A processor at the rate with the values given, as the VST effect builds its own.
std::unique_ptr<Processor> freshProcessor(ChannelLayout layout, float rate, const std::uint32_t (&values)[kNumParams]) {
    auto processor = std::make_unique<Processor>(layout);
    processor->setSampleRate(rate);
    for (int i = 0; i < kNumParams; ++i) processor->setParameter(i, std::bit_cast<float>(values[i]));
    return processor;
}

LV2_Handle instantiate(const LV2_Descriptor* descriptor, double rate, const char*, const LV2_Feature* const*) {
    try {
        auto instance = std::make_unique<Instance>();
        if (std::strcmp(descriptor->URI, lv2port::kStereoPluginUri) == 0)
            instance->layout = ChannelLayout::chainPerChannel;
        instance->sampleRate = static_cast<float>(rate);
        // As the VST effect does when it is built: program "Default" in place before any
        // block, so that only ports the host set elsewhere are handed over.
        for (int i = 0; i < kNumParams; ++i)
            instance->handed[i] = std::bit_cast<std::uint32_t>(kFactoryPrograms[0].values[i]);
        instance->processor = freshProcessor(instance->layout, instance->sampleRate, instance->handed);
        return instance.release();
    } catch (...) {
        return nullptr;
    }
}

void connectPort(LV2_Handle handle, std::uint32_t port, void* data) {
    auto* instance = static_cast<Instance*>(handle);
    if (lv2port::isControl(port)) {
        instance->controls[port] = static_cast<const float*>(data);
        return;
    }
    switch (port) {
        case lv2port::kInputLeft: instance->inputs[0] = static_cast<const float*>(data); break;
        case lv2port::kInputRight: instance->inputs[1] = static_cast<const float*>(data); break;
        case lv2port::kOutputLeft: instance->outputs[0] = static_cast<float*>(data); break;
        case lv2port::kOutputRight: instance->outputs[1] = static_cast<float*>(data); break;
        default: break;
    }
}

void activate(LV2_Handle handle) {
    auto* instance = static_cast<Instance*>(handle);
    if (instance->activatedBefore) {
        try {
            instance->processor = freshProcessor(instance->layout, instance->sampleRate, instance->handed);
        } catch (...) {
            // Without memory for a new one the old processor carries on.
        }
    }
    instance->activatedBefore = true;
}

void run(LV2_Handle handle, std::uint32_t frames) {
    auto* instance = static_cast<Instance*>(handle);
    for (int i = 0; i < kNumParams; ++i) {
        if (instance->controls[i] == nullptr) continue;
        const float value = *instance->controls[i];
        const auto bits = std::bit_cast<std::uint32_t>(value);
        if (bits == instance->handed[i]) continue;
        instance->handed[i] = bits;
        instance->processor->setParameter(i, value);
    }
    // A host that left an audio port unconnected gets silence where it can take it.
    if (!instance->inputs[0] || !instance->inputs[1] || !instance->outputs[0] || !instance->outputs[1]) {
        for (float* out : instance->outputs)
            if (out) std::memset(out, 0, sizeof(float) * frames);
        return;
    }
    // Frame counts past the processor's signed count are run in parts.
    constexpr std::uint32_t kPart = 1u << 30;
    // A run of 0 frames still reaches the processor, as a VST host's empty block does.
    std::uint32_t done = 0;
    do {
        const std::uint32_t part = frames - done < kPart ? frames - done : kPart;
        const float* in[2] = {instance->inputs[0] + done, instance->inputs[1] + done};
        float* out[2] = {instance->outputs[0] + done, instance->outputs[1] + done};
        instance->processor->process(in, out, static_cast<std::int32_t>(part));
        done += part;
    } while (done < frames);
}

void cleanup(LV2_Handle handle) { delete static_cast<Instance*>(handle); }

const void* extensionData(const char*) { return nullptr; }

// Quorvane, then Quorvane Stereo: the same code, a chain per channel where Monomode asks.
const LV2_Descriptor kDescriptors[] = {
    {lv2port::kPluginUri, instantiate, connectPort, activate, run, nullptr, cleanup, extensionData},
    {lv2port::kStereoPluginUri, instantiate, connectPort, activate, run, nullptr, cleanup, extensionData},
};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
    return index < std::size(kDescriptors) ? &kDescriptors[index] : nullptr;
}
