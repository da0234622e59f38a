#include "controls/clabel.h"

#include <cstring>

CLabel::CLabel(const CRect& size, const char* newText) : CParamDisplay(size, nullptr, 0) {
    text[sizeof(text) - 1] = 0;
    text[0] = 0;
    if (newText) std::strncpy(text, newText, sizeof(text) - 1);
    setDirty(true);
}

void CLabel::draw(CDrawContext* context) {
    // Always the kit's very small plain face, whatever font the display holds.
    context->setFont(kNormalFontVerySmall, 0, kNormalFace);
    context->setFontColor(fontColor);
    CRect textRect = size;
    textRect.left += 1;
    // One line, vertically centred, left-aligned, clipped; ampersands are plain characters.
    context->drawString(text, textRect, kLeftText);
    setDirty(false);
}
