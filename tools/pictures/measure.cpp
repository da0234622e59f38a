#include "tools/pictures/measure.h"

#include <cmath>
#include <complex>
#include <memory>

#include "dsp/stage_models.h"
#include "dsp/tuning.h"
#include "effect/quorvane.h"
#include "model/parameters.h"

// The pictures need no editor.
AEffEditor* createEditor(AudioEffectX*, Variant) { return nullptr; }

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPeriod = 441;        // samples of one 100 Hz period
constexpr int kBlock = 441;         // processed a period at a time
constexpr int kSettlePeriods = 50;  // half a second: the filters and the DC blocker settle

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// One effect with a factory program, past the silence that follows a program change,
// fed a 100 Hz sine of one level into both inputs.
class SineRun {
public:
    SineRun(int program, double levelDb) : effect(std::make_unique<Quorvane>(&quietHost)) {
        amplitude = std::pow(10.0, levelDb / 20.0);
        effect->setSampleRate(static_cast<float>(kSampleRate));
        effect->resume();
        effect->setProgram(program);
        for (int i = 0; i < kSettlePeriods; ++i) period();
    }

    // The next period of the output (the left channel; both carry the same signal).
    const float* period() {
        for (int n = 0; n < kBlock; ++n) {
            const float x = static_cast<float>(amplitude * std::sin(2.0 * kPi * n / kPeriod));
            left[n] = x;
            right[n] = x;
        }
        float* inputs[2] = {left, right};
        float* outputs[2] = {outLeft, outRight};
        effect->processReplacing(inputs, outputs, kBlock);
        return outLeft;
    }

private:
    std::unique_ptr<Quorvane> effect;
    double amplitude = 0.0;
    float left[kBlock], right[kBlock], outLeft[kBlock], outRight[kBlock];
};

}  // namespace

double dB(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12)); }

std::vector<double> harmonicLevels(int program) {
    constexpr int kPeriods = 100;  // one second
    // Harmonic k at sample n turns by k * n periods: a table of one period serves them all.
    std::vector<std::complex<double>> turn(kPeriod);
    for (int n = 0; n < kPeriod; ++n) turn[n] = std::polar(1.0, -2.0 * kPi * n / kPeriod);
    SineRun run(program, kSpectrumLevel);
    std::vector<std::complex<double>> sums(kHarmonics + 1);
    for (int p = 0; p < kPeriods; ++p) {
        const float* out = run.period();
        for (int n = 0; n < kPeriod; ++n)
            for (int k = 1; k <= kHarmonics; ++k) sums[k] += double(out[n]) * turn[(k * n) % kPeriod];
    }
    std::vector<double> levels;
    for (int k = 1; k <= kHarmonics; ++k) levels.push_back(dB(2.0 * std::abs(sums[k]) / (kPeriods * kPeriod)));
    return levels;
}

std::vector<Point> levelCurve(int program) {
    constexpr int kPeriods = 20;
    std::vector<Point> curve;
    for (int level = -60; level <= 0; level += 2) {
        SineRun run(program, level);
        double energy = 0.0;
        for (int p = 0; p < kPeriods; ++p) {
            const float* out = run.period();
            for (int n = 0; n < kPeriod; ++n) energy += double(out[n]) * out[n];
        }
        const double rms = std::sqrt(energy / (kPeriods * kPeriod));
        curve.push_back({double(level), dB(rms * std::sqrt(2.0))});
    }
    return curve;
}

std::vector<Point> outputStageCurve(bool altDrive) {
    const LadderTuning tuning = tuneOutputStage(kSampleRate);
    OutputStageCoefficients c{tuning.inputGain, tuning.pole, 2.0, altDrive ? 1 : 0};
    std::vector<Point> curve;
    for (int i = -200; i <= 200; ++i) {
        const double v = i / 100.0;
        // A constant input, held until the ladder in front of the curve has settled.
        LadderSections s;
        double w = 0.0;
        for (int n = 0; n < 400; ++n) w = outputStageUpdate(s, c, v);
        curve.push_back({v, w});
    }
    return curve;
}

std::vector<Point> bandResponse(float freqValue) {
    // The knob's value squared, floored, is the filter's normalised frequency (as the effect
    // computes it); the stage's loop is linear in its drive, so its impulse response tells all.
    const double f = std::max(double(freqValue) * freqValue, 0.005);
    const LadderTuning t = tuneFeedbackStage(f, kSampleRate);
    const Stage1Coefficients c{t.feedback, t.inputGain, t.pole, 0.0, 1.0, 0.0, 0.0, 1.0};
    constexpr int kLength = 1 << 13;  // the slowest filter has died away long before
    std::vector<double> impulse(kLength);
    LadderSections s;
    for (int n = 0; n < kLength; ++n) impulse[n] = stage1Loop(s, c, 1.0, n == 0 ? 1.0 : 0.0);
    double dc = 0.0;
    for (double h : impulse) dc += h;

    std::vector<Point> response;
    for (int i = 0; i <= 300; ++i) {
        const double hz = 20.0 * std::pow(1000.0, i / 300.0);
        // The transform at one frequency, sum of h[n] z^-n, evaluated from the end (Horner).
        const std::complex<double> z = std::polar(1.0, -2.0 * kPi * hz / kSampleRate);
        std::complex<double> sum;
        for (int n = kLength - 1; n >= 0; --n) sum = sum * z + impulse[n];
        response.push_back({hz, dB(std::abs(sum) / std::abs(dc))});
    }
    return response;
}
