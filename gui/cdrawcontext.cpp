/*
 * Turns view coordinates into cairo calls on one target surface. Shapes, text and bitmaps are
 * first moved by the context's offset, then drawn with the colours, font and clip set beforehand.
 * The clip is held twice, in cairo and in clipRect, and both must change together because
 * drawBitmap works out its visible rows from clipRect. Operations that narrow the cairo clip for
 * themselves save and restore the cairo state around it.
 */
#include "gui/cdrawcontext.h"

#include <cmath>

#include "gui/cbitmap.h"

namespace {

void setSource(cairo_t* cr, const CColor& c) {
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

}  // namespace

CDrawContext::CDrawContext(cairo_surface_t* target) : cr(cairo_create(target)) {
    // Only image surfaces can be asked for their size; another kind gets a box large enough not to
    // limit ordinary drawing.
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE)
        surfaceRect = CRect(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    else
        surfaceRect = CRect(0, 0, 32767, 32767);
    clipRect = surfaceRect;
    setFont(kNormalFont);
}

CDrawContext::~CDrawContext() { cairo_destroy(cr); }

void CDrawContext::setClipRect(const CRect& clip) {
    clipRect = clip;
    clipRect.bound(surfaceRect);
    // cairo_clip intersects with the clip already in force, so without this reset a new clip could
    // only shrink the old one.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, clipRect.left, clipRect.top, clipRect.width(), clipRect.height());
    cairo_clip(cr);
}

void CDrawContext::resetClipRect() {
    clipRect = surfaceRect;
    cairo_reset_clip(cr);
}

void CDrawContext::setFont(const CFontDesc* newFont, CCoord size, std::int32_t style) {
    if (!newFont) return;
    font = newFont;
    // A size of zero or less and a negative style fall back to the font's own settings, read now:
    // later changes to the font object don't reach this context.
    fontSize = size > 0 ? size : newFont->getSize();
    fontStyle = style >= 0 ? style : newFont->getStyle();
}

void CDrawContext::fillRect(const CRect& rect) {
    const CRect r = moved(rect);
    if (r.isEmpty()) return;
    setSource(cr, fillColor);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_fill(cr);
}

void CDrawContext::drawRect(const CRect& rect) {
    const CRect r = moved(rect);
    if (r.isEmpty()) return;
    setSource(cr, frameColor);
    cairo_set_line_width(cr, 1.0);
    // A 1-pixel line is centred on its path, so the half pixel makes it fill whole pixels. A
    // rectangle from 10 to 20 is stroked from 10.5 to 19.5 and covers pixels 10 to 19, inside the
    // rectangle.
    cairo_rectangle(cr, r.left + 0.5, r.top + 0.5, r.width() - 1, r.height() - 1);
    cairo_stroke(cr);
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
    setSource(cr, frameColor);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, from.x + offset.x + 0.5, from.y + offset.y + 0.5);
    cairo_line_to(cr, to.x + offset.x + 0.5, to.y + offset.y + 0.5);
    cairo_stroke(cr);
}

CCoord CDrawContext::getStringWidth(const char* text) {
    if (!text || !face.available()) return 0;
    return static_cast<CCoord>(std::lround(face.advance(text, fontSize)));
}

bool CDrawContext::drawString(const char* text, const CRect& rect, CHoriTxtAlign align) {
    if (!text || !face.available()) return false;
    const CRect r = moved(rect);
    // Nothing to draw still answers true; false is kept for a missing text or face.
    if (r.isEmpty() || *text == 0) return true;
    double ascent = 0.0, descent = 0.0;
    face.lineMetrics(fontSize, ascent, descent);
    const double width = face.advance(text, fontSize);

    double x = r.left;
    if (align == kCenterText)
        x = r.left + std::floor((r.width() - width) / 2.0);
    else if (align == kRightText)
        x = r.right - std::ceil(width);
    // Centres the line's full height, then goes down by the ascent. With top 0, height 20, ascent
    // 11 and descent 3 the baseline is (20 - 14) / 2 + 11 = 14.
    const double baseline = std::round(r.top + (r.height() - (ascent + descent)) / 2.0 + ascent);

    // The restore below drops the text box from the clip and brings back the one from setClipRect.
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    setSource(cr, fontColor);
    face.draw(cr, text, x, baseline, fontSize);
    cairo_restore(cr);
    return true;
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& destRect, const CPoint& srcOffset, float alpha) {
    if (!bitmap || !bitmap->getSurface()) return;
    CRect r = moved(destRect);
    // Only the part of the destination the bitmap covers from srcOffset on.
    r.right = std::min(r.right, r.left + bitmap->getWidth() - srcOffset.x);
    r.bottom = std::min(r.bottom, r.top + bitmap->getHeight() - srcOffset.y);
    if (r.isEmpty()) return;
    // Only rows that the clip lets through matter for the shortcuts.
    CRect seen = r;
    // Both rectangles are in surface coordinates here, since r has already been moved by the
    // offset.
    seen.bound(clipRect);
    if (seen.isEmpty()) return;
    // Image rows matching the visible part: with r.top 10, a clip starting at 15 and srcOffset.y
    // 100, srcTop is 105.
    CCoord srcTop = seen.top - r.top + srcOffset.y, srcBottom = srcTop + seen.height();
    // Fully transparent rows at either end change nothing: leave them out.
    const CCoord firstRow = srcTop;
    bitmap->trimEmptyRows(srcTop, srcBottom);
    if (srcTop >= srcBottom) return;
    // Moves the box down by as many rows as were trimmed from the top, so that image and
    // destination stay aligned.
    seen.top += srcTop - firstRow;
    seen.bottom = seen.top + (srcBottom - srcTop);
    // One filled pixel-aligned box: cairo composites it directly, no clip to build.
    cairo_set_source_surface(cr, bitmap->getSurface(), r.left - srcOffset.x, r.top - srcOffset.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, seen.left, seen.top, seen.width(), seen.height());
    if (alpha >= 1.0f && bitmap->rowsOpaque(srcTop, srcBottom)) {
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // opaque: a plain copy
        cairo_fill(cr);
        // OVER is cairo's default and the other operations here rely on it for blending.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    } else if (alpha >= 1.0f) {
        cairo_fill(cr);
    } else {
        cairo_save(cr);
        // Painting with alpha fills the whole clip, so the box has to become the clip first.
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}
