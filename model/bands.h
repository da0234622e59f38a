// The two bands are one design used twice: the same seven controls, scaled differently.
// Band 1 also has Flip, which band 2 lacks.
#pragma once

#include "model/parameters.h"

struct BandDescription {
    ParameterIndex bypass, solo, emp, empmode, gain, freq, dyn;
    double emphasisScale;  // Emp x this is the stage's emphasis amount
    double gainFactor;     // (Gain - 0.5) x this is the stage's output gain and the host's display
    // The hertz the host is shown for Freq 1.0; the editor's display uses the same scale.
    constexpr double hertzScale() const { return kParameters[freq].displayScale; }
};

inline constexpr BandDescription kBand1{kBypass1, kSolo1, kEmp1, kEmpmode1, kGain1, kFreq1, kDyn1, 20.0, 2.0};
inline constexpr BandDescription kBand2{kBypass2, kSolo2, kEmp2, kEmpmode2, kGain2, kFreq2, kDyn2, 5.0, 8.0};
inline constexpr BandDescription kBands[2] = {kBand1, kBand2};
