// A three-state selector drawn from a three-frame strip: each left press steps the value
// by 0.334 and wraps to 0.0 after the third state.
#pragma once

#include <cstdint>

#include "gui/ccontrol.h"
#include "gui/imultibitmapcontrol.h"

class CSelectButton : public CControl, public IMultiBitmapControl {
public:
    CSelectButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background);
    CSelectButton(const CSelectButton&) = default;
    ~CSelectButton() override = default;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CSelectButton(*this); }

    void setStateCount(std::int32_t count) { stateCount = count; }
    std::int32_t getStateCount() const { return stateCount; }
    // The strip frame shown for the current value (0, 1 or 2); clamps nothing.
    std::int32_t frameIndex() const;

protected:
    std::int32_t stateCount = 3;
};
