// The nine factory programs, by parameter index. The effect fills its bank from them and
// the editor lists their names.
#pragma once

#include "model/parameters.h"

struct FactoryProgram {
    // Holds at most 23 characters, as a longer literal does not compile. UiController::programName
    // copies it with strcpy, which relies on the closing NUL, so a destination of 24 bytes fits
    // every name.
    char name[24];             // the string, then NUL up to the end
    // Filled by position: reordering ParameterIndex means reordering every row below, and a row
    // that is too short compiles with its last values silently 0.
    float values[kNumParams];  // by parameter index
};

inline constexpr FactoryProgram kFactoryPrograms[kNumPrograms] = {
    {"Default", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0.2f, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0}},
    {"Push it good", {0,       0,      1,       0.86f,   0.334f, 0, 0, 0,     0,      0,       1,       0, 0,
                      0.7556f, 0.668f, 0.1578f, 0.1444f, 0,      0, 0, 0.68f, 0.334f, 0.3689f, 0.3956f, 0}},
    {"Break on thru", {0,       0,      1,       0.78f,   0.334f, 0, 0, 0,       0,      0,     1,       0, 0,
                       0.7422f, 0.334f, 0.2489f, 0.2156f, 0,      0, 0, 0.2822f, 0.334f, 0.28f, 0.3222f, 0}},
    {"Punch out", {0,       0,      1,       0.78f,   0.668f,  0, 0, 0,       1,      0,       1,       0,    0,
                   0.7422f, 0.334f, 0.2489f, 0.2156f, 0.3089f, 0, 0, 0.2822f, 0.334f, 0.8956f, 0.6844f, 0.58f}},
    {"Big transient", {0,    0,      1,       0.8711f, 0.334f,  0, 0, 0,       1,      0,       0,       0, 0,
                       0.5f, 0.334f, 0.8067f, 0.1756f, 0.3089f, 0, 0, 0.4756f, 0.334f, 0.7911f, 0.4911f, 0}},
    {"Enhance", {0,    0, 1,       0.7378f, 0.334f, 0, 0, 0,       1,      0,       0,       0,    0,
                 0.5f, 0, 0.7311f, 0.1378f, 0,      0, 0, 0.7289f, 0.334f, 0.0844f, 0.3933f, 0.22f}},
    {"General drive", {0,       0,      1,       0.5244f, 0.668f,  0, 0, 0,       1,      0,       1,       0, 0,
                       0.7133f, 0.334f, 0.6444f, 0.5f,    0.3422f, 0, 0, 0.4022f, 0.668f, 0.0911f, 0.2267f, 0}},
    {"Broken nasty", {0,       0,      1,     0.9756f, 0.334f,  0, 0, 1,     1,      0,       1,       0, 0,
                      0.7133f, 0.668f, 0.04f, 0.5089f, 0.3422f, 0, 0, 0.64f, 0.668f, 0.1844f, 0.3133f, 0}},
    {"Break force", {0, 0,      1,       0.9756f, 0.668f, 1, 0, 0,       1,      0, 0,       0, 0,
                     0, 0.668f, 0.8444f, 0.2f,    0.98f,  0, 0, 0.8622f, 0.668f, 0, 0.2822f, 0}},
};
