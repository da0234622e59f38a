/*
 * Drives a knob with simulated drags and checks its value, the strip frame drawn, the reports to
 * the listener and what happens to the pointer. Upward movement raises the value; the full range
 * takes 450 pixels plain, 1800 with Shift and 112.5 with Ctrl. A move applies the position of the
 * event before it, so the tests use dragBy, which sends one more event at the end, or repeat the
 * last move themselves. The knob moves the pointer back during long drags, so a test asks
 * pointer() for the place before it sends the next event.
 */
#include "controls/cmouseknob.h"

#include <cmath>
#include <limits>
#include <set>

#include "controls_fixture.h"

namespace {

// The knob's rectangle is 56 by 56 pixels, the size of one of the strip's 198 frames.
class MouseKnobTest : public ControlsFrameTest {
protected:
    void SetUp() override {
        ControlsFrameTest::SetUp();
        strip = makeStrip(56, 56, 198);
        knob = new CMouseKnob(kKnobRect, &listener, 15, strip, CPoint());
        frame->addView(knob);
    }
    void TearDown() override {
        ControlsFrameTest::TearDown();
        strip->forget();
    }
    // Clears the dirty mark that setting the value may leave, so a later one comes from the input
    // under test.
    void startAt(float v) {
        knob->setValue(v);
        knob->setDirty(false);
    }

    static constexpr CRect kKnobRect{20, 80, 76, 136};
    CBitmap* strip = nullptr;
    CMouseKnob* knob = nullptr;
};

TEST_F(MouseKnobTest, ConstructionTakesFramesFromTheRectangleAndTheStrip) {
    EXPECT_EQ(knob->getFrameHeight(), 56);
    // Taken from the strip: 11088 rows in frames of 56 make 198.
    EXPECT_EQ(knob->getFrameCount(), 198);
    EXPECT_EQ(knob->getInsetValue(), 0);
    EXPECT_FALSE(knob->isHidden());
    EXPECT_EQ(knob->getDefaultValue(), 0.5f);
}

// The frame is value × 197 rounded down: 0.5 gives 98.5 and so frame 98, 0.999 gives 196.8 and so
// 196. Only 1.0 reaches the last frame; values outside the range stop at the first or last one,
// and a NaN shows frame 0.
TEST_F(MouseKnobTest, FrameChoiceRoundsDownAndDrawsThatFrame) {
    const struct {
        float value;
        int frame;
    } cases[] = {{0.0f, 0},   {0.5f, 98},  {0.999f, 196},
                 {1.0f, 197}, {-0.1f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0},
                 {1.5f, 197}, {0.0001f, 0}};
    for (const auto& c : cases) {
        knob->setValue(c.value);
        // The offset is in rows of the strip, so frame 98 begins at 98 × 56 = 5488.
        EXPECT_EQ(knob->frameOffset(), c.frame * 56) << c.value;
        if (std::isnan(c.value)) continue;  // the base knob's handle has no point for a NaN
        frame->invalidRect(kKnobRect);
        EXPECT_EQ(pixel(30, 90), stripPixel(c.frame)) << c.value;
        // The last pixel inside the rectangle, so a frame drawn shifted or only in part is
        // noticed.
        EXPECT_EQ(pixel(75, 135), stripPixel(c.frame)) << c.value;
        EXPECT_FALSE(knob->isDirty());
    }
}

TEST_F(MouseKnobTest, EachMoveAppliesThePositionOfTheEventBefore) {
    startAt(0.2f);
    window->mouseDown(40, 100, kLButton);
    EXPECT_EQ(knob->getValue(), 0.2f);
    window->mouseMove(40, 90, kLButton);
    EXPECT_EQ(knob->getValue(), 0.2f);
    // The pointer is now 20 pixels up, but only the 10 of the previous event count: 10 / 450 adds
    // about 0.022.
    window->mouseMove(40, 80, kLButton);
    EXPECT_NEAR(knob->getValue(), 0.2f + 10.0f / 450.0f, 1e-6);
    EXPECT_EQ(knob->getDragRange(), 450.0f);
    window->mouseUp(40, 80, kLButton);
    EXPECT_EQ(editor.begins, std::vector<std::int32_t>{15});
    EXPECT_EQ(editor.ends, std::vector<std::int32_t>{15});
    ASSERT_FALSE(listener.changes.empty());
    EXPECT_EQ(listener.changes.back().second, knob->getValue());
}

TEST_F(MouseKnobTest, ShiftAtThePressTakes1800PixelsForTheRange) {
    startAt(0.2f);
    window->mouseDown(40, 100, kLButton | kShift);
    EXPECT_EQ(knob->getDragRange(), 1800.0f);
    // Negative is upward: 90 / 1800 = 0.05 takes the value from 0.2 to 0.25.
    dragBy(-90, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), 0.25f, 1e-5);
    window->mouseUp(pointer().x, pointer().y, kLButton);
}

TEST_F(MouseKnobTest, ShiftDuringADragChangesTheRateWithoutAJump) {
    startAt(0.2f);
    window->mouseDown(40, 100, kLButton);
    dragBy(-45, kLButton);
    const float plain = 0.2f + 45.0f / 450.0f;
    EXPECT_NEAR(knob->getValue(), plain, 1e-5);

    // Changes the modifier without moving. The knob has to start counting anew from here; the 45
    // pixels already made would shrink to a quarter if they were measured again at the Shift rate.
    window->mouseMove(pointer().x, pointer().y, kLButton | kShift);
    EXPECT_NEAR(knob->getValue(), plain, 1e-5);  // no jump
    dragBy(-40, kLButton | kShift);
    const float fine = plain + 40.0f / 1800.0f;  // four times slower
    EXPECT_NEAR(knob->getValue(), fine, 1e-5);

    window->mouseMove(pointer().x, pointer().y, kLButton);
    EXPECT_NEAR(knob->getValue(), fine, 1e-5);
    dragBy(-40, kLButton);
    EXPECT_NEAR(knob->getValue(), fine + 40.0f / 450.0f, 1e-5);  // four times faster again

    // Ctrl without Shift makes it four times faster than plain.
    window->mouseMove(pointer().x, pointer().y, kLButton | kControl);
    dragBy(-20, kLButton | kControl);
    // 20 pixels with Ctrl add 20 / 112.5, about 0.178, as much as 80 plain pixels.
    EXPECT_NEAR(knob->getValue(), fine + 40.0f / 450.0f + 20.0f / 112.5f, 1e-5);
    window->mouseUp(pointer().x, pointer().y, kLButton);
}

// The rate follows what is held now, never how often it changed; bits that are not Shift,
// Ctrl or a button leave it alone, and nothing non-finite ever reaches the listener.
TEST_F(MouseKnobTest, ModifierChangesNeverCompoundTheRate) {
    const struct {
        const char* name;
        CButtonState press;     // the press's bits
        CButtonState toggled;   // bits switched on and off again 50 times during the drag
        CButtonState dragging;  // the bits of the final 45-pixel drag
        float pixels;           // the rate of that drag
    } cases[] = {
        {"Ctrl taps", kLButton, kControl, kLButton, 450.0f},
        {"Shift taps", kLButton, kShift, kLButton, 450.0f},
        {"right-button taps", kLButton, kRButton, kLButton, 450.0f},
        {"Alt taps", kLButton, kAlt, kLButton, 450.0f},
        {"double-click press", kLButton | kDoubleClick, 0, kLButton, 450.0f},
        {"Ctrl held after taps", kLButton, kShift, kLButton | kControl, 112.5f},
        {"Shift and Ctrl held", kLButton, kControl, kLButton | kShift | kControl, 1800.0f},
    };
    for (const auto& c : cases) {
        startAt(0.2f);
        listener.changes.clear();
        window->mouseDown(40, 100, c.press);
        // Taps at a fixed place must not move the value. A factor of four left over from each tap
        // would have grown to 4 to the power of 50 by the end, which the drag below would reveal.
        // Cases with no toggled bits skip the loop.
        for (int tap = 0; tap < 50 && c.toggled != 0; ++tap) {
            window->mouseMove(40, 100, kLButton | c.toggled);
            window->mouseMove(40, 100, kLButton);
        }
        EXPECT_EQ(knob->getValue(), 0.2f) << c.name;
        // Puts the final modifiers in force at the same place, so the switch itself adds no
        // distance.
        window->mouseMove(40, 100, c.dragging);
        dragBy(-45, c.dragging);
        // The fastest case adds 45 / 112.5 = 0.4 and ends at 0.6, so clamping at 1 cannot hide a
        // wrong rate. With Shift and Ctrl together, Shift decides: 45 / 1800 adds 0.025.
        EXPECT_NEAR(knob->getValue(), 0.2f + 45.0f / c.pixels, 1e-5) << c.name;
        EXPECT_EQ(knob->getDragRange(), c.pixels) << c.name;
        window->mouseUp(pointer().x, pointer().y, kLButton);
        for (const auto& change : listener.changes) EXPECT_TRUE(std::isfinite(change.second)) << c.name;
    }
}

// A sum that starts from a NaN or an infinity never becomes finite again, so the press takes the
// default 0.5 as its start and 45 pixels up give 0.6.
TEST_F(MouseKnobTest, ADragFromANonFiniteValueStartsAtTheDefault) {
    for (float start : {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY}) {
        startAt(start);
        listener.changes.clear();
        window->mouseDown(40, 100, kLButton);
        dragBy(-45, kLButton);
        EXPECT_NEAR(knob->getValue(), 0.5f + 45.0f / 450.0f, 1e-5) << start;
        window->mouseUp(pointer().x, pointer().y, kLButton);
        ASSERT_FALSE(listener.changes.empty()) << start;
        for (const auto& change : listener.changes) EXPECT_TRUE(std::isfinite(change.second)) << start;
    }
}

TEST_F(MouseKnobTest, ThePointerIsHiddenAndMovedBackEvery40Pixels) {
    startAt(0.5f);
    window->mouseDown(40, 100, kLButton);
    EXPECT_TRUE(window->isPointerHidden());
    const CPoint pressOnScreen(kScreenOrigin.x + 40, kScreenOrigin.y + 100);

    window->mouseMove(40, 145, kLButton);  // 45 pixels down in one event
    ASSERT_EQ(window->getPointerWarps().size(), 1u);
    EXPECT_EQ(window->getPointerWarps()[0], pressOnScreen);
    // The 40 pixels taken back are kept as an offset, which later moves add to the pointer's
    // distance from the press.
    EXPECT_EQ(knob->getWarpOffset(), 40);
    EXPECT_EQ(pointer(), CPoint(40, 100));
    window->idle();  // the move the warp causes, at the press position
    EXPECT_EQ(window->getPointerWarps().size(), 1u);

    // From here the drag counts on as if the pointer had moved 40 pixels.
    window->mouseMove(40, 110, kLButton);
    // The same move again: the first one only records the position, this one applies it. 10 pixels
    // plus the offset of 40 make 50 downward.
    window->mouseMove(40, 110, kLButton);
    EXPECT_NEAR(knob->getValue(), 0.5f - 50.0f / 450.0f, 1e-5);

    // Emptied so that the one entry expected next is the release's, which puts the pointer back at
    // the press and shows it again.
    window->clearPointerWarps();
    window->mouseUp(40, 110, kLButton);
    ASSERT_EQ(window->getPointerWarps().size(), 1u);
    EXPECT_EQ(window->getPointerWarps()[0], pressOnScreen);
    EXPECT_FALSE(window->isPointerHidden());
}

// The value is worked out from the start value and the whole distance, and only the result is
// clamped. Pixels beyond an end therefore have to be taken back before the value moves again.
TEST_F(MouseKnobTest, TheValueIsClampedAndTheStartValueIsNot) {
    startAt(0.9f);
    window->mouseDown(40, 100, kLButton);
    dragBy(-90, kLButton);  // 45 pixels would have reached the top
    EXPECT_EQ(knob->getValue(), 1.0f);
    // 60 of the 90 pixels remain: 0.9 + 60 / 450 = 1.033 is still clamped to 1. The next 30 leave
    // 30, which gives 0.967.
    dragBy(30, kLButton);
    EXPECT_EQ(knob->getValue(), 1.0f);  // still 15 pixels beyond the end
    dragBy(30, kLButton);
    EXPECT_NEAR(knob->getValue(), 0.9f + 30.0f / 450.0f, 1e-5);
    dragBy(500, kLButton);
    EXPECT_EQ(knob->getValue(), 0.0f);
    window->mouseUp(pointer().x, pointer().y, kLButton);
}

TEST_F(MouseKnobTest, CtrlClickResetsToTheDefaultWithoutADrag) {
    // Differs from the initial default of 0.5, so the test shows that the one set here is used.
    knob->setDefaultValue(1.0f);
    startAt(0.3f);
    window->mouseDown(40, 100, kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 1.0f);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0].second, 1.0f);
    EXPECT_FALSE(window->isPointerHidden());
    // The reset began no drag, so these moves must change nothing even though the button is down.
    window->mouseMove(40, 60, kLButton | kControl);
    window->mouseMove(40, 50, kLButton | kControl);
    window->mouseUp(40, 50, kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 1.0f);
    EXPECT_EQ(listener.changes.size(), 1u);
    EXPECT_TRUE(window->getPointerWarps().empty());
    // Compares the two counts only: whatever number of begins a click sends, each needs its end.
    EXPECT_EQ(editor.begins.size(), editor.ends.size());

    // Already at the default: nothing moved, nothing reported.
    window->mouseDown(40, 100, kLButton | kControl);
    window->mouseUp(40, 100, kLButton | kControl);
    EXPECT_EQ(listener.changes.size(), 1u);

    // With Shift as well the press starts a fine drag instead.
    startAt(0.3f);
    window->mouseDown(40, 100, kLButton | kControl | kShift);
    EXPECT_EQ(knob->getValue(), 0.3f);
    EXPECT_TRUE(window->isPointerHidden());
    EXPECT_EQ(knob->getDragRange(), 1800.0f);
    dragBy(-36, kLButton | kControl | kShift);
    // 36 / 1800 = 0.02, so Shift sets the rate here although Ctrl is held too.
    EXPECT_NEAR(knob->getValue(), 0.3f + 36.0f / 1800.0f, 1e-5);
    window->mouseUp(pointer().x, pointer().y, kLButton);
}

TEST_F(MouseKnobTest, OnlyChangesThatMoveTheHandleArePaintedAndReported) {
    startAt(0.5f);
    frame->invalidRect(kKnobRect);
    // A step of 0.001 is about a sixth of one handle position and leaves the handle on its pixel;
    // 0.02 is more than three positions.
    knob->setValue(0.501f);
    EXPECT_FALSE(knob->isDirty());
    knob->setValue(0.52f);
    EXPECT_TRUE(knob->isDirty());
    knob->setDirty(true);
    knob->setValue(0.5f);
    // Back at the value last painted, yet a mark set by hand must not be withdrawn by setValue.
    EXPECT_TRUE(knob->isDirty());  // explicitly marked

    // A full plain drag: one report per pixel step of the handle, each at a new handle point.
    startAt(0.0f);
    frame->invalidRect(kKnobRect);
    listener.changes.clear();
    window->mouseDown(40, 100, kLButton);
    // Single-pixel steps, so that as few handle points as possible are jumped over. 460 pixels are
    // 10 more than the range needs, which makes sure the end is reached.
    dragBy(-460, kLButton, 1);
    window->mouseUp(pointer().x, pointer().y, kLButton);
    EXPECT_EQ(knob->getValue(), 1.0f);
    std::set<std::pair<int, int>> points;
    // A second knob of the same geometry turns reported values into handle points without touching
    // the one under test.
    CMouseKnob probe(kKnobRect, nullptr, 0, strip, CPoint());
    probe.setValue(0.0f);
    // Begins with the point for 0, so a first report that had not moved the handle would fail too.
    CPoint last = probe.valueToPoint();
    for (const auto& change : listener.changes) {
        probe.setValue(change.second);
        const CPoint p = probe.valueToPoint();
        EXPECT_NE(p, last) << change.second;
        last = p;
        points.insert({p.x, p.y});
    }
    // Equal counts mean that no point was reported twice, as must be so in a drag that goes one
    // way.
    EXPECT_EQ(points.size(), listener.changes.size());
    // The handle takes 168 positions over the range; whole-pixel steps skip a few where
    // it moves twice within one pixel.
    EXPECT_GT(listener.changes.size(), 140u);
    EXPECT_LE(listener.changes.size(), 168u);
    // The last report is the value whose handle point is that of the end.
    probe.setValue(1.0f);
    // The drag must not end on a value short of the top that the listener would then keep.
    EXPECT_EQ(last, probe.valueToPoint());
}

TEST_F(MouseKnobTest, AHiddenKnobDrawsNothingAndKeepsItsValue) {
    const std::uint32_t beneath = pixel(30, 90);
    knob->setValue(0.5f);
    knob->setHidden(true);
    frame->invalidRect(kKnobRect);
    EXPECT_EQ(pixel(30, 90), beneath);
    // Drawing while hidden paints nothing but still has to clear the mark, or the knob would stay
    // due for a repaint.
    EXPECT_FALSE(knob->isDirty());
    EXPECT_EQ(knob->getValue(), 0.5f);

    knob->setHidden(false);
    // Marked by hand so that the idle pass paints the knob; the value kept while hidden brings
    // back frame 98.
    knob->setDirty(true);
    frame->doIdleStuff();
    EXPECT_EQ(pixel(30, 90), stripPixel(98));
}

TEST_F(MouseKnobTest, TypeAndCopy) {
    EXPECT_TRUE(knob->isTypeOf("CMouseKnob"));
    EXPECT_TRUE(knob->isTypeOf("CKnob"));
    EXPECT_TRUE(knob->isTypeOf("CControl"));
    EXPECT_TRUE(knob->isTypeOf("CView"));
    EXPECT_FALSE(knob->isTypeOf("CMovieBitmap"));
    // Both settings differ from those of a new knob, so a copy that merely constructs a fresh one
    // would fail.
    knob->setValue(0.7f);
    knob->setHidden(true);
    CView* copy = knob->newCopy();
    auto* copied = dynamic_cast<CMouseKnob*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getValue(), 0.7f);
    EXPECT_TRUE(copied->isHidden());
    EXPECT_EQ(copied->getFrameCount(), 198);
    EXPECT_EQ(copied->getTag(), 15);
    // The copy uses the same strip object and not a duplicate of the image.
    EXPECT_EQ(copied->getBackground(), strip);
    copy->forget();
}

}  // namespace
