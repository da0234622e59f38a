#include "effect/quorvane_program.h"

#include <cstring>

#include "effect/factory_programs.h"

QuorvaneProgram::QuorvaneProgram() { loadFactory(0); }

void QuorvaneProgram::loadFactory(int number) {
    const FactoryProgram& factory = kFactoryPrograms[number];
    for (int i = 0; i < kNumParams; ++i) setValue(i, factory.values[i]);
    setName(factory.name);
}

std::atomic<float>* QuorvaneProgram::field(int index) {
    return const_cast<std::atomic<float>*>(static_cast<const QuorvaneProgram*>(this)->field(index));
}

const std::atomic<float>* QuorvaneProgram::field(int index) const {
    switch (index) {
        case kBypass: return &Bypass;
        case kMonomode: return &Monomode;
        case kDry: return &Dry;
        case kEmp: return &Emp;
        case kEmpmode: return &Empmode;
        case kHighpass: return &Highpass;
        case kOutvol: return &Outvol;
        case kDrivemod: return &Drivemod;
        case kReserve1: return &Reserve1;
        case kReserve2: return &Reserve2;
        case kFlip: return &Flip;
        case kBypass1: return &Bypass1;
        case kSolo1: return &Solo1;
        case kEmp1: return &Emp1;
        case kEmpmode1: return &Empmode1;
        case kGain1: return &Gain1;
        case kFreq1: return &Freq1;
        case kDyn1: return &Dyn1;
        case kBypass2: return &Bypass2;
        case kSolo2: return &Solo2;
        case kEmp2: return &Emp2;
        case kEmpmode2: return &Empmode2;
        case kGain2: return &Gain2;
        case kFreq2: return &Freq2;
        case kDyn2: return &Dyn2;
        default: return nullptr;
    }
}

float QuorvaneProgram::value(int index) const {
    const std::atomic<float>* f = field(index);
    return f != nullptr ? f->load(std::memory_order_relaxed) : 0.0f;
}

void QuorvaneProgram::setValue(int index, float value) {
    if (std::atomic<float>* f = field(index)) f->store(value, std::memory_order_relaxed);
}

void QuorvaneProgram::setName(const char* text) {
    std::size_t n = 0;
    while (n < kNameSize - 1 && text[n] != 0) {
        nameText[n] = text[n];
        ++n;
    }
    std::memset(nameText + n, 0, kNameSize - n);
}
