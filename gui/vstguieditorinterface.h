// What the kit needs from the editor that owns a frame: edit reports for the host and the
// knob mode.
#pragma once

#include <cstdint>

class VSTGUIEditorInterface {
public:
    virtual ~VSTGUIEditorInterface() = default;
    // A control with this tag starts or ends a user edit.
    virtual void beginEdit(std::int32_t /*index*/) {}
    virtual void endEdit(std::int32_t /*index*/) {}
    virtual std::int32_t getKnobMode() const;
};
