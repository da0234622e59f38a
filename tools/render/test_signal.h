// A short test signal that shows what the effect does: a plucked tone, drum-like hits and
// a sine sweep, made here so that no sample files are needed.
#pragma once

#include <vector>

constexpr int kTestSignalRate = 44100;

// Mono samples at kTestSignalRate, peaks below full scale.
std::vector<float> makeTestSignal();
