/*
 * Checks how the kit's controls turn a value into a picture, a text or a notification. The frame
 * tests add a control to the headless frame, change its value or click it, repaint, and read
 * pixels back from the frame's image. The plain tests use a control without a frame and ask it
 * directly for its frame number, text or value. Bitmaps are reference counted, so a test drops its
 * own reference with forget() once a control has taken one.
 */
#include <cmath>
#include <cstdio>
#include <limits>

#include "kit_fixture.h"
#include "png_fixture.h"

namespace {

using ControlsTest = HeadlessFrameTest;

// The expected frames follow value × (frames - 1) rounded to the nearest whole number, halves
// upwards. With 199 frames, 0.0025 gives 0.495 and so frame 0, while 0.0026 gives 0.5148 and so
// frame 1. Values outside 0 to 1 land on the first or last frame, and a NaN on frame 0.
TEST(MovieBitmap, FrameRule) {
    struct Case {
        int frames;
        float value;
        int frame;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {2, 0.0f, 0},
        {2, 0.49999997f, 0},
        {2, 0.5f, 1},
        {2, 1.0f, 1},
        {2, -1.0f, 0},
        {2, nan, 0},
        {2, 7.0f, 1},
        {199, 0.5f, 99},
        {199, 1.0f, 198},
        {199, 0.0025f, 0},
        {199, 0.0026f, 1},
        {3, 0.25f, 1},
        {3, 0.24f, 0},
        {1, 0.9f, 0},
        // p + 0.49999991 as a float: below 0.5 only for p below about 7.45e-8.
        {2, 0.0f + 0.49999991f, 0},
        {2, 0.01f + 0.49999991f, 1},
    };
    for (const Case& c : cases) {
        const CCoord h = 4;
        // The frames are stacked vertically, each as high as the view, so 199 frames need an image
        // 796 rows high. The control must get the frame count back from this height.
        auto png = makeSolidPng(3, h * c.frames, {1, 1, 1});
        auto* bitmap = new CBitmap(png.data(), png.size());
        CMovieBitmap movie(CRect(0, 0, 3, h), nullptr, 0, bitmap);
        // The control holds its own reference by now, so the bitmap lives on until the control
        // goes.
        bitmap->forget();
        EXPECT_EQ(movie.getNumSubPixmaps(), c.frames);
        movie.setValue(c.value);
        EXPECT_EQ(movie.frameForValue(), c.frame) << c.frames << " frames, value " << c.value;
    }
}

TEST_F(ControlsTest, MovieBitmapDrawsTheFrameOfItsValue) {
    // Frame 0 red, frame 1 blue, each 2 × 2.
    auto png = makePalettePng(2, 4, {{255, 0, 0}, {0, 0, 255}}, {}, {0, 0, 0, 0, 1, 1, 1, 1});
    auto* bitmap = new CBitmap(png.data(), png.size());
    auto* movie = new CMovieBitmap(CRect(10, 10, 12, 12), nullptr, 0, bitmap);
    bitmap->forget();
    frame->addView(movie);
    frame->invalidateDirtyViews();
    // Pixel (11, 11) is the view's lower right pixel, (1, 1) within the view, so a frame drawn at
    // a wrong offset would show here.
    EXPECT_EQ(pixelAt(frame->getImage(), 11, 11), argb(255, 255, 0, 0));
    // With two frames 0.7 rounds to frame 1, the blue one. Setting the value only makes the
    // control dirty; the picture changes at the next repaint.
    movie->setValue(0.7f);
    EXPECT_TRUE(movie->isDirty());
    frame->invalidateDirtyViews();
    EXPECT_EQ(pixelAt(frame->getImage(), 11, 11), argb(255, 0, 0, 255));
    EXPECT_FALSE(movie->isDirty());
    EXPECT_TRUE(movie->isTypeOf("CMovieBitmap"));
    EXPECT_TRUE(movie->isTypeOf("CControl"));
    EXPECT_FALSE(movie->isTypeOf("CKnob"));
}

// Follows one button through picture, value, listener and editor. Each left click must produce one
// change, with one begin and one end carrying the tag 11.
TEST_F(ControlsTest, OnOffButtonTogglesWithEditsAndShowsItsFrame) {
    auto png = makePalettePng(1, 2, {{255, 0, 0}, {0, 255, 0}}, {}, {0, 1});
    auto* bitmap = new CBitmap(png.data(), png.size());
    auto* button = new COnOffButton(CRect(5, 5, 6, 6), &listener, 11, bitmap);
    bitmap->forget();
    frame->addView(button);
    frame->invalidateDirtyViews();
    EXPECT_EQ(pixelAt(frame->getImage(), 5, 5), argb(255, 255, 0, 0));

    window->click(5, 5);
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_EQ(pixelAt(frame->getImage(), 5, 5), argb(255, 0, 255, 0));  // repainted at once
    window->click(5, 5);
    EXPECT_EQ(button->getValue(), 0.0f);
    window->mouseDown(5, 5, kRButton);  // only the left button toggles
    window->mouseUp(5, 5, kRButton);
    EXPECT_EQ(button->getValue(), 0.0f);

    // Compared before the further click below. Two entries also prove that the right button press
    // sent nothing.
    std::vector<std::pair<std::int32_t, float>> expected = {{11, 1.0f}, {11, 0.0f}};
    EXPECT_EQ(listener.changes, expected);
    EXPECT_EQ(editor.begins, (std::vector<std::int32_t>{11, 11}));
    EXPECT_EQ(editor.ends, (std::vector<std::int32_t>{11, 11}));

    button->setValue(0.5f);  // any value but 0 shows frame 1; a click gives 0
    frame->invalidateDirtyViews();
    EXPECT_EQ(pixelAt(frame->getImage(), 5, 5), argb(255, 0, 255, 0));
    window->click(5, 5);
    EXPECT_EQ(button->getValue(), 0.0f);
}

// The cast cuts the fraction off instead of rounding, so 2700.88 becomes "2700 Hz". The limit of
// 256 matches the buffer the test below passes in; a caller with a smaller buffer could be
// overrun.
void convertHertz(float value, char* text) { std::snprintf(text, 256, "%d Hz", static_cast<int>(value)); }

TEST(ParamDisplay, FormatsWithTwoDecimalsOrThroughTheConverter) {
    CParamDisplay display(CRect(0, 0, 30, 10));
    char text[256];
    // 0.125 is exact in binary and therefore a true tie between 0.12 and 0.13; the expected text
    // takes the even digit.
    const std::pair<float, const char*> plain[] = {
        {0.0f, "0.00"}, {-1.0f, "-1.00"}, {1.0f, "1.00"}, {0.125f, "0.12"}, {3.14159f, "3.14"}, {123.456f, "123.46"},
    };
    for (const auto& [value, expected] : plain) {
        display.setValue(value);
        display.getDisplayText(text);
        EXPECT_STREQ(text, expected);
    }
    display.setStringConvert(convertHertz);
    display.setValue(2700.88f);
    display.getDisplayText(text);
    EXPECT_STREQ(text, "2700 Hz");
    EXPECT_EQ(display.getHoriAlign(), kCenterText);
}

TEST_F(ControlsTest, ParamDisplayFillsItsBackColourThenDrawsItsText) {
    auto* display = new CParamDisplay(CRect(0, 0, 40, 12));
    display->setBackColor(CColor{0, 0, 0, 255});
    display->setFontColor(CColor{248, 243, 239, 255});
    display->setFont(kNormalFontVerySmall);
    display->setValue(-1.0f);
    frame->addView(display);
    frame->invalidateDirtyViews();
    // Counts the pixels that differ from the opaque black background. The bound is loose so that
    // the test does not depend on the exact shapes of the glyphs.
    int inked = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t p = pixelAt(frame->getImage(), x, y);
            // The back colour must cover the whole view, and text blended over it must leave each
            // pixel opaque.
            EXPECT_EQ(p >> 24, 255u);
            if (p != argb(255, 0, 0, 0)) ++inked;
        }
    EXPECT_GT(inked, 10);
    EXPECT_FALSE(display->isDirty());
}

TEST_F(ControlsTest, ControlBaseOperations) {
    CControl control(CRect(0, 0, 10, 10), &listener, 7);
    control.setValue(1.5f);  // stored unclamped
    EXPECT_EQ(control.getValue(), 1.5f);
    // setValue accepts what it is given; bounceValue is the separate step that brings it into the
    // range, here 1.5 to 1.0 and below -0.5 to 0.0.
    control.bounceValue();
    EXPECT_EQ(control.getValue(), 1.0f);
    control.setValue(-0.5f);
    control.bounceValue();
    EXPECT_EQ(control.getValue(), 0.0f);
    EXPECT_EQ(control.getDefaultValue(), 0.5f);

    // Only exactly the left button with Ctrl resets to the default value.
    control.setDirty(false);
    EXPECT_FALSE(control.checkDefaultValue(kLButton));
    EXPECT_FALSE(control.checkDefaultValue(kLButton | kControl | kShift));
    EXPECT_FALSE(control.checkDefaultValue(kRButton | kControl));
    EXPECT_TRUE(control.checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(control.getValue(), 0.5f);
    // The three refused combinations above sent nothing, so the one change comes from the accepted
    // reset, enclosed by one begin and one end.
    ASSERT_EQ(listener.changes.size(), 1u);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(listener.ends, 1);
    // Already at the default and clean: no notification.
    control.setDirty(false);
    EXPECT_TRUE(control.checkDefaultValue(kLButton | kControl));
    EXPECT_EQ(listener.changes.size(), 1u);
    EXPECT_TRUE(control.isTypeOf("CControl"));
    EXPECT_TRUE(control.isTypeOf("CView"));
    EXPECT_FALSE(control.isTypeOf("CKnob"));
}

TEST(ViewCopy, NewCopyKeepsSettingsAndTakesItsOwnBitmapReference) {
    auto png = makeSolidPng(2, 4, {0, 0, 0});
    auto* bitmap = new CBitmap(png.data(), png.size());
    auto* movie = new CMovieBitmap(CRect(1, 2, 3, 4), nullptr, 9, bitmap);
    movie->setValue(0.75f);
    CView* copy = movie->newCopy();
    // The three references are the test's own, the original's and the copy's. A copy that shared
    // the pointer without counting it would release the bitmap once too often below.
    EXPECT_EQ(bitmap->getNbReference(), 3);
    auto* copied = static_cast<CMovieBitmap*>(copy);
    EXPECT_EQ(copied->getValue(), 0.75f);
    EXPECT_EQ(copied->getTag(), 9);
    EXPECT_EQ(copied->getViewSize(), CRect(1, 2, 3, 4));
    EXPECT_FALSE(copied->isAttached());
    copy->forget();
    movie->forget();
    // Both views have given their references back, and the test's own is the last.
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->forget();
}

}  // namespace
