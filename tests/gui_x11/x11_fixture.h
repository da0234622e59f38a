// Shared pieces of the X11 backend tests: the private Xvfb server, a stand-in host with
// a top-level window and XTest input, and waiting for the backend to react.
#pragma once

// GoogleTest before Xlib: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <functional>
#include <string>

#include <cairo.h>

#include "gui/crect.h"

// Starts Xvfb once for the whole test program and points DISPLAY at it. When there is
// no Xvfb, every test that needs a display skips with the reason.
class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
    static bool ready();
    static const std::string& skipReason();
};

#define REQUIRE_DISPLAY()                                                             \
    do {                                                                              \
        if (!XvfbEnvironment::ready()) GTEST_SKIP() << XvfbEnvironment::skipReason(); \
    } while (0)

// What a host does: its own connection and a mapped top-level window to embed into.
class TestHost {
public:
    // Without a size: an input connection only, no window.
    TestHost();
    TestHost(int width, int height);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    Display* display() const { return display_; }
    Window window() const { return window_; }
    void* parentHandle() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_)); }

    // As a host that tears its window down before it closes the editor.
    void destroyWindow();
    // Children of the host window that exist now.
    int childCount() const;
    Window firstChild() const;
    // Screen position of a point of window w.
    CPoint toScreen(Window w, CPoint p) const;

    // XTest input, sent and flushed at once.
    void movePointer(CPoint screen);
    void click(CPoint screen, unsigned int button = 1);
    void pressButton(unsigned int button, bool down);
    void key(unsigned long keysym, bool down);
    void tapKey(unsigned long keysym);
    // The pixel of window w at p as 0xRRGGBB.
    unsigned long pixel(Window w, CPoint p) const;
    // Pixels of `area` that differ between window w on screen and the same place of
    // `image` (colour only); -1 when the window cannot be read.
    int pixelsDiffering(Window w, cairo_surface_t* image, const CRect& area) const;

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

// Runs `step` (an idle call) until `done` holds or five seconds pass.
bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done);
