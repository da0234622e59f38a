/*
 * Keeps one copy of the parameter values in step between the host's control ports and the editor.
 * Host values and the editor's edits both pass through take, which stores and forwards them, and
 * then a factory program with exactly those values is looked for. Edits are also written to the
 * host, while values from the host are not echoed back. A port number serves directly as the
 * parameter index.
 */
#include "lv2/ui_controller.h"

#include <bit>
#include <cstring>

#include "editor/gui_editor.h"
#include "editor/manual_opener.h"
#include "model/editor_tags.h"
#include "model/factory_programs.h"

namespace {

// The factory program whose every value has the same bits, or -1.
std::int32_t programMatching(const float (&values)[kNumParams]) {
    // Bits are compared, not numbers, so -0.0 does not match 0.0; of equal programs the lowest
    // index wins.
    for (std::int32_t program = 0; program < kNumPrograms; ++program)
        if (std::memcmp(kFactoryPrograms[program].values, values, sizeof values) == 0) return program;
    return -1;
}

}  // namespace

UiController::UiController(LV2UI_Write_Function write, LV2UI_Controller host, const LV2UI_Touch* touch)
    : write(write), host(host), touch(touch) {
    std::memcpy(values, kFactoryPrograms[0].values, sizeof values);
}

void UiController::portEvent(std::uint32_t port, float value) {
    if (!isParameterIndex(static_cast<std::int32_t>(port))) return;
    take(static_cast<std::int32_t>(port), value);
    showMatchingProgram();
}

float UiController::parameter(std::int32_t index) { return isParameterIndex(index) ? values[index] : 0.0f; }

void UiController::setParameterAutomated(std::int32_t index, float value) {
    if (!isParameterIndex(index)) return;
    take(index, value);
    reportAutomation(index, value);
    showMatchingProgram();
}

void UiController::reportAutomation(std::int32_t index, float value) {
    // Protocol 0 means one plain float for a control port, hence the size; the pointer is good
    // only during this call.
    if (isParameterIndex(index)) write(host, static_cast<std::uint32_t>(index), sizeof value, 0, &value);
}

void UiController::beginEdit(std::int32_t index) {
    if (touch && isParameterIndex(index)) touch->touch(touch->handle, static_cast<std::uint32_t>(index), true);
}

void UiController::endEdit(std::int32_t index) {
    if (touch && isParameterIndex(index)) touch->touch(touch->handle, static_cast<std::uint32_t>(index), false);
}

void UiController::setProgram(std::int32_t program) {
    // The editor then writes every value that changed to the host (reportAutomation).
    if (program < 0 || program >= kNumPrograms) return;
    // Set before the values go out, so program() and programName() already answer with the new
    // program during the calls below.
    shownProgram = program;
    for (std::int32_t i = 0; i < kNumParams; ++i) take(i, kFactoryPrograms[program].values[i]);
    if (editor) editor->setParameter(kTagProgramChanged, static_cast<float>(program));
}

void UiController::programName(char* name) { std::strcpy(name, kFactoryPrograms[shownProgram].name); }

void UiController::openManual() { openManualBesideLibrary(); }

void UiController::take(std::int32_t index, float value) {
    values[index] = value;
    if (editor) editor->setParameter(index, value);
}

void UiController::showMatchingProgram() {
    const std::int32_t matching = programMatching(values);
    // After a knob leaves program 3 nothing matches and 3 stays shown; turning it back finds 3
    // again, which needs no notification.
    if (matching < 0 || matching == shownProgram) return;
    shownProgram = matching;
    if (editor) editor->setParameter(kTagProgramChanged, static_cast<float>(matching));
}
