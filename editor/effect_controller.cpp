/*
 * Forwards the editor's calls to the effect one for one; only the edit gestures are filtered
 * first, and opening the manual bypasses the effect.
 */
#include "editor/effect_controller.h"

#include "editor/manual_opener.h"
#include "vst/audioeffect.h"

namespace {
bool isParameterOf(AudioEffect* effect, std::int32_t index) {
    // The effect is null when the editor was given another controller, so that test precedes
    // reading numParams; with 25 parameters, index 24 passes and tag 30 fails.
    return effect && index >= 0 && index < effect->getAeffect()->numParams;
}
}  // namespace

float EffectController::parameter(std::int32_t index) { return effect->getParameter(index); }

void EffectController::setParameterAutomated(std::int32_t index, float value) {
    effect->setParameterAutomated(index, value);
}

void EffectController::reportAutomation(std::int32_t index, float value) { effect->reportAutomation(index, value); }

void EffectController::beginEdit(std::int32_t index) {
    if (isParameterOf(effect, index)) effect->beginEdit(index);
}

void EffectController::endEdit(std::int32_t index) {
    // Same test as in beginEdit, so a gesture dropped there is not ended here.
    if (isParameterOf(effect, index)) effect->endEdit(index);
}

std::int32_t EffectController::program() { return effect->getProgram(); }

void EffectController::setProgram(std::int32_t program) { effect->setProgram(program); }

void EffectController::programName(char* name) { effect->getProgramName(name); }

void EffectController::openManual() { openManualBesideLibrary(); }
