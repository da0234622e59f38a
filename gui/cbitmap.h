// A decoded image: premultiplied 32-bit ARGB pixels held as a cairo image surface.
// Created from an embedded PNG resource id or from PNG bytes in memory; data that is
// missing, truncated or not a PNG gives an empty 0 × 0 bitmap that draws nothing.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/creferencecounter.h"
#include "gui/crect.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    // The PNG resource with this id (resources/embedded.h).
    explicit CBitmap(std::int32_t resourceId);
    // PNG file bytes; the bytes are decoded at once and not kept.
    CBitmap(const void* pngData, std::size_t size);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    bool isLoaded() const { return surface != nullptr; }
    // Row coverage, worked out once at decoding, so drawing can skip rows that are fully
    // transparent and copy rows that are fully opaque instead of blending them.
    // Shrinks [top, bottom) to the rows that have a pixel that is not fully transparent.
    void trimEmptyRows(CCoord& top, CCoord& bottom) const;
    // Whether every pixel of rows [top, bottom) is fully opaque.
    bool rowsOpaque(CCoord top, CCoord bottom) const;
    // Null for an empty bitmap.
    cairo_surface_t* getSurface() const { return surface; }

    // Draws the part of the image starting at `offset` into `destRect` (view coordinates,
    // moved by the context's offset), blended with its alpha over what lies beneath.
    void draw(CDrawContext* context, const CRect& destRect, const CPoint& offset = CPoint());
    // The same; kept as its own name for views with the transparency setting.
    void drawTransparent(CDrawContext* context, const CRect& destRect, const CPoint& offset = CPoint());

private:
    void load(const unsigned char* data, std::size_t size);

    cairo_surface_t* surface = nullptr;
    // Counts of fully transparent and fully opaque rows above each row (height + 1 each),
    // so that any range is answered at once.
    std::vector<std::uint32_t> emptyBefore;
    std::vector<std::uint32_t> opaqueBefore;
    CCoord width = 0;
    CCoord height = 0;
};
