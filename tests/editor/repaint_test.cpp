// What the host's open and idle calls cost the editor: open shows the whole first
// picture itself, an idle with nothing changed copies nothing, and an automated change
// copies only the areas of the views it changed.
#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "editor_fixture.h"

namespace {

std::vector<unsigned char> pixels(cairo_surface_t* image) {
    cairo_surface_flush(image);
    const auto* data = cairo_image_surface_get_data(image);
    return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(image)) *
                             cairo_image_surface_get_height(image)};
}

std::vector<CRect> sorted(const DirtyRegion& region) {
    std::vector<CRect> areas(region.begin(), region.end());
    std::sort(areas.begin(), areas.end(),
              [](const CRect& a, const CRect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    return areas;
}

TEST_F(EditorTest, OpenShowsTheWholeFirstPictureWithoutAnIdle) {
    open();
    EXPECT_EQ(window->getFlushCount(), 1);
    EXPECT_EQ(window->getLastFlushedArea(), CRect(0, 0, 409, 273));
    EXPECT_TRUE(window->getPendingArea().isEmpty());
    // Nothing is left for an idle to draw: a full repaint gives the same picture.
    const std::vector<unsigned char> shown = pixels(frame->getImage());
    frame->invalidRect(CRect(0, 0, 409, 273));
    EXPECT_TRUE(pixels(frame->getImage()) == shown);
}

TEST_F(EditorTest, IdleWithNothingChangedCopiesNothingAndAChangeCopiesOnlyItsViews) {
    effect->setParameter(kGain1, 0.4f);
    open();
    const int flushes = window->getFlushCount();
    for (int n = 0; n < 10; ++n) editor->idle();
    EXPECT_EQ(window->getFlushCount(), flushes);

    // Automation below the tint threshold: the knob (with its pointer overlay inside it)
    // and the value display change, nothing else.
    effect->setParameter(kGain1, 0.3f);
    editor->idle();
    EXPECT_EQ(window->getFlushCount(), flushes + 1);
    const std::vector<CRect> expected{view(rowKnobGain1)->getAbsoluteRect(), view(rowDisplayGain1)->getAbsoluteRect()};
    EXPECT_EQ(sorted(window->getLastFlushedAreas()), expected);
    for (int n = 0; n < 10; ++n) editor->idle();
    EXPECT_EQ(window->getFlushCount(), flushes + 1);
}

}  // namespace
