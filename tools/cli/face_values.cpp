/*
 * Translates between parameter values from 0 to 1 and the text the editor's face shows. Both
 * directions, and the list of accepted forms, first ask faceOf which control a parameter has and
 * then switch on its kind. Parsing has two ways to fail: text that isn't a face figure returns
 * nothing, so the caller can try it as a plain number, while a figure beyond its range throws.
 * Frequencies need a search, because the face shows them in whole hertz.
 */
#include "tools/cli/face_values.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "controls/select_states.h"
#include "editor/face_readout.h"
#include "model/bands.h"
#include "model/face_layout.h"
#include "model/parameters.h"
#include "tools/cli/arguments.h"

namespace {

enum class Face { onOff, selector, knob, gain, frequency, unused };

// Fields that don't belong to the kind keep their defaults, so states may be read only for a
// selector and band only for a frequency.
struct FaceControl {
    Face kind;
    const char* const* states = nullptr;  // selector: the three states' names
    int band = 0;                         // frequency: 1 or 2
};

// The position in each of these arrays is the state number that selectState returns and
// selectValue takes.
constexpr const char* kInputStates[] = {kVariants[0].firstInputState, "Left", "Right"};
constexpr const char* kStereoInputStates[] = {kVariants[1].firstInputState, "Left", "Right"};
constexpr const char* kInputEmphasisStates[] = {"Off", "Pull", "Push"};
constexpr const char* kEmphasisStates[] = {"Off", "Emphasis", "De-emphasis"};

// Any selector other than the two named gets the emphasis words, so a new one with different
// states needs its own case.
const char* const* selectorStates(int index, Variant variant) {
    switch (index) {
        case kMonomode: return variant == Variant::stereo ? kStereoInputStates : kInputStates;
        case kEmpmode: return kInputEmphasisStates;
        default: return kEmphasisStates;
    }
}

// The control the face has for the parameter, as the face layout builds it.
FaceControl faceOf(int index, Variant variant) {
    // The order matters: reserved parameters and those with a gain or hertz display are settled
    // before the layout rows are searched.
    const ParameterInfo& p = kParameters[index];
    if (p.kind == ParameterKind::Reserved) return {Face::unused};
    if (p.display == EditorDisplay::Gain) return {Face::gain};
    if (p.display == EditorDisplay::Hertz) return {Face::frequency, nullptr, index == kBand1.freq ? 1 : 2};
    for (int row = 0; row < kFaceRows; ++row) {
        const FaceViewRow& view = kFaceViews[row];
        // Labels and other views may share the parameter, so only control rows count.
        if (view.role != ViewRole::Control || view.parameter != index) continue;
        if (view.kind == ViewKind::MouseKnob) return {Face::knob};
        if (view.kind == ViewKind::SelectButton) return {Face::selector, selectorStates(index, variant)};
    }
    return {Face::onOff};  // buttons and option-menu entries, on for any value but 0
}

// Bands count from 1 here, while kBands starts at 0.
const ParameterInfo& frequencyOf(int band) { return kParameters[kBands[band - 1].freq]; }
float frequencyReadout(int band, float value) { return editorDisplayValue(frequencyOf(band), value); }
int topHz(int band) { return static_cast<int>(frequencyOf(band).displayScale); }

// The formatter isn't told the buffer's size, so its text and terminator must fit in 256 bytes.
std::string text256(void (*format)(float, char*), float readout) {
    char text[256];
    format(readout, text);
    return text;
}

// A number filling all of TEXT, or nothing.
std::optional<double> number(const std::string& text) {
    // strtod would skip leading white space, so it is refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The text must be longer than the suffix, so "Hz" alone doesn't match.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() > suffix.size() && strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// Also drops spaces before the unit: "440 Hz" becomes "440".
std::string withoutSuffix(const std::string& text, std::size_t length) {
    std::string rest = text.substr(0, text.size() - length);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    return rest;
}

// The smallest value whose display shows HZ in whole hertz, starting from the rule's inverse.
float valueForHz(int band, double hz) {
    // If the top were 1000 Hz, 250 Hz would start at the square root of 0.25, which is 0.5.
    float value = static_cast<float>(std::sqrt(hz / topHz(band)));
    // A fraction is dropped, so 440.7 looks for the value where the face first shows 440.
    const int wanted = static_cast<int>(hz);
    while (value < 1.0f && truncateToInt(frequencyReadout(band, value)) < wanted) value = std::nextafter(value, 2.0f);
    // The loop above climbs if rounding left the start too low; this one steps down one float at a
    // time while the next lower value still shows enough. Both rely on the readout never falling
    // as the value rises, and stop at 1 and 0.
    while (value > 0.0f && truncateToInt(frequencyReadout(band, std::nextafter(value, -1.0f))) >= wanted)
        value = std::nextafter(value, -1.0f);
    return value;
}

}  // namespace

std::string faceText(int index, float value, Variant variant) {
    const FaceControl face = faceOf(index, variant);
    switch (face.kind) {
        // Only exactly 0 is off; 0.01 already reads as on.
        case Face::onOff: return value != 0.0f ? "on" : "off";
        case Face::selector: return face.states[selectState(value)];
        // Rounds to a whole percent: 0.756 shows as 76%.
        case Face::knob: return std::to_string(static_cast<int>(std::lround(value * 100.0f))) + "%";
        case Face::gain: return text256(gainText, editorDisplayValue(kParameters[index], value));
        case Face::frequency: return text256(hzText, frequencyReadout(face.band, value));
        case Face::unused: break;
    }
    return "unused";
}

std::string faceForms(int index, Variant variant) {
    const FaceControl face = faceOf(index, variant);
    switch (face.kind) {
        case Face::onOff: return "on or off";
        case Face::selector: return std::string(face.states[0]) + ", " + face.states[1] + " or " + face.states[2];
        case Face::knob: return "0% to 100%";
        case Face::gain: return "-1.00 to +1.00 (with its sign)";
        case Face::frequency: return "0 Hz to " + std::to_string(topHz(face.band)) + " Hz";
        case Face::unused: break;
    }
    return "";
}

// Word matches ignore case. The name is used only in the error message; the index picks the
// control.
std::optional<FaceValue> valueFromFace(int index, const std::string& name, const std::string& text, Variant variant) {
    const FaceControl face = faceOf(index, variant);
    // Doesn't return, since usageError throws, so the code after each range check can count on a
    // figure within range.
    const auto outside = [&](const std::string& range) {
        usageError("--set " + name + ": " + text + " is outside " + range);
    };
    switch (face.kind) {
        case Face::onOff:
            if (strcasecmp(text.c_str(), "on") == 0) return FaceValue{1.0f, ""};
            if (strcasecmp(text.c_str(), "off") == 0) return FaceValue{0.0f, ""};
            return std::nullopt;
        case Face::selector:
            for (int state = 0; state < 3; ++state) {
                if (strcasecmp(text.c_str(), face.states[state]) == 0) return FaceValue{selectValue(state), ""};
            }
            return std::nullopt;
        case Face::knob: {
            // The percent sign is required: "75%" gives 0.75, while "75" returns nothing and is
            // left to the caller.
            if (!text.ends_with("%")) return std::nullopt;
            const auto percent = number(withoutSuffix(text, 1));
            if (!percent) return std::nullopt;
            if (*percent < 0.0 || *percent > 100.0) outside("0% to 100%");
            return FaceValue{static_cast<float>(*percent / 100.0), ""};
        }
        case Face::gain: {
            // The sign marks a readout; without it the text could equally be a plain value from 0
            // to 1.
            if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
            const auto readout = number(text);
            if (!readout) return std::nullopt;
            if (*readout < -1.0 || *readout > 1.0) outside("-1.00 to +1.00");
            // Maps -1 to +1 onto 0 to 1: "-0.50" gives -0.25 + 0.5 = 0.25.
            return FaceValue{static_cast<float>(*readout / 2.0 + 0.5), ""};
        }
        case Face::frequency: {
            if (!endsWithIgnoringCase(text, "hz")) return std::nullopt;
            const auto hz = number(withoutSuffix(text, 2));
            if (!hz) return std::nullopt;
            // Checked before the search, which takes a square root and so needs a figure that
            // isn't negative.
            if (*hz < 0.0 || *hz > topHz(face.band)) outside("0 Hz to " + std::to_string(topHz(face.band)) + " Hz");
            const float value = valueForHz(face.band, *hz);
            char valueText[32];
            // Six decimals are for the message only; the value returned keeps full float
            // precision.
            std::snprintf(valueText, sizeof valueText, "%.6f", static_cast<double>(value));
            return FaceValue{value, "the value " + std::string(valueText) + ", where the face shows " +
                                        text256(hzText, frequencyReadout(face.band, value))};
        }
        case Face::unused: break;
    }
    return std::nullopt;
}

// The count is compared first so that the loop can't index past the names; each name must then
// match exactly, including case.
bool hasQuorvaneFace(const std::vector<std::string>& names) {
    if (names.size() != static_cast<std::size_t>(kNumParams)) return false;
    for (int i = 0; i < kNumParams; ++i) {
        if (names[static_cast<std::size_t>(i)] != kParameters[i].name) return false;
    }
    return true;
}
