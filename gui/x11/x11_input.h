// Translation of X11 input state into the kit's button, modifier and key codes.
#pragma once

#include <X11/Xlib.h>

#include "gui/buttons.h"
#include "gui/keys.h"

namespace qv::x11 {

// Modifier and held-button bits of an X event's state field.
CButtonState buttonsFromState(unsigned int state);
// The modifier bits alone.
CButtonState modifiersFromState(unsigned int state);
// The kit bit of X button 1 to 3 (left, middle, right), 0 for any other button.
CButtonState buttonBit(unsigned int button);
// The kit's key for a key event; character and virt both 0 when the key has no meaning
// for the kit (modifier keys alone, function keys).
CKeyCode keyFromEvent(XKeyEvent& event);

}  // namespace qv::x11
