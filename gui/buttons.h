// Mouse button and modifier bits as the views receive them, and the answers of the
// mouse handlers.
#pragma once

#include <cstdint>

using CButtonState = std::int32_t;

enum CButton : CButtonState {
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
    kApple = 1 << 6,
    kButton4 = 1 << 7,
    kButton5 = 1 << 8,
    kDoubleClick = 1 << 9,
};

enum CMouseEventResult : std::int32_t {
    kMouseEventNotImplemented = 0,
    kMouseEventHandled,
    kMouseEventNotHandled,
    // The press was handled completely; the view wants no moves and no release.
    kMouseDownEventHandledButDontNeedMovedOrUpEvents,
};
