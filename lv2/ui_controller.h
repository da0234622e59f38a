// The editor's controller in the LV2 UI: the values the host last told of, edits written
// to the plug-in's control ports with the host's touch around them, and the factory
// programs applied by writing their values. LV2 has no current program: the menu shows
// the factory program whose values all match, or the last one shown when none does.
//
// Threads: everything runs on the host's UI thread, as LV2 UIs do.
#pragma once

#include <cstdint>

#include <lv2/ui/ui.h>

#include "editor/editor_controller.h"
#include "model/parameters.h"

class GUIEditor;

class UiController final : public EditorController {
public:
    // touch may be null: the host then gets the writes without gestures.
    UiController(LV2UI_Write_Function write, LV2UI_Controller host, const LV2UI_Touch* touch);

    // The editor the controller tells of values; null while there is none.
    void setEditor(GUIEditor* shown) { editor = shown; }
    // A value of a control port from the host.
    void portEvent(std::uint32_t port, float value);

    float parameter(std::int32_t index) override;
    void setParameterAutomated(std::int32_t index, float value) override;
    void reportAutomation(std::int32_t index, float value) override;
    void beginEdit(std::int32_t index) override;
    void endEdit(std::int32_t index) override;
    std::int32_t program() override { return shownProgram; }
    void setProgram(std::int32_t program) override;
    void programName(char* name) override;
    void openManual() override;

private:
    void take(std::int32_t index, float value);  // stores the value and shows it
    void showMatchingProgram();

    LV2UI_Write_Function write;
    LV2UI_Controller host;
    const LV2UI_Touch* touch;
    GUIEditor* editor = nullptr;
    float values[kNumParams];
    std::int32_t shownProgram = 0;
};
