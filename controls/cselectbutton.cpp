/*
 * A left press advances the value, opens an edit and reports through the move handler; the release
 * closes the edit. Drawing picks the strip frame from the value by the shared state rule.
 */
#include "controls/cselectbutton.h"

#include <cmath>
#include <cstring>

#include "controls/select_states.h"
#include "gui/cbitmap.h"

CSelectButton::CSelectButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background) {
    heightOfOneImage = size.height();
}

std::int32_t CSelectButton::frameIndex() const { return selectState(value.load()); }

void CSelectButton::draw(CDrawContext* context) {
    bounceValue();
    if (background) {
        // Replaces the view height set at construction: a strip 90 pixels high gives 30, so state
        // 2 is read from row 60.
        heightOfOneImage = background->getHeight() / 3;
        const CPoint source(0, frameIndex() * heightOfOneImage);
        if (transparencyEnabled)
            background->drawTransparent(context, size, source);
        else
            background->draw(context, size, source);
    }
    setDirty(false);
}

CMouseEventResult CSelectButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    const float v = value;
    // A NaN shows the first state, so it steps as the first state does.
    const double sum = static_cast<double>(std::isnan(v) ? 0.0f : v) + static_cast<double>(kSelectStep);
    // Presses from 0 give 0.334, 0.668, then 1.002, which wraps to 0; from 0.5 a press gives
    // 0.834, the third state.
    value = sum >= 1.0 ? 0.0f : static_cast<float>(sum);
    beginEdit();
    // If the frame is closed once the edit has begun, the new value goes unreported and no release
    // is requested.
    if (inClosedFrame()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CSelectButton::onMouseMoved(CPoint&, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    reportChange();
    return kMouseEventHandled;
}

CMouseEventResult CSelectButton::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    return kMouseEventHandled;
}

bool CSelectButton::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CSelectButton") == 0) || CControl::isTypeOf(type);
}
