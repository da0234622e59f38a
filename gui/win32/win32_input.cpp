/*
 * Translates the parameters of Win32 mouse and key messages into the kit's button bits and key
 * codes. Whatever a message does not carry is asked from GetKeyState, which follows the messages
 * the calling thread has taken from its queue, so these functions belong inside the handling of
 * the message they describe.
 */
#include "gui/win32/win32_input.h"

namespace qv::win32 {
namespace {

// The sign bit of the 16-bit state means the key is down; the low bit is only the toggle state.
bool held(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

std::int32_t virtualKeyCode(WPARAM key) {
    switch (key) {
        case VK_BACK: return kVKeyBack;
        case VK_TAB: return kVKeyTab;
        case VK_CLEAR: return kVKeyClear;
        case VK_RETURN: return kVKeyReturn;
        case VK_PAUSE: return kVKeyPause;
        case VK_ESCAPE: return kVKeyEscape;
        case VK_SPACE: return kVKeySpace;
        case VK_END: return kVKeyEnd;
        case VK_HOME: return kVKeyHome;
        case VK_LEFT: return kVKeyLeft;
        case VK_UP: return kVKeyUp;
        case VK_RIGHT: return kVKeyRight;
        case VK_DOWN: return kVKeyDown;
        case VK_PRIOR: return kVKeyPageUp;
        case VK_NEXT: return kVKeyPageDown;
        case VK_DELETE: return kVKeyDelete;
        default: return 0;
    }
}

}  // namespace

CButtonState heldModifiers() {
    CButtonState bits = 0;
    if (held(VK_SHIFT)) bits |= kShift;
    if (held(VK_CONTROL)) bits |= kControl;
    if (held(VK_MENU)) bits |= kAlt;
    return bits;
}

CButtonState buttonsFromMouseFlags(WPARAM flags) {
    CButtonState bits = 0;
    if (flags & MK_LBUTTON) bits |= kLButton;
    if (flags & MK_MBUTTON) bits |= kMButton;
    if (flags & MK_RBUTTON) bits |= kRButton;
    if (flags & MK_SHIFT) bits |= kShift;
    if (flags & MK_CONTROL) bits |= kControl;
    // The MK_ bits have none for Alt, so its state is asked for separately.
    if (held(VK_MENU)) bits |= kAlt;
    return bits;
}

CKeyCode keyFromVirtualKey(WPARAM virtualKey) {
    CKeyCode key;
    key.virt = virtualKeyCode(virtualKey);
    if (key.virt == 0) {
        // A plain character key: the unshifted character, as the host's key opcodes carry it.
        const UINT character = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7fffffff;
        // The mask above drops the top bit, which marks a dead key. Letters come back as capitals,
        // so 'A' (65) becomes 65 - 65 + 97 = 97, 'a'; digits and other characters pass unchanged,
        // and a key without a character gives 0.
        key.character = character < 0x80 && character >= 'A' && character <= 'Z' ? character - 'A' + 'a'
                                                                                 : static_cast<std::int32_t>(character);
    }
    if (held(VK_SHIFT)) key.modifier |= kKeyModShift;
    if (held(VK_MENU)) key.modifier |= kKeyModAlternate;
    if (held(VK_CONTROL)) key.modifier |= kKeyModControl;
    return key;
}

}  // namespace qv::win32
