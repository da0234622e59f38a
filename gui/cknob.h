// A rotary control: the background is the knob face, the handle is drawn at the point
// of the value on a 270° arc (225° at the minimum, −45° at the maximum, clockwise).
// The wheel and the arrow keys move the value; Ctrl with the left button resets it.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"

enum CKnobMode : std::int32_t {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

// The knob mode of the process (set by the editor, read by knobs when dragged).
void setKnobMode(std::int32_t mode);
std::int32_t getKnobMode();

class CKnob : public CControl {
public:
    CKnob(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint());
    CKnob(const CKnob& other);
    ~CKnob() override;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    std::int32_t onKeyDown(CKeyCode& keyCode) override;

    // The handle's point for the current value, relative to the knob's top-left corner.
    void valueToPoint(CPoint& point) const;
    CPoint valueToPoint() const {
        CPoint p;
        valueToPoint(p);
        return p;
    }

    void setInsetValue(CCoord inset) { this->inset = inset; }
    CCoord getInsetValue() const { return inset; }
    void setHandleBitmap(CBitmap* bitmap);
    CBitmap* getHandleBitmap() const { return handle; }
    void setColorHandle(const CColor& c) { colorHandle = c; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CKnob(*this); }

protected:
    // Moves the value by delta, clamps it, tells the listener if the knob became dirty.
    void changeValueBy(float delta);

    CPoint offset;
    CBitmap* handle;
    CCoord inset = 3;
    CColor colorHandle = kWhiteCColor;
    // The plain vertical drag of the base knob.
    CCoord dragStartY = 0;
    float dragStartValue = 0.0f;
};
