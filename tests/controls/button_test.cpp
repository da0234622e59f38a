/*
 * Drives the two button controls in a headless frame and checks the picture, the value, the
 * listener's changes and the editor's begin and end calls. Each fixture builds a strip of coloured
 * frames and adds one control to the frame; a pixel compared with stripPixel(k) then tells which
 * strip frame was drawn. Mouse input mostly goes through the window, as in real use, and reaches
 * the control by way of the frame. A value change shows on screen only after a repaint, which the
 * tests cause with invalidRect or doIdleStuff where they need it.
 */
#include <cmath>
#include <limits>

#include "controls/cselectbutton.h"
#include "controls/csimplebutton.h"
#include "controls_fixture.h"

namespace {

// The rectangle spans 43 - 10 = 33 by 25 - 10 = 15 pixels, exactly one frame of the strip.
class SimpleButtonTest : public ControlsFrameTest {
protected:
    void SetUp() override {
        ControlsFrameTest::SetUp();
        strip = makeStrip(33, 15, 2);
        button = new CSimpleButton(kRect, &listener, 26, strip);
        frame->addView(button);
        frame->invalidRect(kRect);
    }
    // The frame is deleted before the test gives up its own reference to the strip, so the strip
    // is there for as long as the frame is.
    void TearDown() override {
        ControlsFrameTest::TearDown();
        strip->forget();
    }
    static constexpr CRect kRect{10, 10, 43, 25};
    CBitmap* strip = nullptr;
    CSimpleButton* button = nullptr;
};

TEST_F(SimpleButtonTest, PressReportsOneSlidingOffAndBackReportsEachCrossingReleaseIsSilent) {
    EXPECT_EQ(pixel(20, 15), stripPixel(0));
    window->mouseDown(20, 15, kLButton);
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.changes[0], std::make_pair(26, 1.0f));
    EXPECT_EQ(pixel(20, 15), stripPixel(1));  // repainted at once
    window->mouseMove(25, 16, kLButton);      // stays inside
    EXPECT_EQ(listener.changes.size(), 1u);
    // Leaving reports 0 once; the next move is outside too and adds nothing. Coming back reports
    // 1, which makes three reports with the press.
    window->mouseMove(60, 16, kLButton);
    window->mouseMove(70, 16, kLButton);
    window->mouseMove(20, 16, kLButton);
    ASSERT_EQ(listener.changes.size(), 3u);
    EXPECT_EQ(listener.changes[1].second, 0.0f);
    EXPECT_EQ(listener.changes[2].second, 1.0f);
    window->mouseUp(20, 16, kLButton);
    EXPECT_EQ(listener.changes.size(), 3u);
    // The release sets the value back to 0 without a report, so the last value the listener heard
    // is still 1.
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_EQ(pixel(20, 15), stripPixel(1));  // until the next repaint
    frame->doIdleStuff();
    EXPECT_EQ(pixel(20, 15), stripPixel(0));
    // One begin and one end enclose the whole press, however often the pointer crosses the edge.
    EXPECT_EQ(editor.begins, std::vector<std::int32_t>{26});
    EXPECT_EQ(editor.ends, std::vector<std::int32_t>{26});
}

// Each release puts the value back to 0, so the second press is a change from 0 to 1 again even
// though nothing was painted in between.
TEST_F(SimpleButtonTest, ASecondPressBeforeTheNextRepaintIsReportedToo) {
    window->mouseDown(20, 15, kLButton);
    window->mouseUp(20, 15, kLButton);
    window->mouseDown(20, 15, kLButton);
    window->mouseUp(20, 15, kLButton);
    const std::vector<std::pair<int, float>> expected = {{26, 1.0f}, {26, 1.0f}};
    EXPECT_EQ(listener.changes, expected);
}

TEST_F(SimpleButtonTest, TheRightButtonIsNotHandled) {
    CPoint at(20, 15);
    // Asked directly for its answer first, then through the window, where a press that is not
    // handled must leave no trace at all.
    EXPECT_EQ(button->onMouseDown(at, kRButton), kMouseEventNotHandled);
    window->mouseDown(20, 15, kRButton);
    window->mouseUp(20, 15, kRButton);
    EXPECT_TRUE(listener.changes.empty());
    EXPECT_TRUE(editor.begins.empty());
    EXPECT_EQ(listener.begins, 0);
    EXPECT_EQ(button->getValue(), 0.0f);
}

// The right and bottom edges belong to the button: x = 43 and y = 25 are inside, 44 and 26 are
// outside.
TEST_F(SimpleButtonTest, AllFourEdgesCountAsInside) {
    window->mouseDown(10, 10, kLButton);
    const CPoint inside[] = {{43, 15}, {20, 25}, {43, 25}, {10, 10}};
    for (const CPoint& p : inside) {
        window->mouseMove(p.x, p.y, kLButton);
        EXPECT_EQ(button->getValue(), 1.0f) << p.x << "," << p.y;
    }
    const CPoint outside[] = {{44, 15}, {20, 26}, {9, 15}, {20, 9}};
    for (const CPoint& p : outside) {
        window->mouseMove(p.x, p.y, kLButton);
        EXPECT_EQ(button->getValue(), 0.0f) << p.x << "," << p.y;
        // Goes back inside, so that the next point is again a crossing from 1 to 0.
        window->mouseMove(20, 15, kLButton);
    }
    window->mouseUp(20, 15, kLButton);
}

// The frame depends on the value being unequal to zero, not on a threshold. A NaN is unequal to
// everything and so shows frame 1 too.
TEST_F(SimpleButtonTest, DrawingShowsFrameOneForAnyValueButZero) {
    for (float v : {0.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        button->setValue(v);
        frame->invalidRect(kRect);
        EXPECT_EQ(pixel(20, 15), stripPixel(1)) << v;
    }
}

TEST(SimpleButton, TypeAndCopy) {
    CSimpleButton button(CRect(0, 0, 18, 18), nullptr, 28, nullptr);
    EXPECT_TRUE(button.isTypeOf("CSimpleButton"));
    EXPECT_TRUE(button.isTypeOf("CControl"));
    EXPECT_TRUE(button.isTypeOf("CView"));
    EXPECT_FALSE(button.isTypeOf("CKnob"));
    EXPECT_FALSE(button.isTypeOf("CSelectButton"));
    // Without a strip the height of one image is that of the rectangle.
    EXPECT_EQ(button.getHeightOfOneImage(), 18);
    button.setValue(1.0f);
    CView* copy = button.newCopy();
    auto* copied = dynamic_cast<CSimpleButton*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getValue(), 1.0f);
    EXPECT_EQ(copied->getTag(), 28);
    // The copy was created on the heap and belongs to the test; the original lives on the stack
    // and needs no forget.
    copy->forget();
}

class SelectButtonTest : public ControlsFrameTest {
protected:
    void SetUp() override {
        ControlsFrameTest::SetUp();
        strip = makeStrip(32, 13, 3);
        select = new CSelectButton(kRect, &listener, 4, strip);
        frame->addView(select);
        // Three states, one for each frame of the strip.
        select->setStateCount(3);
    }
    void TearDown() override {
        ControlsFrameTest::TearDown();
        strip->forget();
    }
    static constexpr CRect kRect{100, 50, 132, 63};
    CBitmap* strip = nullptr;
    CSelectButton* select = nullptr;
};

TEST_F(SelectButtonTest, FrameFollowsTheValueClampedOnDraw) {
    const struct {
        float value;
        int frame;
        float afterDraw;
    } cases[] = {// the thresholds are compared in double: 0.333f lies just above 0.333
                 {0.0f, 0, 0.0f},       {0.334f, 1, 0.334f},
                 {0.668f, 2, 0.668f},   {0.5f, 1, 0.5f},
                 {1.2f, 2, 1.0f},       {-0.3f, 0, 0.0f},
                 {0.333f, 1, 0.333f},   {0.665f, 2, 0.665f},
                 {0.6649f, 1, 0.6649f}, {std::nextafter(0.333f, 0.0f), 0, std::nextafter(0.333f, 0.0f)}};
    for (const auto& c : cases) {
        select->setValue(c.value);
        frame->invalidRect(kRect);
        EXPECT_EQ(pixel(110, 55), stripPixel(c.frame)) << c.value;
        EXPECT_EQ(select->getValue(), c.afterDraw) << c.value;
        EXPECT_FALSE(select->isDirty());
    }
    // Kept out of the table because a NaN is unequal to itself, so the comparison with afterDraw
    // would fail.
    select->setValue(std::numeric_limits<float>::quiet_NaN());
    frame->invalidRect(kRect);
    EXPECT_EQ(pixel(110, 55), stripPixel(0));
    EXPECT_EQ(select->getHeightOfOneImage(), 13);
}

// A press adds 0.334, and a sum beyond 1 becomes 0: 0.668 + 0.334 = 1.002 wraps, and the press
// after it gives 0.334 again.
TEST_F(SelectButtonTest, PressesStepBy0334AndWrapAfterTheThirdState) {
    const float steps[] = {0.334f, 0.668f, 0.0f, 0.334f};
    for (float expected : steps) {
        window->mouseDown(110, 55, kLButton);
        window->mouseMove(200, 200, kLButton);  // the pointer's place does not matter
        window->mouseUp(200, 200, kLButton);
        EXPECT_EQ(select->getValue(), expected);
    }
    ASSERT_EQ(listener.changes.size(), 4u);  // one report per press, none for the moves
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(listener.changes[i].second, steps[i]);
    EXPECT_EQ(editor.begins.size(), 4u);
    EXPECT_EQ(editor.ends.size(), 4u);
    // The effect reads trunc(3 × value): modes 1, 2, 0.
    EXPECT_EQ(static_cast<int>(3.0f * 0.334f), 1);
    // The step is a little over a third so that truncation reaches the state: 3 × 0.668 = 2.004
    // gives 2, whereas 3 × 0.666 = 1.998 would give 1.
    EXPECT_EQ(static_cast<int>(3.0f * 0.668f), 2);

    // A value set from outside steps the same way.
    listener.changes.clear();
    select->setValue(0.5f);
    // Cleared so that the repaint checked below is owed to the click.
    select->setDirty(false);
    window->click(110, 55);
    EXPECT_EQ(select->getValue(), 0.834f);
    frame->doIdleStuff();
    EXPECT_EQ(pixel(110, 55), stripPixel(2));
    // 0.834 + 0.334 = 1.168 lies beyond 1, so this press wraps to 0.
    window->click(110, 55);
    EXPECT_EQ(select->getValue(), 0.0f);
    select->setValue(1.0f);
    select->setDirty(false);
    window->click(110, 55);
    EXPECT_EQ(select->getValue(), 0.0f);
    EXPECT_EQ(listener.changes.size(), 3u);
}

// Adding to a NaN would give a NaN for good; the step counts from 0 instead, the state a NaN is
// drawn as.
TEST_F(SelectButtonTest, ANaNStepsLikeTheFirstStateItShows) {
    select->setValue(std::numeric_limits<float>::quiet_NaN());
    select->setDirty(false);
    window->click(110, 55);
    EXPECT_EQ(select->getValue(), 0.334f);
    ASSERT_EQ(listener.changes.size(), 1u);
}

TEST_F(SelectButtonTest, TheRightButtonIsNotHandled) {
    CPoint at(110, 55);
    EXPECT_EQ(select->onMouseDown(at, kRButton), kMouseEventNotHandled);
    EXPECT_EQ(select->getValue(), 0.0f);
    EXPECT_TRUE(editor.begins.empty());
}

TEST(SelectButton, TypeAndCopy) {
    CSelectButton select(CRect(0, 0, 38, 13), nullptr, 1, nullptr);
    select.setStateCount(3);
    EXPECT_TRUE(select.isTypeOf("CSelectButton"));
    EXPECT_TRUE(select.isTypeOf("CControl"));
    EXPECT_TRUE(select.isTypeOf("CView"));
    EXPECT_FALSE(select.isTypeOf("CKnob"));
    select.setValue(0.668f);
    CView* copy = select.newCopy();
    auto* copied = dynamic_cast<CSelectButton*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getValue(), 0.668f);
    // The state count must be copied along with the value, as it is set after construction.
    EXPECT_EQ(copied->getStateCount(), 3);
    copy->forget();
}

}  // namespace
