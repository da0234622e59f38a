// A momentary push button drawn from a two-frame strip: the left button reports 1.0,
// sliding off while held reports 0.0, sliding back 1.0; the release resets to 0.0 silently.
#pragma once

#include <cstdint>

#include "gui/ccontrol.h"
#include "gui/imultibitmapcontrol.h"

class CSimpleButton : public CControl, public IMultiBitmapControl {
public:
    CSimpleButton(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background);
    CSimpleButton(const CSimpleButton&) = default;
    ~CSimpleButton() override = default;

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CSimpleButton(*this); }

protected:
    float valueAtPress = 0.0f;
};
