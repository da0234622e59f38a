// Win32 mouse and key messages in the kit's terms.
#pragma once

#include <windows.h>

#include "gui/buttons.h"
#include "gui/keys.h"

namespace qv::win32 {

// The modifiers held now (Shift, Ctrl, Alt) as kit button bits.
CButtonState heldModifiers();
// The buttons and modifiers in a mouse message's wParam (MK_ bits), Alt added.
CButtonState buttonsFromMouseFlags(WPARAM flags);
// A WM_KEYDOWN/WM_KEYUP virtual key; character 0 and virt 0 when the kit has no use for it.
CKeyCode keyFromVirtualKey(WPARAM virtualKey);

}  // namespace qv::win32
