// What the editor needs of the plug-in it edits, whatever the plug-in format: the VST
// effect (effect_controller.h) and the LV2 UI each answer these.
#pragma once

#include <cstdint>

class EditorController {
public:
    virtual ~EditorController() = default;

    // The parameter's current value, 0..24.
    virtual float parameter(std::int32_t index) = 0;
    // An edit of the user's: the plug-in takes the value, tells the editor as any write
    // does, and the host records it.
    virtual void setParameterAutomated(std::int32_t index, float value) = 0;
    // A value the plug-in holds already, told to the host as an edit.
    virtual void reportAutomation(std::int32_t index, float value) = 0;
    // The gesture around edits, so that the host records them as one touch.
    virtual void beginEdit(std::int32_t index) = 0;
    virtual void endEdit(std::int32_t index) = 0;

    // The program the menu shows, choosing one (which sets its values and tells the
    // editor), and the shown program's name (at most 255 characters and the NUL).
    virtual std::int32_t program() = 0;
    virtual void setProgram(std::int32_t program) = 0;
    virtual void programName(char* name) = 0;

    virtual void openManual() = 0;
};
