/*
 * Checks how PNG data becomes a cairo surface and how that surface is then drawn. Small images are
 * built in memory, decoded through CBitmap and read back pixel by pixel, with expected values in
 * premultiplied ARGB. Damaged data has to end in an empty image, and data kept for later has to
 * decode once to the same pixels as data decoded at once. The drawing tests paint through
 * CDrawContext onto fresh cairo surfaces, which start fully transparent, so a pixel that is not 0
 * has been drawn on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "gui/cbitmap.h"
#include "gui/cdrawcontext.h"
#include "png_fixture.h"
#include "resources/embedded.h"

namespace {

// 3 × 2 palette image: entry 0 fully transparent, entry 1 half-transparent red, entry 2
// opaque blue; entry 3 has no tRNS value and is opaque green.
std::vector<unsigned char> paletteImage() {
    // The last list gives the palette entry of each pixel, row by row, so the lower row is entries
    // 3, 0, 1. The transparency list is one shorter than the palette, and PNG treats entries
    // beyond it as opaque.
    return makePalettePng(3, 2, {{10, 20, 30}, {255, 0, 0}, {0, 0, 255}, {0, 255, 0}}, {0, 128, 255},
                          {0, 1, 2, 3, 0, 1});
}

TEST(Bitmap, PaletteExpandsThroughPaletteWithTransparencyAsAlphaPremultiplied) {
    auto png = paletteImage();
    CBitmap bitmap(png.data(), png.size());
    ASSERT_TRUE(bitmap.isLoaded());
    EXPECT_EQ(bitmap.getWidth(), 3);
    EXPECT_EQ(bitmap.getHeight(), 2);
    cairo_surface_t* s = bitmap.getSurface();
    EXPECT_EQ(pixelAt(s, 0, 0), 0u);  // alpha 0: all zero, whatever the palette colour
    EXPECT_EQ(pixelAt(s, 1, 0), argb(128, 128, 0, 0));
    EXPECT_EQ(pixelAt(s, 2, 0), argb(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(s, 0, 1), argb(255, 0, 255, 0));
    EXPECT_EQ(pixelAt(s, 2, 1), argb(128, 128, 0, 0));
}

TEST(Bitmap, RgbaAndRgbImagesDecode) {
    // Alpha 51 is a fifth of 255, so 200, 100, 50 is stored as 40, 20, 10. The first pixel has the
    // same colour with alpha 0 and must come out as 0.
    auto rgba = makeRgbaPng(2, 1, {200, 100, 50, 0, 200, 100, 50, 51});
    CBitmap a(rgba.data(), rgba.size());
    ASSERT_TRUE(a.isLoaded());
    EXPECT_EQ(pixelAt(a.getSurface(), 0, 0), 0u);
    EXPECT_EQ(pixelAt(a.getSurface(), 1, 0), argb(51, 40, 20, 10));

    auto rgb = makeSolidPng(4, 5, {1, 2, 3});
    CBitmap b(rgb.data(), rgb.size());
    EXPECT_EQ(b.getWidth(), 4);
    EXPECT_EQ(b.getHeight(), 5);
    EXPECT_EQ(pixelAt(b.getSurface(), 3, 4), argb(255, 1, 2, 3));
}

TEST(Bitmap, DamagedDataGivesAnEmptyBitmapThatDrawsNothing) {
    auto good = makeSolidPng(8, 8, {9, 9, 9});
    std::vector<std::vector<unsigned char>> damaged;
    damaged.push_back({});                                                           // nothing
    damaged.push_back({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g', '!'});           // not a PNG
    damaged.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 8));   // signature only
    damaged.push_back(std::vector<unsigned char>(good.begin(), good.begin() + 40));  // cut in the header
    // The closing IEND chunk takes 12 bytes, so cutting 20 also removes the last 8 bytes of the
    // chunk before it.
    damaged.push_back(std::vector<unsigned char>(good.begin(), good.end() - 20));    // cut in the data
    auto corrupt = good;
    for (std::size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;  // garbled image data
    damaged.push_back(corrupt);
    auto badHeader = good;
    // Byte 16 is the highest byte of the width: 8 bytes of signature and 8 of chunk length and
    // type come before it. The width of 8 becomes 0xFF000008.
    badHeader[16] = 0xFF;  // width far beyond any limit; the header CRC no longer matches either
    damaged.push_back(badHeader);

    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        CBitmap bitmap(damaged[i].data(), damaged[i].size());
        EXPECT_FALSE(bitmap.isLoaded()) << "case " << i;
        EXPECT_EQ(bitmap.getWidth(), 0) << "case " << i;
        EXPECT_EQ(bitmap.getHeight(), 0) << "case " << i;
        CDrawContext context(target);
        bitmap.draw(&context, CRect(0, 0, 8, 8));
        EXPECT_EQ(pixelAt(target, 4, 4), 0u) << "case " << i;
    }
    CBitmap null(nullptr, 100);
    EXPECT_EQ(null.getWidth(), 0);
    cairo_surface_destroy(target);
}

TEST(Bitmap, KeptBytesThatAreNoPngGiveAnEmptyBitmap) {
    static const unsigned char notPng[] = "not a PNG at all, but long enough for a header";
    // The cases are no data, wrong data of sufficient length, and 4 bytes, which is less than the
    // 8-byte PNG signature.
    for (const auto& [bytes, size] :
         {std::pair<const unsigned char*, std::size_t>{nullptr, 0}, {notPng, sizeof notPng}, {notPng, 4}}) {
        CBitmap kept(bytes, size, CBitmap::Decoding::OnFirstUse);
        EXPECT_EQ(kept.getWidth(), 0);
        EXPECT_EQ(kept.getHeight(), 0);
        EXPECT_FALSE(kept.isLoaded());
    }
}

// In a process of its own, so that no other test's image failed first: the first image that
// fails leaves a line, and the place writes only that one.
TEST(BitmapDeathTest, TheFirstImageThatFailsToDecodeLeavesOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Both widths are 0, so the exit code is 0 only if neither image got a size. The pattern is
    // anchored at both ends: the line for the 0-byte image must be the whole output, and the
    // 6-byte one that also fails adds nothing.
    EXPECT_EXIT(
        {
            CBitmap kept(nullptr, 0, CBitmap::Decoding::OnFirstUse);
            CBitmap decoded("no PNG", 6);
            std::exit(static_cast<int>(kept.getWidth() + decoded.getWidth()));
        },
        ::testing::ExitedWithCode(0),
        "^Quorvane: CBitmap: an image of 0 bytes could not be decoded; the image draws nothing\n$");
}

// Kept bytes give their size at once and decode on first use, once, to exactly the
// pixels of decoding the same bytes at once; several threads' first uses share one decode.
TEST(Bitmap, KeptBytesDecodeOnFirstUseToTheSamePixels) {
    const EmbeddedData knobStrip = findEmbeddedResource(4);
    if (knobStrip.size == 0) GTEST_SKIP() << "the editor images are not built in";
    CBitmap lazy(knobStrip.bytes, knobStrip.size, CBitmap::Decoding::OnFirstUse);
    EXPECT_FALSE(lazy.isDecoded());
    EXPECT_EQ(lazy.getWidth(), 33);
    EXPECT_EQ(lazy.getHeight(), 5160);
    EXPECT_FALSE(lazy.isDecoded());

    // All four slots exist before the threads start, because each thread writes through a
    // reference to its slot and a growing vector would move them.
    std::vector<cairo_surface_t*> seen(4, nullptr);
    std::vector<std::thread> users;
    for (cairo_surface_t*& s : seen) users.emplace_back([&lazy, &s] { s = lazy.getSurface(); });
    for (std::thread& t : users) t.join();
    ASSERT_TRUE(lazy.isDecoded());
    ASSERT_NE(seen[0], nullptr);
    for (cairo_surface_t* s : seen) EXPECT_EQ(s, seen[0]);

    CBitmap eager(knobStrip.bytes, knobStrip.size);
    EXPECT_EQ(lazy.getWidth(), eager.getWidth());
    EXPECT_EQ(lazy.getHeight(), eager.getHeight());
    // The strides have to agree before the memory comparison means anything, as it runs over
    // stride × 5160 bytes.
    const int stride = cairo_image_surface_get_stride(eager.getSurface());
    EXPECT_EQ(cairo_image_surface_get_stride(lazy.getSurface()), stride);
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(lazy.getSurface()),
                          cairo_image_surface_get_data(eager.getSurface()), static_cast<std::size_t>(stride) * 5160),
              0);
    // Frames of 40 rows: the first, the second and the last one, 5120 to 5160. trimEmptyRows
    // narrows its arguments in place, so each bitmap gets its own pair.
    for (CCoord top : {0, 40, 5120}) {
        CCoord lazyTop = top, lazyBottom = top + 40, eagerTop = top, eagerBottom = top + 40;
        lazy.trimEmptyRows(lazyTop, lazyBottom);
        eager.trimEmptyRows(eagerTop, eagerBottom);
        EXPECT_EQ(lazyTop, eagerTop);
        EXPECT_EQ(lazyBottom, eagerBottom);
        EXPECT_EQ(lazy.rowsOpaque(top, top + 40), eager.rowsOpaque(top, top + 40));
    }
}

TEST(Bitmap, ReferenceCountingDeletesAtTheLastForget) {
    auto png = makeSolidPng(1, 1, {0, 0, 0});
    // The bitmap must be on the heap, because the last forget() deletes it; it starts with one
    // reference, held by its creator.
    auto* bitmap = new CBitmap(png.data(), png.size());
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->remember();
    EXPECT_EQ(bitmap->getNbReference(), 2);
    bitmap->forget();
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();  // deleted here; the sanitizer build checks nothing leaks
}

TEST(DrawContext, PaletteImageWithTransparentEntryBlendsOverAnotherImage) {
    auto under = makeSolidPng(3, 2, {100, 200, 40});
    auto over = paletteImage();
    CBitmap background(under.data(), under.size());
    CBitmap overlay(over.data(), over.size());
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    {
        CDrawContext context(target);
        // With this offset image pixel (x, y) lands on target pixel (x + 2, y + 3), so the
        // half-red pixel (1, 0) is read at (3, 3).
        context.setOffset(CPoint(2, 3));  // the container's origin
        background.draw(&context, CRect(0, 0, 3, 2));
        overlay.drawTransparent(&context, CRect(0, 0, 3, 2));
    }
    // Transparent entry: the image beneath unchanged.
    EXPECT_EQ(pixelAt(target, 2, 3), argb(255, 100, 200, 40));
    EXPECT_EQ(pixelAt(target, 2, 4), argb(255, 0, 255, 0));
    // Half red over green-ish: src + dst × (1 − αs).
    const std::uint32_t mixed = pixelAt(target, 3, 3);
    EXPECT_EQ(mixed >> 24, 255u);
    // Red is 128 + 49 = 177, as 127 of 255 parts of the 100 below shine through; green is 99 and
    // blue 19. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128 + 100 * 127 / 255, 1);
    EXPECT_NEAR(static_cast<int>((mixed >> 8) & 0xFF), 200 * 127 / 255, 1);
    EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 40 * 127 / 255, 1);
    EXPECT_EQ(pixelAt(target, 4, 3), argb(255, 0, 0, 255));
    // Nothing outside the destination rectangle.
    EXPECT_EQ(pixelAt(target, 1, 3), 0u);
    EXPECT_EQ(pixelAt(target, 5, 3), 0u);
    cairo_surface_destroy(target);
}

TEST(DrawContext, SourceOffsetPicksAFrameOfAStrip) {
    // Two 2×1 frames stacked: frame 0 red, frame 1 blue.
    auto strip = makePalettePng(2, 2, {{255, 0, 0}, {0, 0, 255}}, {}, {0, 0, 1, 1});
    CBitmap bitmap(strip.data(), strip.size());
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
    {
        CDrawContext context(target);
        bitmap.draw(&context, CRect(0, 0, 2, 1), CPoint(0, 1));
    }
    EXPECT_EQ(pixelAt(target, 0, 0), argb(255, 0, 0, 255));
    EXPECT_EQ(pixelAt(target, 1, 0), argb(255, 0, 0, 255));
    cairo_surface_destroy(target);
}

TEST(DrawContext, TextIsAlignedAndClippedToItsRectangle) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 12);
    // Counts columns with at least one non-zero pixel; the break keeps a column from counting
    // twice.
    auto columnsWithInk = [&](int from, int to) {
        int inked = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 12; ++y)
                if (pixelAt(target, x, y) != 0) {
                    ++inked;
                    break;
                }
        return inked;
    };
    auto drawIn = [&](const CRect& r, CHoriTxtAlign align, const char* text) {
        cairo_t* cr = cairo_create(target);
        // CLEAR sets every pixel to 0, so each check sees only the text drawn in that call; a
        // normal paint would add to the old one.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        CDrawContext context(target);
        context.setFont(kNormalFontVerySmall);
        context.setFontColor(kWhiteCColor);
        return context.drawString(text, r, align);
    };
    ASSERT_TRUE(drawIn(CRect(0, 0, 60, 12), kLeftText, "Il&"));
    EXPECT_GT(columnsWithInk(0, 10), 0);
    EXPECT_EQ(columnsWithInk(20, 60), 0);
    drawIn(CRect(0, 0, 60, 12), kRightText, "Il&");
    EXPECT_EQ(columnsWithInk(0, 40), 0);
    EXPECT_GT(columnsWithInk(50, 60), 0);
    drawIn(CRect(0, 0, 60, 12), kCenterText, "Il&");
    EXPECT_EQ(columnsWithInk(0, 20), 0);
    EXPECT_GT(columnsWithInk(25, 35), 0);
    // The final byte 0xE9 is no valid UTF-8 by itself, and the text must be drawn all the same.
    drawIn(CRect(10, 2, 20, 10), kLeftText, "WWWWWWWWWWWW\xe9");  // cut, not wrapped
    EXPECT_EQ(columnsWithInk(0, 10), 0);
    EXPECT_EQ(columnsWithInk(20, 60), 0);
    EXPECT_GT(columnsWithInk(10, 20), 5);
    // The rectangle covers rows 2 to 9, so the outermost rows must stay empty over the full width.
    for (int x = 0; x < 60; ++x) {
        EXPECT_EQ(pixelAt(target, x, 0), 0u);
        EXPECT_EQ(pixelAt(target, x, 11), 0u);
    }
    cairo_surface_destroy(target);
}

}  // namespace
