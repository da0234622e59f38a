// The one list of the effect's 25 parameters: index constants, host names and labels.
// A leaf: the effect, the processing and the editor all include it.
#pragma once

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

// Editor notification tags sent by the effect beside the parameter indices.
constexpr int kTagProgramChanged = 30;
constexpr int kTagProgramRenamed = 31;

// True for 0..24; negative indices count as outside, as an unsigned comparison would.
constexpr bool isParameterIndex(int index) { return static_cast<unsigned>(index) < static_cast<unsigned>(kNumParams); }

inline constexpr const char* kParameterNames[kNumParams] = {
    "Bypass", "Monomode", "Dry",   "Emp",     "Empmode", "Highpass", "Outvol", "Drivemod", "Reserve1",
    "Reserve2", "Flip",   "Bypass1", "Solo1", "Emp1",    "Empmode1", "Gain1",  "Freq1",    "Dyn1",
    "Bypass2", "Solo2",   "Emp2",  "Empmode2", "Gain2",  "Freq2",    "Dyn2",
};

inline constexpr const char* kParameterLabels[kNumParams] = {
    "switch", "switch", "amount", "amount", "switch", "amount", "amount", "switch", "TBA",
    "TBA",    "switch", "switch", "switch", "amount", "switch", "amount", "Hz",     "amount",
    "switch", "switch", "amount", "switch", "amount", "Hz",     "amount",
};
