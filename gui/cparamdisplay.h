// Shows its value as one line of text: through the string converter when one is set,
// else formatted "%2.2f"; over its background bitmap, or its back colour when it has none.
#pragma once

#include "gui/ccolor.h"
#include "gui/ccontrol.h"
#include "gui/cdrawcontext.h"
#include "gui/cfontdesc.h"

// Writes the text for a value into a buffer of 256 characters.
using CParamDisplayConverter = void (*)(float value, char* text);

enum CParamDisplayStyle : std::int32_t {
    kNoTextStyle = 1 << 11,  // draws no text
    kNoDrawStyle = 1 << 12,  // draws nothing (apart from the menu styles, which use bits 0, 10 and 14)
};

class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, std::int32_t style = 0);
    CParamDisplay(const CParamDisplay&) = default;

    void draw(CDrawContext* context) override;

    void setStringConvert(CParamDisplayConverter convert) { stringConvert = convert; }
    CParamDisplayConverter getStringConvert() const { return stringConvert; }
    // The text the display shows for its value.
    void getDisplayText(char text[256]) const;

    void setFont(CFontRef newFont) { font = newFont ? newFont : kNormalFont; }
    CFontRef getFont() const { return font; }
    void setFontColor(const CColor& c) { fontColor = c; }
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& c) { backColor = c; }
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& c) { frameColor = c; }
    const CColor& getFrameColor() const { return frameColor; }
    void setHoriAlign(CHoriTxtAlign align) { horiTxtAlign = align; }
    CHoriTxtAlign getHoriAlign() const { return horiTxtAlign; }
    void setStyle(std::int32_t newStyle) { style = newStyle; }
    std::int32_t getStyle() const { return style; }

    bool isTypeOf(const char* type) const override;
    CView* newCopy() const override { return new CParamDisplay(*this); }

protected:
    // Background (bitmap, else back colour unless transparent), then the text.
    void drawText(CDrawContext* context, const char* text);

    CParamDisplayConverter stringConvert = nullptr;
    CFontRef font = kNormalFont;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiTxtAlign = kCenterText;
    std::int32_t style;
};
