// Drawing on a cairo image surface. Coordinates given to the drawing operations are view
// coordinates: the context adds its offset (the origin of the container being drawn).
// The clip rectangle is in surface coordinates.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "gui/ccolor.h"
#include "gui/cfontdesc.h"
#include "gui/crect.h"
#include "gui/sans_face.h"

class CBitmap;

enum CHoriTxtAlign : std::int32_t {
    kLeftText = 0,
    kCenterText,
    kRightText,
};

class CDrawContext {
public:
    explicit CDrawContext(cairo_surface_t* target);
    ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    cairo_t* getCairo() const { return cr; }

    void setOffset(const CPoint& newOffset) { offset = newOffset; }
    const CPoint& getOffset() const { return offset; }

    // Limits all drawing to `clip` (surface coordinates) within the surface.
    void setClipRect(const CRect& clip);
    const CRect& getClipRect() const { return clipRect; }
    void resetClipRect();

    void setFillColor(const CColor& c) { fillColor = c; }
    const CColor& getFillColor() const { return fillColor; }
    void setFrameColor(const CColor& c) { frameColor = c; }
    const CColor& getFrameColor() const { return frameColor; }
    void setFontColor(const CColor& c) { fontColor = c; }
    const CColor& getFontColor() const { return fontColor; }
    // size 0 keeps the font's size, style -1 the font's style.
    void setFont(const CFontDesc* font, CCoord size = 0, std::int32_t style = -1);
    const CFontDesc* getFont() const { return font; }
    CCoord getFontSize() const { return fontSize; }

    void fillRect(const CRect& rect);                     // with the fill colour
    void drawRect(const CRect& rect);                     // 1-pixel outline inside rect, frame colour
    void drawLine(const CPoint& from, const CPoint& to);  // 1 pixel wide, frame colour
    // One line of 8-bit text (Latin-1), vertically centred in rect, aligned horizontally,
    // clipped to rect; no wrapping, no prefix characters. Answers false when no face.
    bool drawString(const char* text, const CRect& rect, CHoriTxtAlign align = kCenterText);
    CCoord getStringWidth(const char* text);
    // Draws the bitmap's area starting at srcOffset into destRect, blended by alpha.
    void drawBitmap(CBitmap* bitmap, const CRect& destRect, const CPoint& srcOffset, float alpha = 1.0f);

private:
    CRect moved(const CRect& r) const {
        CRect m = r;
        return m.offset(offset.x, offset.y);
    }

    SansFaceUse face;
    cairo_t* cr;
    CRect surfaceRect;
    CRect clipRect;
    CPoint offset;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kBlackCColor;
    CColor fontColor = kWhiteCColor;
    const CFontDesc* font = kNormalFont;
    CCoord fontSize = 12;
    std::int32_t fontStyle = 0;
};
