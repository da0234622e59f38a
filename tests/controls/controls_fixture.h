// A headless frame for the controls' tests, with strips whose frames are told apart by
// colour, and a drag helper that moves the pointer as a person would, in small steps.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit_fixture.h"
#include "png_fixture.h"

// Frame k of a test strip is filled with this opaque colour.
inline Rgb stripColour(int k) {
    return Rgb{static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>(40 + k / 256), 200};
}
inline std::uint32_t stripPixel(int k) {
    const Rgb c = stripColour(k);
    return argb(255, c.r, c.g, c.b);
}

// A strip of `frames` frames of width × frameHeight pixels.
inline CBitmap* makeStrip(int width, int frameHeight, int frames) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * frameHeight * frames * 4);
    for (int k = 0; k < frames; ++k) {
        const Rgb c = stripColour(k);
        for (int i = 0; i < width * frameHeight; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
    }
    const std::vector<unsigned char> png = makeRgbaPng(width, frameHeight * frames, rgba);
    return new CBitmap(png.data(), png.size());
}

class ControlsFrameTest : public ::testing::Test {
protected:
    static constexpr CPoint kScreenOrigin{500, 300};

    void SetUp() override {
        setPlatformKind(PlatformKind::Headless);
        frame = new CFrame(CRect(0, 0, 300, 240), nullptr, &editor);
        window = headlessWindowOf(frame);
        ASSERT_NE(window, nullptr);
        window->setScreenOrigin(kScreenOrigin);
    }
    void TearDown() override { delete frame; }

    std::uint32_t pixel(int x, int y) { return pixelAt(frame->getImage(), x, y); }
    // The pointer's place in window pixels (after the kit moved it back, too).
    CPoint pointer() {
        CPoint p;
        window->getPointerPosition(p);
        return CPoint(p.x - kScreenOrigin.x, p.y - kScreenOrigin.y);
    }
    // Moves the held pointer by dy pixels in steps of at most `step`, delivering the moves
    // the kit's own pointer warps cause, then one more event at the final place so that
    // the knob applies it (a knob applies the position of the event before).
    void dragBy(int dy, CButtonState buttons, int step = 5) {
        while (dy != 0) {
            const int s = dy > 0 ? std::min(step, dy) : std::max(-step, dy);
            const CPoint p = pointer();
            window->mouseMove(p.x, p.y + s, buttons);
            window->idle();
            dy -= s;
        }
        const CPoint p = pointer();
        window->mouseMove(p.x, p.y, buttons);
        window->idle();
    }

    RecordingEditor editor;
    RecordingListener listener;
    CFrame* frame = nullptr;
    HeadlessWindow* window = nullptr;
};
