// The texts of the editor's value displays, for the values the display rule of
// model/parameters.h gives. A leaf, so that the command-line tools show the same texts.
#pragma once

#include <cstdio>

#include "editor/truncate.h"

// A frequency display's text: whole hertz, truncated. TEXT holds 256 characters.
inline void hzText(float readout, char* text) { std::snprintf(text, 256, "%d Hz", truncateToInt(readout)); }
// A Gain display's text: the display's plain number format. TEXT holds 256 characters.
inline void gainText(float readout, char* text) { std::snprintf(text, 256, "%2.2f", static_cast<double>(readout)); }
