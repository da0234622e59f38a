// Who hears about a control's changes: the editor implements this.
#pragma once

#include <cstdint>

#include "gui/buttons.h"

class CControl;

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    // Answer non-zero to take a modified click away from the control.
    virtual std::int32_t controlModifierClicked(CControl* /*control*/, CButtonState /*buttons*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};
