// A decoded image: premultiplied 32-bit ARGB pixels held as a cairo image surface.
// Created from PNG bytes handed in by its owner; data that is missing, truncated or not
// a PNG gives an empty 0 × 0 bitmap that draws nothing.
//
// Bytes that outlive the bitmap (images built into a library) can wait: the bitmap knows
// its size from the PNG header at once but decodes its pixels only when first drawn (or
// asked for them), since hosts scan plug-ins and create instances that never open an
// editor, and those must not pay for decoding. The first use decodes exactly once,
// whichever thread gets there first; every later use reads the result.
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
    // Now: the bytes are decoded at once and not kept. OnFirstUse: the bytes are kept and
    // must stay valid as long as the bitmap; the pixels wait for the first use.
    enum class Decoding : std::uint8_t { Now, OnFirstUse };
    // PNG file bytes.
    CBitmap(const void* pngData, std::size_t size, Decoding decoding = Decoding::Now);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    // Whether there are pixels to draw (decodes kept bytes not used yet).
    bool isLoaded() const { return getSurface() != nullptr; }
    // Whether the pixels have been decoded; never decodes.
    bool isDecoded() const;
    // Row coverage, worked out once at decoding, so drawing can skip rows that are fully
    // transparent and copy rows that are fully opaque instead of blending them.
    // Shrinks [top, bottom) to the rows that have a pixel that is not fully transparent.
    void trimEmptyRows(CCoord& top, CCoord& bottom) const;
    // Whether every pixel of rows [top, bottom) is fully opaque.
    bool rowsOpaque(CCoord top, CCoord bottom) const;
    // Null for an empty bitmap (decodes kept bytes not used yet).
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
    void decodeKeptBytesOnce() const;
    bool allocateRowTables(std::uint32_t rows) const;

    // The bytes kept for decoding on first use (null for bitmaps decoded at once).
    const unsigned char* keptBytes = nullptr;
    std::size_t keptSize = 0;
    mutable std::once_flag keptBytesDecoded;
    mutable std::atomic<bool> decoded{false};
    mutable cairo_surface_t* surface = nullptr;
    // Counts of fully transparent and fully opaque rows above each row (height + 1 each),
    // so that any range is answered at once; empty while there are no pixels.
    mutable std::vector<std::uint32_t> emptyBefore;
    mutable std::vector<std::uint32_t> opaqueBefore;
    CCoord width = 0;
    CCoord height = 0;
};
