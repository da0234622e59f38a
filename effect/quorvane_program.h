// One program: the 25 parameter values and a name of up to 255 characters.
#pragma once

#include <atomic>

#include "model/parameters.h"

class QuorvaneProgram {
public:
    static constexpr int kNameSize = 256;

    QuorvaneProgram();  // a copy of factory program 0
    void loadFactory(int number);

    float value(int index) const;
    void setValue(int index, float value);

    // The name is read and written on the host's non-audio threads; callers serialise
    // access (the effect holds its name lock), so plain characters suffice here.
    const char* name() const { return nameText; }
    void setName(const char* text);  // keeps at most 255 characters

private:
    using Field = std::atomic<float> QuorvaneProgram::*;
    // The field of each parameter index.
    static const Field kFields[kNumParams];

    // The fields in their declared order; kFields maps the indices onto them.
    std::atomic<float> Monomode, Flip, Highpass, Outvol, Drivemod, Reserve1, Reserve2, Solo1, Solo2, Bypass, Bypass1,
        Bypass2, Emp, Emp1, Emp2, Empmode, Empmode1, Empmode2, Dry, Gain1, Gain2, Freq1, Freq2, Dyn1, Dyn2;
    char nameText[kNameSize];
};
