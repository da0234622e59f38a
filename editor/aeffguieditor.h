// The bridge between a VST editor and the GUI kit: holds the frame while the window is
// open, forwards the host's idle, key and knob-mode calls to the kit, and reports the
// controls' edits to the effect for the tags that are the effect's parameter indices.
#pragma once

#include "gui/cframe.h"
#include "gui/vstguieditorinterface.h"
#include "vst/aeffeditor.h"

class AEffGUIEditor : public AEffEditor, public VSTGUIEditorInterface {
public:
    // Registers itself as the effect's editor (when there is an effect).
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rect) override;
    // The base keeps the parent window; a derived editor builds its frame.
    bool open(void* ptr) override;
    void close() override;
    // One idle step of the frame's window; nothing while closed.
    void idle() override;
    bool onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) override;
    bool onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) override;
    bool setKnobMode(VstInt32 mode) override;
    void setParameter(VstInt32 index, float value) override;

    void beginEdit(std::int32_t index) override;
    void endEdit(std::int32_t index) override;
    std::int32_t getKnobMode() const override;

    CFrame* getFrame() const { return frame; }
    void* getSystemWindow() const { return systemWindow; }

protected:
    CFrame* frame = nullptr;
    ERect rect{0, 0, 0, 0};
};
