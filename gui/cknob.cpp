/*
 * Draws a rotary knob and changes its value by mouse drag, wheel or keys. A drag is one long edit:
 * onMouseDown begins it and records the starting point, onMouseMoved works out the value from that
 * start, and onMouseUp ends it. Wheel and key steps are complete edits of their own through
 * changeValueBy. The knob holds a reference to its handle bitmap, and without one it draws a line
 * as the pointer.
 */
#include "gui/cknob.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <numbers>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"

namespace {
// Process-wide; editors of several instances set it on their own threads.
std::atomic<std::int32_t> knobMode{kCircularMode};
}  // namespace

// Relaxed order is enough because the mode stands alone: no other data is published with it.
void setKnobMode(std::int32_t mode) { knobMode.store(mode, std::memory_order_relaxed); }
std::int32_t getKnobMode() { return knobMode.load(std::memory_order_relaxed); }

CKnob::CKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), handle(handle) {
    if (handle) handle->remember();
}

CKnob::CKnob(const CKnob& other)
    : CControl(other), offset(other.offset), handle(other.handle), inset(other.inset), colorHandle(other.colorHandle) {
    // The copy shares the bitmap, so it needs its own reference to match the forget() in its
    // destructor.
    if (handle) handle->remember();
}

CKnob::~CKnob() {
    if (handle) handle->forget();
}

void CKnob::setHandleBitmap(CBitmap* bitmap) {
    // The new bitmap is taken before the old one is released; if both are the same, the reverse
    // order could destroy it in between.
    if (bitmap) bitmap->remember();
    if (handle) handle->forget();
    handle = bitmap;
}

void CKnob::valueToPoint(CPoint& point) const {
    const double r = size.width() / 2.0;
    // In double, so that the difference of two large float limits doesn't overflow.
    const double range = static_cast<double>(vmax) - static_cast<double>(vmin);
    double position = range != 0.0 ? (static_cast<double>(value) - vmin) / range : 0.0;
    // A host may set NaN or infinity; the handle then rests at the start of the range
    // rather than converting a NaN to a pixel.
    if (!std::isfinite(position)) position = 0.0;
    // The range sweeps 270 degrees clockwise, from 225 (lower left) over the top to -45 (lower
    // right). Half way gives 90 degrees: with width 40 and inset 4 the radius is 16 and the point
    // is 20, 4. The sine is subtracted because y grows downwards.
    const double alpha = (225.0 - 270.0 * position) * std::numbers::pi / 180.0;
    const double radius = r - inset;
    point.x = static_cast<CCoord>(r + 0.5 + radius * std::cos(alpha));
    point.y = static_cast<CCoord>(r + 0.5 - radius * std::sin(alpha));
}

void CKnob::draw(CDrawContext* context) {
    if (background) {
        if (transparencyEnabled)
            background->drawTransparent(context, size, offset);
        else
            background->draw(context, size, offset);
    }
    const CPoint p = valueToPoint();
    if (handle) {
        const CCoord w = handle->getWidth(), h = handle->getHeight();
        // The point is relative to the knob's corner; half the bitmap's size is taken off to
        // centre the handle on it.
        const CRect where(size.left + p.x - w / 2, size.top + p.y - h / 2, size.left + p.x - w / 2 + w,
                          size.top + p.y - h / 2 + h);
        handle->drawTransparent(context, where);
    } else {
        // The context is shared with whatever is drawn next, so its frame colour is put back
        // afterwards.
        const CColor saved = context->getFrameColor();
        context->setFrameColor(colorHandle);
        const CCoord r = size.width() / 2;
        context->drawLine(CPoint(size.left + r, size.top + r), CPoint(size.left + p.x, size.top + p.y));
        context->setFrameColor(saved);
    }
    // Also records the value just drawn, so that only a later change makes the knob dirty again.
    setDirty(false);
}

void CKnob::changeValueBy(float delta) {
    beginEdit();
    if (inClosedFrame()) return;
    // A step from a NaN or an infinity stays there; it counts from the default instead.
    const float start = value;
    value = (std::isfinite(start) ? start : defaultValue) + delta;
    bounceValue();
    // False means the window was closed during the report, and the edit is then left without an
    // end call.
    if (reportChange()) endEdit();
}

CMouseEventResult CKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventNotHandled;
    beginEdit();
    if (inClosedFrame()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (checkDefaultValue(buttons)) {
        // Ends the edit begun above. checkDefaultValue has already closed its own inner one, and
        // the answer below asks for no onMouseUp that could do it.
        if (!inClosedFrame()) endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    dragStartY = where.y;
    dragStartValue = value;
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;
    // A plain vertical drag: 200 pixels for the range, 2000 with Shift.
    const float pixels = (buttons & kShift) ? 2000.0f : 200.0f;
    // Counted from the press, not from the last move, so rounding doesn't add up. From 0.5 in a
    // range of 0 to 1, 50 pixels up give 0.75, or 0.525 with Shift; 150 pixels give 1.25, which
    // bounceValue cuts to 1.
    value = dragStartValue + static_cast<float>(dragStartY - where.y) * (vmax - vmin) / pixels;
    bounceValue();
    // The answer can be ignored since nothing of the knob is touched afterwards.
    reportChange();
    return kMouseEventHandled;
}

CMouseEventResult CKnob::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    return kMouseEventHandled;
}

bool CKnob::onWheel(const CPoint&, const float& distance, const CButtonState& buttons) {
    const float step = (buttons & kShift) ? 0.01f : 0.1f;
    // Scaled by the range: a distance of 1 moves a range of 0 to 10 by 1, or by 0.1 with Shift.
    changeValueBy(distance * step * (vmax - vmin));
    return true;
}

std::int32_t CKnob::onKeyDown(CKeyCode& keyCode) {
    const float step = (keyCode.modifier & kKeyModShift) ? 0.01f : 0.1f;
    switch (keyCode.virt) {
        case kVKeyUp:
        case kVKeyRight: changeValueBy(step * (vmax - vmin)); return 1;
        case kVKeyDown:
        case kVKeyLeft: changeValueBy(-step * (vmax - vmin)); return 1;
        // Makes the frame's platformKeyDown answer false, so the key counts as unused.
        default: return -1;
    }
}

bool CKnob::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CKnob") == 0) || CControl::isTypeOf(type);
}
