// The editor's controller for a VST effect: every call goes to the effect as the editor
// of a VST plug-in makes it, so the host sees the same calls in the same order.
#pragma once

#include "editor/editor_controller.h"

class AudioEffect;

class EffectController final : public EditorController {
public:
    explicit EffectController(AudioEffect* effect) : effect(effect) {}

    float parameter(std::int32_t index) override;
    void setParameterAutomated(std::int32_t index, float value) override;
    void reportAutomation(std::int32_t index, float value) override;
    // Only the effect's parameters; other tags are the editor's own buttons and menus.
    void beginEdit(std::int32_t index) override;
    void endEdit(std::int32_t index) override;
    std::int32_t program() override;
    void setProgram(std::int32_t program) override;
    void programName(char* name) override;
    void openManual() override;

private:
    AudioEffect* effect;
};
