// A view that reaches past the frame's edge (the editor's help-closing click catcher
// does) is clean once its visible part is drawn; it must not be repainted at every
// idle step.
#include "kit_fixture.h"

TEST_F(HeadlessFrameTest, AViewReachingPastTheEdgeIsCleanOnceItsVisiblePartIsDrawn) {
    auto* wide = new ProbeView(CRect(10, 0, 120, 95), "wide");  // frame is 100 × 80
    auto* small = new ProbeView(CRect(30, 30, 40, 40), "small");
    frame->addView(wide);
    frame->addView(small);
    frame->setDirty(true);
    window->flush();
    EXPECT_FALSE(wide->isDirty());

    // A small view beneath it moves: only that area is repainted, and then nothing.
    wide->setDirty(false);
    small->setDirty(true);
    frame->invalidateDirtyViews();
    EXPECT_EQ(window->getPendingArea(), CRect(30, 30, 40, 40));
    EXPECT_FALSE(wide->isDirty());
    window->flush();
    const int draws = wide->draws;
    frame->doIdleStuff();
    frame->doIdleStuff();
    EXPECT_EQ(wide->draws, draws);
    EXPECT_EQ(window->getLastFlushedArea(), CRect(30, 30, 40, 40));  // nothing copied since
}
