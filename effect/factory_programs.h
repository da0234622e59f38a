// The constant table of the nine factory programs. A leaf: the effect fills its bank
// from it and the editor lists its names.
#pragma once

#include "effect/parameters.h"

struct FactoryProgram {
    char name[24];            // the string, then NUL up to the end
    float values[kNumParams];  // by parameter index
};

extern const FactoryProgram kFactoryPrograms[kNumPrograms];
