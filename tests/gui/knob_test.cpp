/*
 * Checks the knob's geometry and the ways a user moves it: wheel, arrow keys and Ctrl-click. Input
 * goes in through the headless window, except for the geometry, which is asked of a knob without a
 * frame. The results are read from the knob's value and from the recording listener and editor,
 * which must agree on what was an edit.
 */
#include "gui/cknob.h"

#include <cmath>

#include "kit_fixture.h"

namespace {

using KnobTest = HeadlessFrameTest;

TEST(Knob, HandlePositionFollowsTheArc) {
    CKnob knob(CRect(0, 0, 56, 56), nullptr, 0, nullptr, nullptr);
    knob.setInsetValue(0);
    const double pi = std::acos(-1.0);
    for (float v : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f}) {
        knob.setValue(v);
        // The arc spans 270 degrees clockwise: 0 lies at 225 degrees (lower left), 0.5 at 90 (top)
        // and 1 at -45 (lower right).
        const double alpha = (225.0 - 270.0 * v) * pi / 180.0;
        const CPoint p = knob.valueToPoint();
        // Centre and radius are both 28 with no inset. The added 0.5 makes the cast round to the
        // nearest pixel, and the sine is subtracted because y grows downwards. At 0.5 this gives x
        // = 28.5, cut to 28, and y = 0.5, cut to 0.
        EXPECT_EQ(p.x, static_cast<CCoord>(28.0 + 0.5 + 28.0 * std::cos(alpha))) << v;
        EXPECT_EQ(p.y, static_cast<CCoord>(28.0 + 0.5 - 28.0 * std::sin(alpha))) << v;
    }
    knob.setValue(0.5f);
    EXPECT_EQ(knob.valueToPoint(), CPoint(28, 0));  // straight up at the middle
    knob.setInsetValue(3);
    EXPECT_EQ(knob.valueToPoint(), CPoint(28, 3));
}

TEST_F(KnobTest, WheelMovesByATenthOrAHundredthWithShiftClampedAndNotified) {
    auto* knob = new CKnob(CRect(0, 0, 56, 56), &listener, 5, nullptr, nullptr);
    frame->addView(knob);
    knob->setValue(0.5f);
    knob->setDirty(false);
    EXPECT_TRUE(window->wheel(10, 10, 1.0f));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
    // Two notches down with Shift are 2 × 0.01, so 0.6 becomes 0.58.
    EXPECT_TRUE(window->wheel(10, 10, -2.0f, kShift));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.58f);
    // Ten notches would reach 1.58; the value stops at 1, which is why this can be compared
    // exactly.
    EXPECT_TRUE(window->wheel(10, 10, 10.0f));
    EXPECT_EQ(knob->getValue(), 1.0f);
    EXPECT_EQ(listener.changes.size(), 3u);
    EXPECT_FALSE(knob->isDirty());             // repainted at once
    EXPECT_TRUE(window->wheel(10, 10, 1.0f));  // at the end: no change, no notification
    EXPECT_EQ(listener.changes.size(), 3u);
    EXPECT_FALSE(window->wheel(90, 70, 1.0f));  // nothing there
    // The turn that changed nothing still opened an edit, while the one over empty space did not:
    // four begins for three changes.
    EXPECT_EQ(editor.begins.size(), 4u);

    // From a NaN a host set, the wheel counts from the default rather than staying NaN.
    knob->setValue(std::nanf(""));
    EXPECT_TRUE(window->wheel(10, 10, 1.0f));
    EXPECT_FLOAT_EQ(knob->getValue(), 0.6f);
    EXPECT_FLOAT_EQ(listener.changes.back().second, 0.6f);
}

TEST_F(KnobTest, ArrowKeysWithFocus) {
    auto* knob = new CKnob(CRect(0, 0, 20, 20), &listener, 1, nullptr, nullptr);
    frame->addView(knob);
    frame->setFocusView(knob);
    knob->setValue(0.5f);
    struct Case {
        std::int32_t key;
        std::int32_t modifier;
        float expected;
    };
    // The cases build on each other: each starts from the value the one before it left, so their
    // order matters.
    const Case cases[] = {
        {kVKeyUp, 0, 0.6f},   {kVKeyRight, 0, 0.7f},          {kVKeyDown, 0, 0.6f},
        {kVKeyLeft, 0, 0.5f}, {kVKeyUp, kKeyModShift, 0.51f}, {kVKeyLeft, kKeyModShift, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(window->keyDown(CKeyCode{0, c.key, c.modifier}));
        // Repeated steps of 0.1 and 0.01 gather rounding errors, hence a tolerance.
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-6) << c.key;
    }
    // A full step down would give -0.05, so the result must be clamped to exactly 0.
    knob->setValue(0.05f);
    window->keyDown(CKeyCode{0, kVKeyDown, 0});
    EXPECT_EQ(knob->getValue(), 0.0f);
    EXPECT_FALSE(window->keyDown(CKeyCode{0, kVKeyReturn, 0}));
}

TEST_F(KnobTest, CtrlClickSetsTheDefaultValueWithoutADrag) {
    auto* knob = new CKnob(CRect(0, 0, 56, 56), &listener, 2, nullptr, nullptr);
    knob->setDefaultValue(1.0f);
    frame->addView(knob);
    knob->setValue(0.2f);
    knob->setDirty(false);
    window->mouseDown(28, 28, kLButton | kControl);
    // (28, 0) is the handle's place at 0.5. If the press had started a drag, this move could pull
    // the value away from the default 1.0.
    window->mouseMove(28, 0, kLButton | kControl);
    window->mouseUp(28, 0, kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 1.0f);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0], std::make_pair(2, 1.0f));
    // Every begin has its end.
    EXPECT_EQ(editor.begins.size(), editor.ends.size());
}

// The mode belongs to no single knob, so it carries over into later tests of the same process. The
// last call leaves circular mode set.
TEST(KnobMode, IsProcessWide) {
    setKnobMode(kLinearMode);
    EXPECT_EQ(getKnobMode(), kLinearMode);
    setKnobMode(kCircularMode);
    EXPECT_EQ(getKnobMode(), kCircularMode);
}

}  // namespace
