#include "controls/csimplebutton.h"

#include <cstring>

#include "gui/cbitmap.h"

CSimpleButton::CSimpleButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background) {
    heightOfOneImage = size.height();
}

void CSimpleButton::draw(CDrawContext* context) {
    const float v = value;
    const CCoord frameIndex = (v == 0.0f) ? 0 : 1;
    if (background) {
        const CPoint source(0, frameIndex * heightOfOneImage);
        if (transparencyEnabled)
            background->drawTransparent(context, size, source);
        else
            background->draw(context, size, source);
    }
    setDirty(false);
}

CMouseEventResult CSimpleButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    valueAtPress = value;
    beginEdit();
    if (inClosedFrame()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSimpleButton::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    // All four edges count as inside, one pixel past the right and bottom included.
    const bool inside = where.x >= size.left && where.x <= size.right && where.y >= size.top && where.y <= size.bottom;
    if (inside)
        value = (valueAtPress == 0.0f) ? 1.0f : 0.0f;
    else
        value = valueAtPress;
    reportChange();
    return kMouseEventHandled;
}

CMouseEventResult CSimpleButton::onMouseUp(CPoint&, const CButtonState&) {
    value = 0.0f;  // shown at the next repaint, not reported
    // Counted as changed even if the next press comes before that repaint, which would
    // otherwise find the value back at the 1.0 last drawn and report nothing.
    setDirty(true);
    endEdit();
    return kMouseEventHandled;
}

bool CSimpleButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CSimpleButton") == 0) || CControl::isTypeOf(type);
}
