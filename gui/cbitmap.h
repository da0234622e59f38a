// A decoded image: premultiplied 32-bit ARGB pixels held as a cairo image surface.
// Created from an embedded PNG resource id or from PNG bytes in memory; data that is
// missing, truncated or not a PNG gives an empty 0 × 0 bitmap that draws nothing.
//
// A resource image knows its size from the PNG header at once but decodes its pixels
// only when first drawn (or asked for them): hosts scan plug-ins and create instances
// that never open an editor, and those must not pay for decoding. The first use decodes
// exactly once, whichever thread gets there first; every later use reads the result.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "gui/creferencecounter.h"
#include "gui/crect.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
public:
    // The PNG resource with this id (resources/embedded.h); its pixels wait for the first use.
    explicit CBitmap(std::int32_t resourceId);
    // PNG file bytes; the bytes are decoded at once and not kept.
    CBitmap(const void* pngData, std::size_t size);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    // Whether there are pixels to draw (decodes a resource image that was not used yet).
    bool isLoaded() const { return getSurface() != nullptr; }
    // Whether the pixels have been decoded; never decodes.
    bool isDecoded() const;
    // Row coverage, worked out once at decoding, so drawing can skip rows that are fully
    // transparent and copy rows that are fully opaque instead of blending them.
    // Shrinks [top, bottom) to the rows that have a pixel that is not fully transparent.
    void trimEmptyRows(CCoord& top, CCoord& bottom) const;
    // Whether every pixel of rows [top, bottom) is fully opaque.
    bool rowsOpaque(CCoord top, CCoord bottom) const;
    // Null for an empty bitmap (decodes a resource image that was not used yet).
    cairo_surface_t* getSurface() const;

    // Draws the part of the image starting at `offset` into `destRect` (view coordinates,
    // moved by the context's offset), blended with its alpha over what lies beneath.
    void draw(CDrawContext* context, const CRect& destRect, const CPoint& offset = CPoint());
    // The same; kept as its own name for views with the transparency setting.
    void drawTransparent(CDrawContext* context, const CRect& destRect, const CPoint& offset = CPoint());

private:
    // Decodes `data` into the pixels and row tables when it is a PNG of exactly
    // `wantWidth` × `wantHeight` (any size when they are 0) and answers its size;
    // keeps nothing and answers 0 × 0 on failure.
    void decode(const unsigned char* data, std::size_t size, CCoord& decodedWidth, CCoord& decodedHeight,
                CCoord wantWidth = 0, CCoord wantHeight = 0) const;
    void decodeResourceOnce() const;
    bool allocateRowTables(std::uint32_t rows) const;

    // The resource's bytes in the library (null for bitmaps made from bytes).
    const unsigned char* resourceBytes = nullptr;
    std::size_t resourceSize = 0;
    mutable std::once_flag resourceDecoded;
    mutable std::atomic<bool> decoded{false};
    mutable cairo_surface_t* surface = nullptr;
    // Counts of fully transparent and fully opaque rows above each row (height + 1 each),
    // so that any range is answered at once; empty while there are no pixels.
    mutable std::vector<std::uint32_t> emptyBefore;
    mutable std::vector<std::uint32_t> opaqueBefore;
    CCoord width = 0;
    CCoord height = 0;
};
