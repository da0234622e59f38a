// The opened editor compared with pictures made by quorvane-snapshot, as picture_compare.h
// says. When the artwork changes, regenerate the pictures on purpose:
//   quorvane-snapshot --program N tests/editor/golden/program-N.png
//   quorvane-snapshot --help-panel tests/editor/golden/help-panel.png
//   quorvane-snapshot --stereo [--set Monomode=Right] tests/editor/golden/stereo-....png
// and look at them before committing.
#include <cairo.h>

#include <cstdlib>

#include "editor/bitmap_manager.h"
#include "editor_fixture.h"
#include "gui/cbitmap.h"
#include "picture_compare.h"

namespace {

struct GoldenCase {
    const char* file;
    int program;
    bool helpPanel;
    bool stereo = false;
    float monomode = 0.0f;
};

TEST_F(EditorTest, OpenedEditorMatchesTheGoldenPictures) {
    const GoldenCase cases[] = {
        {"program-0.png", 0, false},
        {"program-1.png", 1, false},
        {"program-3.png", 3, false},
        {"program-7.png", 7, false},
        {"help-panel.png", 0, true},
        // The stereo plug-in's face: its Input strip and its mark.
        {"stereo-program-0.png", 0, false, true},
        {"stereo-program-1-right.png", 1, false, true, 1.0f},
    };
    for (const GoldenCase& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.stereo && !stereo) useStereoPlugin();
        effect->setProgram(c.program);
        if (c.stereo) effect->setParameter(kMonomode, c.monomode);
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
