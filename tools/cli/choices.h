// Programs and parameter settings as a user gives them to the tools. Every mistake throws
// UsageError with a one-line message, suggesting the nearest name for a mistyped one.
#pragma once

#include <string>
#include <vector>

#include "model/variants.h"

// A program by number (0 to its count - 1) or by name.
int chooseProgram(const std::string& numberOrName, const std::vector<std::string>& programNames);

struct SettingText {
    std::string name;
    std::string value;
};

// "NAME=VALUE", checked for its shape only.
SettingText splitSetting(const std::string& text);

struct ChosenSetting {
    int index;
    float value;
    std::string note;  // what a frequency given in Hz landed on, else empty
};

// A parameter by name, with a value from 0 to 1 or in the figures the face shows. The face's
// figures apply where PARAMETERNAMES are the plug-in's own, those of VARIANT's face.
ChosenSetting chooseSetting(const SettingText& setting, const std::vector<std::string>& parameterNames,
                            Variant variant = Variant::mono);
