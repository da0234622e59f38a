/*
 * Checks what a label draws by reading back the pixels of the frame. The fixture lays a ground of
 * one colour under everything, so a pixel that differs from it counts as ink, and the helpers turn
 * ink into columns, a first column or a block of pixels. Placement is mostly tested by comparing
 * two labels with each other, so no reference picture of the font is needed.
 */
#include "controls/clabel.h"

#include <cstring>
#include <string>

#include "controls_fixture.h"

namespace {

// The two colours are chosen to make blends recognisable: from ground to text, red climbs from 30
// to 250 while green and blue only fall from 30 to 20.
constexpr Rgb kGround{30, 30, 30};
const CColor kTextColour{250, 20, 20, 255};

class LabelTest : public ControlsFrameTest {
protected:
    void SetUp() override {
        ControlsFrameTest::SetUp();
        const std::vector<unsigned char> png = makeSolidPng(300, 240, kGround);
        ground = new CBitmap(png.data(), png.size());
        frame->setBackground(ground);
    }
    // The frame uses the ground as its background, so it is deleted before the ground's reference
    // is given up.
    void TearDown() override {
        ControlsFrameTest::TearDown();
        ground->forget();
    }
    // Repaints the whole frame rather than r alone, so that ink outside the label's rectangle
    // would be seen. The colour is set before that repaint.
    CLabel* addLabel(const CRect& r, const char* text) {
        auto* label = new CLabel(r, text);
        label->setFontColor(kTextColour);
        frame->addView(label);
        frame->invalidRect(CRect(0, 0, 300, 240));
        return label;
    }
    bool lit(int x, int y) { return pixel(x, y) != argb(255, kGround.r, kGround.g, kGround.b); }
    // The pixels of an area, row by row.
    std::vector<std::uint32_t> grab(const CRect& r) {
        std::vector<std::uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(pixel(x, y));
        return out;
    }
    // Counts columns and not pixels: the inner loop ends at a column's first lit pixel, so the
    // result measures how wide the ink is.
    int litColumns(const CRect& r) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (lit(x, y)) {
                    ++n;
                    break;
                }
        return n;
    }
    // Looks up to 20 columns past the right edge, so text that starts too far right is still
    // found; -1 means no ink.
    int firstLitColumn(const CRect& r) {
        for (int x = r.left; x < r.right + 20; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (lit(x, y)) return x;
        return -1;
    }
    CBitmap* ground = nullptr;
};

// A null text acts like an empty one and reads back as an empty string. The draw still clears the
// dirty mark although it leaves no ink.
TEST_F(LabelTest, WithoutATextNothingIsDrawn) {
    const CRect r(10, 10, 200, 22);
    CLabel* label = addLabel(r, nullptr);
    addLabel(CRect(10, 30, 200, 42), "");
    EXPECT_EQ(litColumns(CRect(0, 0, 300, 60)), 0);
    EXPECT_FALSE(label->isDirty());
    EXPECT_STREQ(label->getText(), "");
}

TEST_F(LabelTest, TextIsOneLineInTheFontColourOnePixelInAndCentred) {
    const CRect r(20, 50, 200, 62);
    CLabel* label = addLabel(r, "Quorvane VST Plugin");
    EXPECT_FALSE(label->isDirty());
    const int first = firstLitColumn(r);
    EXPECT_GT(first, r.left);
    // A range, since the glyph's own bearing may add to the one pixel of indent: columns 21 to 23
    // pass.
    EXPECT_LE(first, r.left + 3);
    // Nothing outside the rectangle, the text's pixels are the font colour.
    for (int x = 0; x < 300; ++x) {
        EXPECT_FALSE(lit(x, r.top - 1));
        // The bottom is exclusive, so row 62 is already outside.
        EXPECT_FALSE(lit(x, r.bottom));
    }
    int reddish = 0, other = 0;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y) {
            if (!lit(x, y)) continue;
            const std::uint32_t p = pixel(x, y);
            const int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            // Every pixel lies between the ground and the font colour; the strokes' cores are it.
            if (red < 30 || green > 30 || blue > 30 || green < 20 || blue < 20) ++other;
            if (red > 200) ++reddish;
        }
    // Without this, text drawn only in faint blends would pass.
    EXPECT_GT(reddish, 3);
    EXPECT_EQ(other, 0);

    // The same text moved one pixel left starts one pixel further left: the start is the
    // left edge plus one, whatever the glyph's own bearing.
    addLabel(CRect(20, 70, 200, 82), "Quorvane VST Plugin");
    addLabel(CRect(19, 90, 200, 102), "Quorvane VST Plugin");
    EXPECT_EQ(firstLitColumn(CRect(20, 70, 200, 82)), first);
    EXPECT_EQ(firstLitColumn(CRect(19, 90, 200, 102)), first - 1);

    // Vertically centred: a label twice as tall around the same middle draws the same ink.
    addLabel(CRect(220, 44, 298, 68), "Quorvane");
    addLabel(CRect(220, 150, 298, 162), "Quorvane");
    // The rectangles have their middles at 56 and 156. The second grab reaches 6 rows above and
    // below its label, so both blocks are 24 rows high and can be compared whole.
    EXPECT_EQ(grab(CRect(220, 44, 298, 68)), grab(CRect(220, 144, 298, 168)));
}

TEST_F(LabelTest, ALongTextIsCutAtTheRightEdgeAndDoesNotWrap) {
    const CRect r(10, 10, 60, 22);
    addLabel(r, "A line far too long for its little rectangle");
    // The text has to be cut, not dropped: over 30 of the 50 columns must carry ink.
    EXPECT_GT(litColumns(r), 30);
    for (int y = 0; y < 240; ++y)
        for (int x = r.right; x < 300; ++x) ASSERT_FALSE(lit(x, y)) << x << "," << y;
    // A second line from wrapping would show up below the rectangle.
    for (int x = 0; x < 300; ++x)
        for (int y = r.bottom; y < 240; ++y) ASSERT_FALSE(lit(x, y)) << x << "," << y;
}

// Some text calls, Win32 DrawText among them, take an ampersand as a shortcut mark and swallow it;
// the label would then be no wider than the one with AB.
TEST_F(LabelTest, AnAmpersandIsShownItself) {
    addLabel(CRect(10, 10, 200, 22), "A&B");
    addLabel(CRect(10, 30, 200, 42), "AB");
    EXPECT_GT(litColumns(CRect(10, 10, 200, 22)), litColumns(CRect(10, 30, 200, 42)) + 3);
}

TEST_F(LabelTest, TheDisplaysOwnSettingsChangeNothing) {
    const CRect r(10, 10, 200, 22);
    CLabel* label = addLabel(r, "Brisemont");
    const std::vector<std::uint32_t> before = grab(CRect(0, 0, 220, 30));
    label->setFont(kNormalFontVeryBig);
    label->setValue(0.73f);
    label->setBackColor(CColor{0, 0, 255, 255});
    label->setHoriAlign(kCenterText);
    // If the label used the converter, this word would replace its text and change the pixels.
    label->setStringConvert([](float, char* text) { std::strcpy(text, "converted"); });
    frame->invalidRect(CRect(0, 0, 300, 240));
    EXPECT_EQ(grab(CRect(0, 0, 220, 30)), before);
    // The font colour is the one setting it uses.
    label->setFontColor(CColor{20, 250, 20, 255});
    frame->invalidRect(CRect(0, 0, 300, 240));
    EXPECT_NE(grab(CRect(0, 0, 220, 30)), before);
}

TEST_F(LabelTest, InsideAContainerTheTextFollowsTheContainersOrigin) {
    auto* panel = new CViewContainer(CRect(48, 9, 248, 109), frame, nullptr);
    // Transparent, so the ground shows through; a filled panel would count as ink and differ from
    // the frame.
    panel->setTransparency(true);
    frame->addView(panel);
    auto* label = new CLabel(CRect(20, 30, 150, 42), "Brisemont");
    label->setFontColor(kTextColour);
    panel->addView(label);
    frame->invalidRect(CRect(0, 0, 300, 240));
    addLabel(CRect(68, 150, 198, 162), "Brisemont");
    // The label at (48 + 20, 9 + 30) draws what a label placed there on the frame draws.
    CRect inPanel(68, 39, 198, 51), onFrame(68, 150, 198, 162);
    std::vector<std::uint32_t> a = grab(inPanel), b = grab(onFrame);
    EXPECT_EQ(a, b);
    // Two empty areas would be equal as well, so this makes sure there is text to compare.
    EXPECT_GT(litColumns(inPanel), 10);
}

// 300 characters go in and 256 come back, not counting the terminating zero.
TEST(Label, KeepsAtMost256CharactersAndIsADisplay) {
    const std::string longText(300, 'x');
    CLabel label(CRect(0, 0, 10, 10), longText.c_str());
    EXPECT_EQ(std::strlen(label.getText()), 256u);
    // Still dirty, as it has never been drawn.
    EXPECT_TRUE(label.isDirty());
    EXPECT_TRUE(label.isTypeOf("CParamDisplay"));
    EXPECT_TRUE(label.isTypeOf("CControl"));
    EXPECT_EQ(label.getTag(), 0);
    EXPECT_EQ(label.getListener(), nullptr);
}

}  // namespace
