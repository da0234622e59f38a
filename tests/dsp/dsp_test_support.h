// Helpers for the processing tests: a processor set up as the effect sets it up, block
// runners and test signals.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "dsp/processor.h"
#include "model/factory_programs.h"

// Replays a factory program the way the effect does after construction and at a program change.
template <class Model>
void loadProgram(Model& m, int program) {
    for (int i = 0; i < kNumParams; ++i) m.setParameter(i, kFactoryPrograms[program].values[i]);
}

inline std::unique_ptr<Processor> makeProcessor(int program = 0) {
    auto p = std::make_unique<Processor>();
    loadProgram(*p, program);
    return p;
}

struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(std::size_t n = 0) : left(n), right(n) {}
    std::size_t size() const { return left.size(); }
};

// White noise, uniform in -amplitude..amplitude, different on the two channels.
inline Stereo noise(std::size_t n, float amplitude, std::uint32_t seed = 1) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    Stereo s(n);
    for (std::size_t i = 0; i < n; ++i) {
        s.left[i] = d(rng);
        s.right[i] = d(rng);
    }
    return s;
}

// Runs `in` through the processor in blocks of `block` samples starting at `offset`.
inline Stereo run(Processor& p, const Stereo& in, std::size_t block = 512) {
    Stereo out(in.size());
    for (std::size_t pos = 0; pos < in.size(); pos += block) {
        const std::size_t n = std::min(block, in.size() - pos);
        const float* ins[2] = {in.left.data() + pos, in.right.data() + pos};
        float* outs[2] = {out.left.data() + pos, out.right.data() + pos};
        p.process(ins, outs, static_cast<std::int32_t>(n));
    }
    return out;
}
