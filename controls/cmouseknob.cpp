#include "controls/cmouseknob.h"

#include <cmath>
#include <cstring>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "gui/cframe.h"

namespace {
// How far the pointer may stray from the press before it is moved back.
constexpr std::int32_t kWarpDistance = 40;
constexpr float kPlainDragPixels = 450.0f;
constexpr float kFineDragPixels = 1800.0f;
constexpr float kFastDragPixels = kPlainDragPixels / 4.0f;
constexpr CButtonState kOtherButtons = kMButton | kRButton | kButton4 | kButton5;

// Pixels for the whole range with these buttons held: Shift fine, Ctrl or a second
// button fast, otherwise plain. Other bits (a double click, Alt) leave the rate alone.
float dragPixelsFor(CButtonState buttons) {
    if (buttons & kShift) return kFineDragPixels;
    if (buttons & (kControl | kOtherButtons)) return kFastDragPixels;
    return kPlainDragPixels;
}

bool sameValue(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}  // namespace

CMouseKnob::CMouseKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
                       const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset), frameHeight(size.height()) {
    setInsetValue(0);
    frameCount = (background && frameHeight > 0) ? background->getHeight() / frameHeight : 0;
}

CMouseKnob::CMouseKnob(const CMouseKnob& other)
    : CKnob(other),
      frameCount(other.frameCount),
      frameHeight(other.frameHeight),
      lastDrawnHandle(other.lastDrawnHandle),
      hidden(other.isHidden()),
      dragStartY(other.dragStartY),
      dragStartValue(other.dragStartValue),
      dragRange(other.dragRange),
      dragPerPixel(other.dragPerPixel),
      dragY(other.dragY),
      savedCursor(other.savedCursor),
      warpOffset(other.warpOffset),
      cursorSaved(other.cursorSaved) {}

std::int32_t CMouseKnob::frameOffset() const {
    const float v = value;
    if (!(v >= 0.0f) || frameCount < 1) return 0;
    const std::int32_t last = (frameCount - 1) * frameHeight;
    // Above 1.0 the strip has nothing beyond its last frame.
    if (v >= 1.0f) return last;
    const auto p = static_cast<std::int32_t>(v * static_cast<float>(last));
    return frameHeight * (p / frameHeight);
}

void CMouseKnob::draw(CDrawContext* context) {
    if (background && !isHidden()) {
        const CPoint source(0, frameOffset());
        if (transparencyEnabled)
            background->drawTransparent(context, size, source);
        else
            background->draw(context, size, source);
    }
    lastDrawnHandle = valueToPoint();
    setDirty(false);
}

bool CMouseKnob::isDirty() const {
    if (dirty) return true;
    // Only a value that moves the handle by a pixel needs a repaint (and a report). The
    // value is compared first: an unchanged knob then costs no trigonometry.
    return !sameValue(value, oldValue) && valueToPoint() != lastDrawnHandle;
}

CMouseEventResult CMouseKnob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    beginEdit();
    if (inClosedFrame()) return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    if (checkDefaultValue(buttons)) {
        if (!inClosedFrame()) endEdit();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // A drag counts from a finite value, or every step would carry a NaN to the host.
    const float start = value;
    dragStartValue = std::isfinite(start) ? start : defaultValue;
    dragRange = dragPixelsFor(buttons);
    dragPerPixel = (vmax - vmin) / dragRange;

    savedCursor = CPoint();
    cursorSaved = frame && frame->getPointerPosition(savedCursor);
    if (frame) frame->hidePointer();
    warpOffset = 0;
    dragStartY = dragY = where.y;
    return onMouseMoved(where, buttons);
}

CMouseEventResult CMouseKnob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!(buttons & kLButton)) return kMouseEventHandled;

    // Applies the position recorded at the previous event.
    const std::int32_t d = dragStartY - dragY;
    const float newRange = dragPixelsFor(buttons);
    if (newRange != dragRange) {
        // The rate of the buttons held now applies from here on; the start is moved so
        // that the value at d stays where the old rate put it.
        const float newPerPixel = (vmax - vmin) / newRange;
        dragStartValue += (dragPerPixel - newPerPixel) * static_cast<float>(d);
        dragRange = newRange;
        dragPerPixel = newPerPixel;
    }
    value = dragStartValue + dragPerPixel * static_cast<float>(d);
    bounceValue();
    if (!reportChange()) return kMouseEventHandled;

    dragY = where.y + warpOffset;
    // Keep the hidden pointer near the press so the screen edge never stops the drag.
    if (where.y >= dragStartY + kWarpDistance) {
        restorePointer();
        warpOffset += kWarpDistance;
    } else if (where.y <= dragStartY - kWarpDistance) {
        restorePointer();
        warpOffset -= kWarpDistance;
    }
    return kMouseEventHandled;
}

CMouseEventResult CMouseKnob::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    if (inClosedFrame()) return kMouseEventHandled;
    restorePointer();
    if (frame) frame->showPointer();
    return kMouseEventHandled;
}

void CMouseKnob::restorePointer() {
    // A pointer whose place was never known is left where it is.
    if (frame && cursorSaved) frame->setPointerPosition(savedCursor);
}

bool CMouseKnob::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CMouseKnob") == 0) || CKnob::isTypeOf(type);
}
