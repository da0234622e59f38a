// What the pictures show, measured from the plug-in's own processing: the effect object
// for the factory programs, the stage code for the output curve and the band filters.
#pragma once

#include <vector>

struct Point {
    double x, y;
};

constexpr double kSampleRate = 44100.0;
constexpr double kTestFrequency = 100.0;  // Hz; 441 samples a period at kSampleRate
constexpr double kSpectrumLevel = -12.0;  // dBFS of the sine the spectra are taken for
constexpr int kHarmonics = 24;

// Level in dBFS (of a sine's peak) of harmonics 1..kHarmonics of the program's output for
// a 100 Hz sine at kSpectrumLevel into both inputs.
std::vector<double> harmonicLevels(int program);

// Output level against input level for 100 Hz sines from -60 to 0 dBFS: x is the input's
// level, y the output's RMS as the level of a sine with that RMS (dBFS).
std::vector<Point> levelCurve(int program);

// The output stage's curve: its output for a settled input from -2 to 2 (in the chain,
// the sum of the two stage outputs), with the drive mode off or on.
std::vector<Point> outputStageCurve(bool altDrive);

// Gain in dB, relative to its gain at DC, of a band's filter (stage ladder with its
// feedback) for the Freq knob at this value, from 20 Hz to 20 kHz.
std::vector<Point> bandResponse(float freqValue);

double dB(double amplitude);
