// What the editor's value displays show for a parameter value. A leaf, so that the
// command-line tools show and take the same figures as the face.
#pragma once

#include <cstdio>

#include "editor/truncate.h"

// Both Gain displays use the factor 2, also for Gain2 (whose host text uses 8).
inline float gainReadout(float value) { return (value - 0.5f) * 2.0f; }
inline float freq1Readout(float value) { return value * value * 5512.0f; }
inline float freq2Readout(float value) { return value * value * 10000.0f; }

constexpr int kFreq1TopHz = 5512;
constexpr int kFreq2TopHz = 10000;

// A frequency display's text: whole hertz, truncated. TEXT holds 256 characters.
inline void hzText(float readout, char* text) { std::snprintf(text, 256, "%d Hz", truncateToInt(readout)); }
// A Gain display's text: the display's plain number format. TEXT holds 256 characters.
inline void gainText(float readout, char* text) { std::snprintf(text, 256, "%2.2f", static_cast<double>(readout)); }
