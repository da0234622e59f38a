/*
 * Turns the value into text and paints it in a single line over the background. drawText takes the
 * text as an argument, so a derived control can show other text with the same painting.
 */
#include "gui/cparamdisplay.h"

#include <cstdio>
#include <cstring>

#include "gui/cbitmap.h"

CParamDisplay::CParamDisplay(const CRect& size, CBitmap* background, std::int32_t style)
    : CControl(size, nullptr, 0, background), style(style) {}

void CParamDisplay::getDisplayText(char text[256]) const {
    // The whole buffer is cleared first, so a converter that writes nothing leaves an empty text.
    std::memset(text, 0, 256);
    if (stringConvert)
        stringConvert(value, text);
    else
        std::snprintf(text, 256, "%2.2f", static_cast<double>(value));
    // Ends the text even when a converter fills all 256 characters.
    text[255] = 0;
}

void CParamDisplay::draw(CDrawContext* context) {
    char text[256];
    getDisplayText(text);
    drawText(context, text);
    setDirty(false);
}

void CParamDisplay::drawText(CDrawContext* context, const char* text) {
    if (style & kNoDrawStyle) return;
    if (background) {
        if (transparencyEnabled)
            background->drawTransparent(context, size);
        else
            background->draw(context, size);
    } else if (!transparencyEnabled) {
        // Reached only without a bitmap; a transparent view leaves what lies beneath it visible.
        context->setFillColor(backColor);
        context->fillRect(size);
    }
    if (style & kNoTextStyle) return;
    context->setFont(font);
    context->setFontColor(fontColor);
    context->drawString(text, size, horiTxtAlign);
}

bool CParamDisplay::isTypeOf(const char* type) const {
    return (type && std::strcmp(type, "CParamDisplay") == 0) || CControl::isTypeOf(type);
}
