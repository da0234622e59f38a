/*
 * Maps the value to a frame index and paints that frame by moving the source point down the strip;
 * both constructors settle the frame height and a count of at least 1 first.
 */
#include "gui/cmoviebitmap.h"

#include <algorithm>
#include <cstring>

#include "gui/cbitmap.h"

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, std::int32_t tag, CBitmap* background,
                           const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), subPixmaps(1) {
    heightOfOneImage = size.height();
    // The height test prevents a division by zero; without a bitmap the count stays 1.
    if (background && heightOfOneImage > 0)
        subPixmaps = std::max<std::int32_t>(1, background->getHeight() / heightOfOneImage);
}

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, std::int32_t tag, std::int32_t subPixmaps,
                           CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset), subPixmaps(std::max<std::int32_t>(1, subPixmaps)) {
    this->heightOfOneImage = heightOfOneImage;
}

std::int32_t CMovieBitmap::frameForValue() const {
    // Written as a negation so that NaN also gives frame 0 instead of reaching the integer cast.
    if (!(value > 0.0f)) return 0;
    const double v = std::min(static_cast<double>(value), 1.0);
    // With 5 frames, 0.6 gives 2.4 + 0.5 = 2.9, so frame 2; 1.0 gives 4.5, so frame 4, the last.
    return static_cast<std::int32_t>(v * (subPixmaps - 1) + 0.5);
}

void CMovieBitmap::draw(CDrawContext* context) {
    if (background) {
        const CPoint source(offset.x, offset.y + frameForValue() * heightOfOneImage);
        if (transparencyEnabled)
            background->drawTransparent(context, size, source);
        else
            background->draw(context, size, source);
    }
    setDirty(false);
}

bool CMovieBitmap::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CMovieBitmap") == 0) || CControl::isTypeOf(type);
}
