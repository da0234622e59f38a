// Keys as the views receive them: a character, a virtual key for keys without one, and
// modifier bits. The numbers are those the host uses in its key opcodes, so the editor
// passes the host's values through unchanged.
#pragma once

#include <cstdint>

struct CKeyCode {
    std::int32_t character = 0;  // the character, 0 for a virtual key
    std::int32_t virt = 0;       // a CVirtualKey, 0 for a plain character
    std::int32_t modifier = 0;   // CKeyModifier bits
};

enum CVirtualKey : std::int32_t {
    kVKeyBack = 1,
    kVKeyTab = 2,
    kVKeyClear = 3,
    kVKeyReturn = 4,
    kVKeyPause = 5,
    kVKeyEscape = 6,
    kVKeySpace = 7,
    kVKeyNext = 8,
    kVKeyEnd = 9,
    kVKeyHome = 10,
    kVKeyLeft = 11,
    kVKeyUp = 12,
    kVKeyRight = 13,
    kVKeyDown = 14,
    kVKeyPageUp = 15,
    kVKeyPageDown = 16,
    kVKeyEnter = 19,
    kVKeyDelete = 22,
};

enum CKeyModifier : std::int32_t {
    kKeyModShift = 1 << 0,
    kKeyModAlternate = 1 << 1,
    kKeyModCommand = 1 << 2,
    kKeyModControl = 1 << 3,
};
