/*
 * Paints one of two stacked frames and completes a whole edit, from beginEdit to endEdit, inside
 * the mouse-down, so its result asks for no move or up events.
 */
#include "gui/conoffbutton.h"

#include <cstring>

#include "gui/cbitmap.h"

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
                           std::int32_t style)
    : CControl(size, listener, tag, background), style(style) {}

void COnOffButton::draw(CDrawContext* context) {
    if (background) {
        const CPoint source(0, value == 0.0f ? 0 : size.height());
        if (transparencyEnabled)
            background->drawTransparent(context, size, source);
        else
            background->draw(context, size, source);
    }
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    // beginEdit and the listener can both lead to the frame being closed, so the check follows
    // each call and the rest is skipped.
    if (inClosedFrame()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    // Any non-zero value counts as on: 0.3 goes to 0, not to 1.
    value = value == 0.0f ? 1.0f : 0.0f;
    if (listener) listener->valueChanged(this);
    if (inClosedFrame()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (isDirty()) invalid();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COnOffButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "COnOffButton") == 0) || CControl::isTypeOf(type);
}
