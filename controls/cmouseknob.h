// The editor's rotary control: one frame of a vertical strip chosen by the value, turned
// by a vertical drag with a hidden pointer that is kept near where the press began.
// 450 pixels cover the range, 1800 with Shift held, a quarter of 450 with Ctrl or a
// second button held (the rate follows what is held, without a jump of the value); Ctrl
// with the left button at the press resets it.
#pragma once

#include <atomic>
#include <cstdint>

#include "gui/cknob.h"

class CMouseKnob : public CKnob {
public:
    CMouseKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
               const CPoint& offset);
    CMouseKnob(const CMouseKnob& other);
    ~CMouseKnob() override = default;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CMouseKnob(*this); }

    // A hidden knob draws nothing; the editor may set this from any thread.
    void setHidden(bool state) { hidden.store(state, std::memory_order_relaxed); }
    bool isHidden() const { return hidden.load(std::memory_order_relaxed); }

    std::int32_t getFrameCount() const { return frameCount; }
    std::int32_t getFrameHeight() const { return frameHeight; }
    // The pixel row of the strip shown for the current value.
    std::int32_t frameOffset() const;
    std::int32_t getWarpOffset() const { return warpOffset; }
    float getDragRange() const { return dragRange; }

protected:
    // Puts the pointer back where the press found it.
    void restorePointer();

    std::int32_t frameCount;
    std::int32_t frameHeight;
    CPoint lastDrawnHandle;
    std::atomic<bool> hidden{false};
    std::int32_t dragStartY = 0;
    float dragStartValue = 0.0f;
    float dragRange = 450.0f;
    float dragPerPixel = 1.0f / 450.0f;
    std::int32_t dragY = 0;
    CPoint savedCursor;
    std::int32_t warpOffset = 0;
    bool cursorSaved = false;  // whether the window could tell where the pointer was
};
