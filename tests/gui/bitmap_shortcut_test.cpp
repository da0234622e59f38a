// Drawing a bitmap takes shortcuts for opaque rows (a plain copy) and for fully
// transparent rows (left out). Whatever the shortcut, the pixels must be exactly what
// blending every pixel gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "png_fixture.h"

namespace {

constexpr int kSide = 8;

// Three 8 × 8 frames stacked: opaque, fully transparent, and transparent rows around a
// band of mixed pixels.
std::vector<unsigned char> stripPng() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 3 * kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int frame = y / kSide, row = y % kSide;
            std::uint8_t a = 0;
            if (frame == 0) a = 255;
            // Only rows 3 to 5 of the last frame, strip rows 19 to 21, mix alphas, from fully
            // transparent at x = 0 to nearly opaque at x = 7. The other rows there are empty, so
            // both kinds meet in one frame.
            if (frame == 2 && row >= 3 && row <= 5) a = static_cast<std::uint8_t>(x * 36);  // 0 .. 252
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(30 * x), static_cast<std::uint8_t>(200 - 10 * y),
                                     static_cast<std::uint8_t>(90), a});
        }
    }
    return makeRgbaPng(kSide, 3 * kSide, rgba);
}

// A patterned background, so that "left alone" and "overwritten" differ.
cairo_surface_t* patterned() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
    cairo_surface_flush(s);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    // The stride is in bytes; divided by 4 it counts 32-bit pixels, as the index below needs.
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) data[y * stride + x] = argb(255, 7 * x, 11 * y, (x * y) & 0xff);
    cairo_surface_mark_dirty(s);
    return s;
}

// What blending every pixel of the source rectangle gives, with plain cairo.
void blendEveryPixel(cairo_surface_t* target, cairo_surface_t* source, const CRect& dest, const CPoint& from,
                     const CRect& clip, double alpha) {
    cairo_t* cr = cairo_create(target);
    // The two clips intersect, so only pixels inside both rectangles change.
    cairo_rectangle(cr, clip.left, clip.top, clip.width(), clip.height());
    cairo_clip(cr);
    cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
    cairo_clip(cr);
    // The strip is shifted so that the wanted frame lands on the target rectangle: for frame 2,
    // dest.top 6 minus from.y 16 puts the strip's top at −10, and its row 16 at row 6.
    cairo_set_source_surface(cr, source, dest.left - from.x, dest.top - from.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_destroy(cr);
}

// Compares byte for byte, so both surfaces must be 20 rows high and equally wide, as patterned()
// makes them.
bool samePixels(cairo_surface_t* a, cairo_surface_t* b) {
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int stride = cairo_image_surface_get_stride(a);
    return std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       static_cast<std::size_t>(stride) * 20) == 0;
}

TEST(BitmapShortcuts, EveryFrameAndClipGivesThePixelsOfFullBlending) {
    const auto png = stripPng();
    CBitmap strip(png.data(), png.size());
    ASSERT_TRUE(strip.isLoaded());
    const CRect dest(5, 6, 5 + kSide, 6 + kSide);
    // The second clip covers exactly frame rows 3 to 5, the mixed band, and columns 2 to 5; the
    // third starts at frame row 4, in the middle of the band.
    const CRect clips[] = {CRect(0, 0, 20, 20), CRect(7, 9, 11, 12), CRect(0, 10, 20, 20)};
    struct Case {
        int frame;
        CRect clip;
        float alpha;
    };
    std::vector<Case> cases;
    // At alpha 0.5 even opaque rows must be blended, so a plain copy would show up as a
    // difference.
    for (int frame = 0; frame < 3; ++frame)
        for (const CRect& clip : clips)
            for (const float alpha : {1.0f, 0.5f}) cases.push_back({frame, clip, alpha});

    for (const Case& c : cases) {
        const CPoint from(0, c.frame * kSide);
        cairo_surface_t* drawn = patterned();
        cairo_surface_t* expected = patterned();
        {
            CDrawContext context(drawn);
            context.setClipRect(c.clip);
            context.drawBitmap(&strip, dest, from, c.alpha);
        }
        // The expected picture uses the strip's own decoded surface, so a difference can only come
        // from drawing, not from decoding.
        blendEveryPixel(expected, strip.getSurface(), dest, from, c.clip, c.alpha);
        EXPECT_TRUE(samePixels(drawn, expected))
            << "frame " << c.frame << ", clip " << c.clip.left << "," << c.clip.top << ", alpha " << c.alpha;
        cairo_surface_destroy(drawn);
        cairo_surface_destroy(expected);
    }
}

}  // namespace
