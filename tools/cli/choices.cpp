/*
 * Turns the text a user typed into a program index or a parameter index with its value. Names go
 * through findName, and a failed lookup goes to nearestName for a suggestion. A setting is first
 * split at '=', then tried as a face figure where the names allow it, and finally read as a plain
 * number from 0 to 1.
 */
#include "tools/cli/choices.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "model/parameters.h"
#include "tools/cli/arguments.h"
#include "tools/cli/face_values.h"
#include "tools/cli/names.h"
#include "tools/cli/usage_error.h"

namespace {

// An optional sign must be followed by at least one digit, so "-" alone is treated as a name.
bool looksLikeWholeNumber(const std::string& text) {
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                              [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// A mistyped name: the nearest one offered, else where the names are listed.
[[noreturn]] void unknownName(const std::string& what, const std::vector<std::string>& names,
                              const std::string& wanted) {
    // An empty result means nothing was close enough, so all the names are listed instead.
    const std::string nearest = nearestName(names, wanted);
    if (!nearest.empty())
        throw UsageError("unknown " + what + " '" + wanted + "' \xe2\x80\x94 did you mean '" + nearest + "'?");
    std::string all;
    for (const std::string& name : names) all += (all.empty() ? "" : ", ") + name;
    throw UsageError("unknown " + what + " '" + wanted + "' (one of " + all + ")");
}

}  // namespace

int chooseProgram(const std::string& numberOrName, const std::vector<std::string>& programNames) {
    const int count = static_cast<int>(programNames.size());
    // Digits are taken as a number before any name is looked up, so a program whose name is a
    // whole number can't be chosen by that name.
    if (looksLikeWholeNumber(numberOrName)) {
        // strtoll reports overflow through errno but doesn't clear it on success.
        errno = 0;
        const long long number = std::strtoll(numberOrName.c_str(), nullptr, 10);
        if (errno != 0 || number < 0 || number >= count)
            usageError("unknown program " + numberOrName + ": the programs are 0 to " + std::to_string(count - 1));
        return static_cast<int>(number);
    }
    // A negative result also covers a name that matches several programs when case is ignored.
    const int found = findName(programNames, numberOrName);
    if (found < 0) unknownName("program", programNames, numberOrName);
    return found;
}

SettingText splitSetting(const std::string& text) {
    const auto equals = text.find('=');
    // "=1" is refused but "NAME=" passes with an empty value; only the first '=' splits, so the
    // value may contain more.
    if (equals == std::string::npos || equals == 0) usageError("--set needs NAME=VALUE, not '" + text + "'");
    return {text.substr(0, equals), text.substr(equals + 1)};
}

ChosenSetting chooseSetting(const SettingText& setting, const std::vector<std::string>& parameterNames,
                            Variant variant) {
    const int index = findName(parameterNames, setting.name);
    if (index < 0) unknownName("parameter", parameterNames, setting.name);
    const std::string& name = parameterNames[static_cast<std::size_t>(index)];
    const bool faceKnown = hasQuorvaneFace(parameterNames);
    if (faceKnown) {
        // Face figures come first because the sign matters: for a gain, "+0.5" is a readout and
        // gives 0.75, while "0.5" is no figure and falls through to the plain value 0.5.
        if (const auto face = valueFromFace(index, name, setting.value, variant))
            return {index, face->value, face->landedOn};
    }
    const std::string forms = faceKnown ? ", or " + faceForms(index, variant) : "";
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(setting.value.c_str(), &end);
    // Trailing text such as "0.5x" leaves end short of the terminator and is refused, as are "nan"
    // and "inf".
    if (setting.value.empty() || *end != '\0' || errno != 0 || !std::isfinite(value))
        usageError("--set " + name + ": '" + setting.value + "' is not a number from 0 to 1" + forms);
    // Hosts send parameter values from 0 to 1; the plug-in would take anything unchecked.
    if (value < 0.0 || value > 1.0) usageError("--set " + name + ": " + setting.value + " is outside 0 to 1" + forms);
    return {index, static_cast<float>(value), ""};
}
