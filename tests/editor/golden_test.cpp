// The opened editor compared with pictures made by quorvane-snapshot. A pixel counts as
// the same when no channel differs by more than kChannelTolerance; a few such pixels may
// differ (glyph edges). When the artwork changes, regenerate the pictures on purpose:
//   quorvane-snapshot --program N tests/editor/golden/program-N.png
//   quorvane-snapshot --help-panel tests/editor/golden/help-panel.png
// and look at them before committing.
#include <cairo.h>

#include <cstdlib>

#include "editor/bitmap_manager.h"
#include "editor_fixture.h"
#include "gui/cbitmap.h"

namespace {

constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.003;  // of all pixels

struct GoldenCase {
    const char* file;
    int program;
    bool helpPanel;
};

// Number of pixels that differ beyond the tolerance, or -1 when the sizes differ.
long differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a);
    const int h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return -1;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    long count = 0;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < w; ++x) {
            for (int shift = 0; shift < 32; shift += 8) {
                const int ca = static_cast<int>((ra[x] >> shift) & 0xFF);
                const int cb = static_cast<int>((rb[x] >> shift) & 0xFF);
                if (std::abs(ca - cb) > kChannelTolerance) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

TEST_F(EditorTest, OpenedEditorMatchesTheGoldenPictures) {
    const GoldenCase cases[] = {
        {"program-0.png", 0, false},
        {"program-1.png", 1, false},
        {"program-3.png", 3, false},
        {"program-7.png", 7, false},
        {"help-panel.png", 0, true},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        effect->setProgram(c.program);
        open();
        if (c.helpPanel) window->click(centre(rowButtonHelp).x, centre(rowButtonHelp).y);
        editor->idle();

        const std::string goldenPath = std::string(QUORVANE_GOLDEN_DIR) + "/" + c.file;
        cairo_surface_t* golden = cairo_image_surface_create_from_png(goldenPath.c_str());
        ASSERT_EQ(cairo_surface_status(golden), CAIRO_STATUS_SUCCESS) << goldenPath;
        const long differing = differingPixels(frame->getImage(), golden);
        const long allowed = static_cast<long>(409 * 273 * kDifferingShare);
        if (differing < 0 || differing > allowed) {
            const std::string actual = std::string("actual-") + c.file;
            writeFramePng(frame, actual.c_str());
            ADD_FAILURE() << differing << " pixels differ (allowed " << allowed << "); this build's picture is "
                          << actual << " in the test's working folder";
        }
        cairo_surface_destroy(golden);
        editor->close();
    }
}

// Left and right of the views lie strips that only the frame's background covers.
TEST_F(EditorTest, TheEdgeStripsShowTheBackgroundFromTheFirstPaint) {
    open();
    CBitmapManager* bitmaps = acquireBitmapManager();
    cairo_surface_t* background = bitmaps->getBitmap(bmpBackground)->getSurface();
    cairo_surface_t* image = frame->getImage();
    cairo_surface_flush(background);
    cairo_surface_flush(image);
    long differing = 0;
    for (int y = 0; y < 273; ++y) {
        const auto* shown = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image) +
                                                                     y * cairo_image_surface_get_stride(image));
        const auto* wanted = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(background) +
                                                                      y * cairo_image_surface_get_stride(background));
        for (int x = 0; x < 409; ++x)
            if ((x < 12 || x >= 397) && shown[x] != wanted[x]) ++differing;
    }
    EXPECT_EQ(differing, 0);
    releaseBitmapManager();
}

}  // namespace
