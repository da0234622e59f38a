/*
 * Stores one program's values as separate atomics and its name as plain characters. Access by
 * index goes through kFields, a table of member pointers, and loading a factory program uses the
 * same setters as later edits.
 */
#include "effect/quorvane_program.h"

#include <cstring>

#include "model/factory_programs.h"

QuorvaneProgram::QuorvaneProgram() { loadFactory(0); }

// The number is not checked and must be 0..8.
void QuorvaneProgram::loadFactory(int number) {
    const FactoryProgram& factory = kFactoryPrograms[number];
    for (int i = 0; i < kNumParams; ++i) setValue(i, factory.values[i]);
    setName(factory.name);
}

// Must follow the order of ParameterIndex, not that of the declarations: index 0 is Bypass,
// although Monomode is declared first.
const QuorvaneProgram::Field QuorvaneProgram::kFields[kNumParams] = {
    &QuorvaneProgram::Bypass,   &QuorvaneProgram::Monomode, &QuorvaneProgram::Dry,      &QuorvaneProgram::Emp,
    &QuorvaneProgram::Empmode,  &QuorvaneProgram::Highpass, &QuorvaneProgram::Outvol,   &QuorvaneProgram::Drivemod,
    &QuorvaneProgram::Reserve1, &QuorvaneProgram::Reserve2, &QuorvaneProgram::Flip,     &QuorvaneProgram::Bypass1,
    &QuorvaneProgram::Solo1,    &QuorvaneProgram::Emp1,     &QuorvaneProgram::Empmode1, &QuorvaneProgram::Gain1,
    &QuorvaneProgram::Freq1,    &QuorvaneProgram::Dyn1,     &QuorvaneProgram::Bypass2,  &QuorvaneProgram::Solo2,
    &QuorvaneProgram::Emp2,     &QuorvaneProgram::Empmode2, &QuorvaneProgram::Gain2,    &QuorvaneProgram::Freq2,
    &QuorvaneProgram::Dyn2,
};

// Relaxed order is enough for single values, but a reader may see a mix of old and new ones during
// a program load.
float QuorvaneProgram::value(int index) const {
    return isParameterIndex(index) ? (this->*kFields[index]).load(std::memory_order_relaxed) : 0.0f;
}

void QuorvaneProgram::setValue(int index, float value) {
    if (isParameterIndex(index)) (this->*kFields[index]).store(value, std::memory_order_relaxed);
}

void QuorvaneProgram::setName(const char* text) {
    std::size_t n = 0;
    while (n < kNameSize - 1 && text[n] != 0) {
        nameText[n] = text[n];
        ++n;
    }
    // Clears the whole tail, terminator included: a 300-character name keeps 255 and zeroes the
    // last byte.
    std::memset(nameText + n, 0, kNameSize - n);
}
