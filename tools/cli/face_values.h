// The figures and words the editor's face shows for each parameter, both ways: the text a
// value shows there, and the value a face figure stands for.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/variants.h"

// What the face shows for parameter INDEX at VALUE: "Left", "De-emphasis", "-0.50",
// "440 Hz", "on", "75%" (a knob without a display), or "unused" for the reserved two.
// The face of VARIANT: Monomode's first state is "Center" or "Stereo".
std::string faceText(int index, float value, Variant variant = Variant::mono);

struct FaceValue {
    float value;
    std::string landedOn;  // for a frequency: the value chosen and what the face shows there
};

// The value a face figure for parameter INDEX (named NAME) stands for: "Left", "+0.50",
// "440Hz", "on", "75%". Nothing when TEXT is no face figure; a figure out of range throws
// UsageError with the range in the unit given.
std::optional<FaceValue> valueFromFace(int index, const std::string& name, const std::string& text,
                                       Variant variant = Variant::mono);

// The forms parameter INDEX takes besides 0 to 1, for messages: "or -1.00 to +1.00".
std::string faceForms(int index, Variant variant = Variant::mono);

// True when NAMES are Quorvane's own parameters, in order, so that the face's figures apply.
bool hasQuorvaneFace(const std::vector<std::string>& names);
