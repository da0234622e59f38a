// Shows one frame of a vertical strip chosen by the value: frame
// trunc(min(v, 1) × (n − 1) + 0.5) for v above 0, frame 0 otherwise.
#pragma once

#include "gui/ccontrol.h"
#include "gui/imultibitmapcontrol.h"

class CMovieBitmap : public CControl, public IMultiBitmapControl {
public:
    // The frame height is the view's height; n = bitmap height / frame height.
    CMovieBitmap(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
                 const CPoint& offset = CPoint());
    CMovieBitmap(const CRect& size, CControlListener* listener, std::int32_t tag, std::int32_t subPixmaps,
                 CCoord heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint());
    CMovieBitmap(const CMovieBitmap&) = default;

    void draw(CDrawContext* context) override;
    // The frame index the value shows.
    std::int32_t frameForValue() const;
    std::int32_t getNumSubPixmaps() const { return subPixmaps; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CMovieBitmap(*this); }

protected:
    CPoint offset;
    std::int32_t subPixmaps;
};
