/*
 * Translates raw X event fields into the kit's bit masks and key codes, keeping no state between
 * calls. The held-button mask is built on top of the modifier mask, while a key event goes through
 * Xlib's lookup to a keysym, then to a virtual key or, failing that, a Latin-1 character.
 */
#include "gui/x11/x11_input.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace qv::x11 {

// X reports the state from just before the event, so a press lacks its own button and a release
// still has it. This mask therefore suits motion events; presses and releases combine
// modifiersFromState with buttonBit.
CButtonState buttonsFromState(unsigned int state) {
    CButtonState bits = modifiersFromState(state);
    if (state & Button1Mask) bits |= kLButton;
    if (state & Button2Mask) bits |= kMButton;
    if (state & Button3Mask) bits |= kRButton;
    return bits;
}

CButtonState modifiersFromState(unsigned int state) {
    CButtonState bits = 0;
    if (state & ShiftMask) bits |= kShift;
    if (state & ControlMask) bits |= kControl;
    if (state & Mod1Mask) bits |= kAlt;
    if (state & Mod4Mask) bits |= kApple;
    return bits;
}

CButtonState buttonBit(unsigned int button) {
    switch (button) {
        case Button1: return kLButton;
        case Button2: return kMButton;
        case Button3: return kRButton;
        default: return 0;
    }
}

namespace {

// Shift+Tab arrives as XK_ISO_Left_Tab, hence the shared case. Keypad Enter keeps a code apart
// from Return. 0 sends keyFromEvent on to its character test.
std::int32_t virtualKey(KeySym sym) {
    switch (sym) {
        case XK_BackSpace: return kVKeyBack;
        case XK_Tab:
        case XK_ISO_Left_Tab: return kVKeyTab;
        case XK_Clear: return kVKeyClear;
        case XK_Return: return kVKeyReturn;
        case XK_Pause: return kVKeyPause;
        case XK_Escape: return kVKeyEscape;
        case XK_space: return kVKeySpace;
        case XK_End:
        case XK_KP_End: return kVKeyEnd;
        case XK_Home:
        case XK_KP_Home: return kVKeyHome;
        case XK_Left:
        case XK_KP_Left: return kVKeyLeft;
        case XK_Up:
        case XK_KP_Up: return kVKeyUp;
        case XK_Right:
        case XK_KP_Right: return kVKeyRight;
        case XK_Down:
        case XK_KP_Down: return kVKeyDown;
        case XK_Page_Up:
        case XK_KP_Page_Up: return kVKeyPageUp;
        case XK_Page_Down:
        case XK_KP_Page_Down: return kVKeyPageDown;
        case XK_KP_Enter: return kVKeyEnter;
        case XK_Delete:
        case XK_KP_Delete: return kVKeyDelete;
        default: return 0;
    }
}

}  // namespace

CKeyCode keyFromEvent(XKeyEvent& event) {
    CKeyCode key;
    if (event.state & ShiftMask) key.modifier |= kKeyModShift;
    if (event.state & ControlMask) key.modifier |= kKeyModControl;
    if (event.state & Mod1Mask) key.modifier |= kKeyModAlternate;

    // The keysym rather than the looked-up text, so that Ctrl+letter still names the letter.
    char text[8];
    KeySym sym = NoSymbol;
    XLookupString(&event, text, sizeof text, &sym, nullptr);
    key.virt = virtualKey(sym);
    // Space has a virtual key, so the branch below, which needs virt to be 0, would leave its
    // character unset.
    if (key.virt == kVKeySpace) {
        key.character = ' ';
    } else if (key.virt == 0 && ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff))) {
        // For example, keysym 0xe9 gives character 233.
        key.character = static_cast<std::int32_t>(sym);  // Latin-1 keysyms are their own codes
    }
    return key;
}

}  // namespace qv::x11
