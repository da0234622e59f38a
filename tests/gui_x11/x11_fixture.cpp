/*
 * Runs the private X server, injects input through XTest and reads window trees and pixels back
 * for the tests. The environment's SetUp has to come before a host is made, because it sets the
 * DISPLAY that XOpenDisplay(nullptr) reads. The server, the ready flag and the skip reason are
 * shared by the whole process. Input is synced with the server before the call returns, but the
 * editor reads it on its own connection, so tests repeat idle steps with pumpUntil until the
 * effect shows.
 */
#include "x11_fixture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "xvfb_server.h"

namespace {
XvfbServer server;
bool serverReady = false;
// This text is what a test shows when SetUp has not run; SetUp replaces it on failure.
std::string reason = "the X server was not started";
}  // namespace

void XvfbEnvironment::SetUp() {
    if (!XvfbServer::available()) {
        reason = "no Xvfb binary on the PATH (install the xvfb package); X11 tests skipped";
        return;
    }
    std::string error;
    const std::string name = server.start(error);
    if (name.empty()) {
        reason = "Xvfb could not be started: " + error;
        return;
    }
    // The 1 overwrites an inherited DISPLAY, so the tests do not draw on the user's screen.
    setenv("DISPLAY", name.c_str(), 1);
    serverReady = true;
}

void XvfbEnvironment::TearDown() {
    server.stop();
    serverReady = false;
}

bool XvfbEnvironment::ready() { return serverReady; }
const std::string& XvfbEnvironment::skipReason() { return reason; }

TestHost::TestHost() { display_ = XOpenDisplay(nullptr); }

TestHost::TestHost(int width, int height) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 10, 10, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, 0x202020);
    XMapWindow(display_, window_);
    // The window must exist on the server before another connection uses its id as a parent.
    XSync(display_, False);
}

TestHost::~TestHost() {
    // Button state belongs to the server, not to this connection, so a button left down would
    // still be held in the next test.
    if (display_ == nullptr) return;
    // Let go of anything the test left held.
    for (unsigned int b = 1; b <= 3; ++b) XTestFakeButtonEvent(display_, b, False, CurrentTime);
    if (window_ != 0) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

void TestHost::destroyWindow() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    // Zero keeps the destructor from destroying the window a second time.
    window_ = 0;
}

int TestHost::childCount() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, window_, &root, &parent, &children, &count);
    if (children != nullptr) XFree(children);
    return static_cast<int>(count);
}

Window TestHost::firstChild() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display_, window_, &root, &parent, &children, &count);
    // XQueryTree lists children from the bottom of the stack up, so this is the lowest one, or 0
    // when there are none.
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr) XFree(children);
    return first;
}

CPoint TestHost::toScreen(Window w, CPoint p) const {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), p.x, p.y, &x, &y, &child);
    return {x, y};
}

void TestHost::movePointer(CPoint screen) {
    // Screen -1 means the screen the pointer is on now.
    XTestFakeMotionEvent(display_, -1, screen.x, screen.y, CurrentTime);
    XSync(display_, False);
}

void TestHost::pressButton(unsigned int button, bool down) {
    XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void TestHost::click(CPoint screen, unsigned int button) {
    movePointer(screen);
    pressButton(button, true);
    pressButton(button, false);
}

void TestHost::key(unsigned long keysym, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void TestHost::tapKey(unsigned long keysym) {
    key(keysym, true);
    key(keysym, false);
}

unsigned long TestHost::pixel(Window w, CPoint p) const {
    XImage* image = XGetImage(display_, w, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
    // All bits set cannot equal a 24-bit colour, so a failed read does not match an expected
    // pixel.
    if (image == nullptr) return ~0ul;
    const unsigned long value = XGetPixel(image, 0, 0) & 0xffffff;
    XDestroyImage(image);
    return value;
}

int TestHost::pixelsDiffering(Window w, cairo_surface_t* image, const CRect& area) const {
    XImage* shown = XGetImage(display_, w, area.left, area.top, static_cast<unsigned>(area.width()),
                              static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
    if (shown == nullptr) return -1;
    cairo_surface_flush(image);
    const auto* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    int differ = 0;
    // The fetched image starts at the area's corner, while the cairo image is indexed from the
    // window's origin: with area.left 397, x = 397 is column 0 of one and column 397 of the other.
    for (CCoord y = area.top; y < area.bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (CCoord x = area.left; x < area.right; ++x)
            differ += (XGetPixel(shown, x - area.left, y - area.top) & 0xffffff) != (row[x] & 0xffffff);
    }
    XDestroyImage(shown);
    return differ;
}

// The step runs before the check, so a condition that already holds still gets one step.
bool pumpUntil(const std::function<void()>& step, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
