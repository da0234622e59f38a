// The effect's 25 parameters: what each one is called towards the host, how its value is
// read, and what the editor does with it. A leaf: every layer includes it, it includes
// nothing of ours.
#pragma once

#include <cstdint>

enum ParameterIndex : int {
    kBypass = 0,
    kMonomode = 1,
    kDry = 2,
    kEmp = 3,
    kEmpmode = 4,
    kHighpass = 5,
    kOutvol = 6,
    kDrivemod = 7,
    kReserve1 = 8,
    kReserve2 = 9,
    kFlip = 10,
    kBypass1 = 11,
    kSolo1 = 12,
    kEmp1 = 13,
    kEmpmode1 = 14,
    kGain1 = 15,
    kFreq1 = 16,
    kDyn1 = 17,
    kBypass2 = 18,
    kSolo2 = 19,
    kEmp2 = 20,
    kEmpmode2 = 21,
    kGain2 = 22,
    kFreq2 = 23,
    kDyn2 = 24,
};

constexpr int kNumParams = 25;
constexpr int kNumPrograms = 9;

// True for 0..24; negative indices count as outside, as an unsigned comparison would.
constexpr bool isParameterIndex(std::int32_t index) {
    return static_cast<std::uint32_t>(index) < static_cast<std::uint32_t>(kNumParams);
}

// How the value is read, as far as a host's generic controls need to know.
enum class ParameterKind : std::uint8_t {
    Switch,     // on or off: the sound has two states
    Mode,       // three-way: trunc(3 x value) picks the mode
    Amount,     // continuous
    Frequency,  // continuous, shown in hertz
    Reserved,   // stored and reported only
};

// What a value display of the editor shows for the parameter's value.
enum class EditorDisplay : std::uint8_t {
    Unshown,  // no display shows it
    Gain,     // (value - 0.5) x 2, for both bands
    Hertz,    // value x value x the scale, as whole hertz
};

struct ParameterInfo {
    ParameterIndex index;
    const char* name;   // as the host shows it
    const char* label;  // the unit label towards the host
    ParameterKind kind;
    float editorDefault;  // where the editor's knob returns on a reset
    EditorDisplay display;
    float displayScale;  // the hertz of the value 1.0, for Hertz displays
};

inline constexpr ParameterInfo kParameters[kNumParams] = {
    {kBypass, "Bypass", "switch", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kMonomode, "Monomode", "switch", ParameterKind::Mode, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kDry, "Dry", "amount", ParameterKind::Amount, 1.0f, EditorDisplay::Unshown, 0.0f},
    {kEmp, "Emp", "amount", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kEmpmode, "Empmode", "switch", ParameterKind::Mode, 0.0f, EditorDisplay::Unshown, 0.0f},
    // Continuous in the sound; the editor offers it as an option that is on or off.
    {kHighpass, "Highpass", "amount", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
    // Only exactly 1.0 halves the output.
    {kOutvol, "Outvol", "amount", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kDrivemod, "Drivemod", "switch", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kReserve1, "Reserve1", "TBA", ParameterKind::Reserved, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kReserve2, "Reserve2", "TBA", ParameterKind::Reserved, 0.0f, EditorDisplay::Unshown, 0.0f},
    // Continuous in the sound, although the editor's button only sends 0 and 1.
    {kFlip, "Flip", "switch", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kBypass1, "Bypass1", "switch", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kSolo1, "Solo1", "switch", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kEmp1, "Emp1", "amount", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kEmpmode1, "Empmode1", "switch", ParameterKind::Mode, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kGain1, "Gain1", "amount", ParameterKind::Amount, 0.5f, EditorDisplay::Gain, 0.0f},
    {kFreq1, "Freq1", "Hz", ParameterKind::Frequency, 0.5f, EditorDisplay::Hertz, 5512.0f},
    {kDyn1, "Dyn1", "amount", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kBypass2, "Bypass2", "switch", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kSolo2, "Solo2", "switch", ParameterKind::Switch, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kEmp2, "Emp2", "amount", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kEmpmode2, "Empmode2", "switch", ParameterKind::Mode, 0.0f, EditorDisplay::Unshown, 0.0f},
    {kGain2, "Gain2", "amount", ParameterKind::Amount, 0.5f, EditorDisplay::Gain, 0.0f},
    {kFreq2, "Freq2", "Hz", ParameterKind::Frequency, 0.5f, EditorDisplay::Hertz, 10000.0f},
    {kDyn2, "Dyn2", "amount", ParameterKind::Amount, 0.0f, EditorDisplay::Unshown, 0.0f},
};

constexpr bool rowsFollowTheIndices() {
    for (int i = 0; i < kNumParams; ++i)
        if (kParameters[i].index != i) return false;
    return true;
}
static_assert(rowsFollowTheIndices(), "kParameters lists the parameters in index order");

// The positions a host's generic control should offer: 2 for a switch, 3 for a mode,
// 0 for a continuous value.
constexpr int stepCount(ParameterKind kind) {
    return kind == ParameterKind::Switch ? 2 : kind == ParameterKind::Mode ? 3 : 0;
}

// The value the editor's display shows, in single precision as the display stores it.
constexpr float editorDisplayValue(const ParameterInfo& p, float value) {
    switch (p.display) {
        case EditorDisplay::Gain: return (value - 0.5f) * 2.0f;
        case EditorDisplay::Hertz: return value * value * p.displayScale;
        case EditorDisplay::Unshown: break;
    }
    return value;
}
