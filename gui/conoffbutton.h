// A two-state button: frame 0 of its strip at value 0, frame 1 otherwise; a left click
// toggles between 0 and 1 and tells the listener.
#pragma once

#include "gui/ccontrol.h"

class COnOffButton : public CControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
                 std::int32_t style = 0);
    COnOffButton(const COnOffButton&) = default;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    std::int32_t getStyle() const { return style; }
    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new COnOffButton(*this); }

protected:
    std::int32_t style;
};
