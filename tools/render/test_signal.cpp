/*
 * Builds a six-second mono signal by adding plucks, hits and a sweep into one zeroed buffer. Each
 * generator mixes with +=, so overlapping sounds sum, and stops at the buffer's end. The plucks
 * and hits draw from one shared Noise, so changing their order or length changes the noise in
 * those that follow.
 */
#include "tools/render/test_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A fixed noise source, so that every run writes the same file.
class Noise {
public:
    double next() {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^64, which the generator
        // relies on.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits fit a double exactly and give a value from -1 up to, but not including,
        // 1.
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
    }

private:
    std::uint64_t state = 0x5eed;
};

// A string tone: a burst of noise circulating in a delay line with a gentle low-pass.
void addPluck(std::vector<float>& out, int start, int length, double frequency, double level, Noise& noise) {
    // The delay length sets the pitch: 44100 / 196 gives 225 samples.
    const int period = static_cast<int>(std::lround(kTestSignalRate / frequency));
    std::vector<double> line(static_cast<std::size_t>(period));
    for (double& sample : line) sample = noise.next();
    for (int i = 0; i < length && start + i < static_cast<int>(out.size()); ++i) {
        const std::size_t here = static_cast<std::size_t>(i % period);
        const std::size_t after = static_cast<std::size_t>((i + 1) % period);
        const double sample = line[here];
        // Averaging neighbours dulls the tone on each pass, and 0.996 makes it die away.
        line[here] = 0.996 * 0.5 * (line[here] + line[after]);
        out[static_cast<std::size_t>(start + i)] += static_cast<float>(level * sample);
    }
}

// A drum-like hit: a sine falling in pitch under a short noise burst.
void addHit(std::vector<float>& out, int start, double level, Noise& noise) {
    const int length = kTestSignalRate * 4 / 10;
    double phase = 0.0;
    for (int i = 0; i < length && start + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kTestSignalRate;
        const double frequency = 50.0 + 110.0 * std::exp(-t / 0.04);
        // Phase is accumulated because the pitch moves, from 160 Hz towards 50; computing it from
        // t and the current frequency would bend the sweep.
        phase += kTwoPi * frequency / kTestSignalRate;
        const double body = std::sin(phase) * std::exp(-t / 0.12);
        const double click = noise.next() * std::exp(-t / 0.015);
        out[static_cast<std::size_t>(start + i)] += static_cast<float>(level * (0.8 * body + 0.35 * click));
    }
}

// An exponential sweep at -6 dBFS with short fades at both ends.
void addSweep(std::vector<float>& out, int start, int length, double from, double to) {
    // From 40 to 16000 Hz this is ln 400, so halfway through the sweep is at 800 Hz.
    const double rate = std::log(to / from);
    const int fade = kTestSignalRate / 100;
    double phase = 0.0;
    for (int i = 0; i < length && start + i < static_cast<int>(out.size()); ++i) {
        const double position = static_cast<double>(i) / length;
        phase += kTwoPi * from * std::exp(rate * position) / kTestSignalRate;
        // The fades last 441 samples, 10 ms, and prevent clicks.
        const double envelope = std::min({1.0, static_cast<double>(i) / fade, static_cast<double>(length - i) / fade});
        out[static_cast<std::size_t>(start + i)] += static_cast<float>(0.5 * envelope * std::sin(phase));
    }
}

int seconds(double s) { return static_cast<int>(s * kTestSignalRate); }

}  // namespace

std::vector<float> makeTestSignal() {
    std::vector<float> out(static_cast<std::size_t>(seconds(6.0)), 0.0f);
    Noise noise;
    addPluck(out, 0, seconds(1.0), 196.0, 0.45, noise);
    addPluck(out, seconds(0.5), seconds(1.5), 293.7, 0.35, noise);
    for (double at : {2.0, 2.4, 2.8, 3.0}) addHit(out, seconds(at), 0.6, noise);
    addSweep(out, seconds(3.5), seconds(2.5), 40.0, 16000.0);
    return out;
}
