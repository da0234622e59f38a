// The plug-in's own editor in a host window on X: a knob drag with the pointer hidden
// and moved back, as a person does it with a mouse (relative motion); the picture on the
// screen from open on; what idle calls cost the server.
#include "editor/bitmap_manager.h"
#include "editor/gui_editor.h"
#include "gui/cbitmap.h"
#include "effect/quorvane.h"
// GUIEditor's names before Xlib's macros.
#include "x11_fixture.h"
#include "gui/x11/x11_window.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

VstIntPtr hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(X11Editor, DraggingTheGain1KnobUpRaisesItAndPutsThePointerBack) {
    REQUIRE_DISPLAY();
    setPlatformKind(PlatformKind::X11);
    TestHost host(409, 273);
    auto effect = std::make_unique<Quorvane>(&hostCallback);
    auto* editor = static_cast<GUIEditor*>(effect->getEditor());
    ASSERT_TRUE(editor->open(host.parentHandle()));
    const auto idle = [&] { editor->idle(); };
    idle();
    const float before = effect->getParameter(15);

    const CPoint press = host.toScreen(host.firstChild(), CPoint(144, 44));  // Gain1 knob centre
    host.movePointer(press);
    host.pressButton(1, true);
    idle();
    // 90 pixels up in steps of 3; the knob moves the pointer back every 40 pixels.
    for (int i = 0; i < 30; ++i) {
        XTestFakeRelativeMotionEvent(host.display(), 0, -3, CurrentTime);
        XSync(host.display(), False);
        idle();
    }
    host.pressButton(1, false);
    for (int i = 0; i < 5; ++i) idle();

    // 450 pixels cover the range; what lies beyond 40 pixels at a move-back is not counted.
    const float moved = effect->getParameter(15) - before;
    EXPECT_GT(moved, 60.0f / 450.0f);
    EXPECT_LE(moved, 90.0f / 450.0f + 1e-4f);
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(host.display(), DefaultRootWindow(host.display()), &root, &child, &x, &y, &wx, &wy, &mask);
    EXPECT_EQ(CPoint(x, y), press);
    editor->close();
}

// Pixels of the background picture in the strips at the left and right edges, outside
// every view, that differ on screen; -1 when the window cannot be read.
int strayStripPixels(const TestHost& host, Window window, cairo_surface_t* background) {
    const int left = host.pixelsDiffering(window, background, CRect(0, 0, 12, 273));
    const int right = host.pixelsDiffering(window, background, CRect(397, 0, 409, 273));
    return left < 0 || right < 0 ? -1 : left + right;
}

TEST(X11Editor, TheEdgeStripsShowTheBackgroundOnTheFirstPaintAndAfterAnExpose) {
    REQUIRE_DISPLAY();
    setPlatformKind(PlatformKind::X11);
    TestHost host(409, 273);
    auto effect = std::make_unique<Quorvane>(&hostCallback);
    auto* editor = static_cast<GUIEditor*>(effect->getEditor());
    ASSERT_TRUE(editor->open(host.parentHandle()));
    CBitmapManager* bitmaps = acquireBitmapManager();
    cairo_surface_t* background = bitmaps->getBitmap(bmpBackground)->getSurface();
    const Window window = host.firstChild();
    const auto idle = [&] { editor->idle(); };
    EXPECT_TRUE(pumpUntil(idle, [&] { return strayStripPixels(host, window, background) == 0; }))
        << strayStripPixels(host, window, background) << " pixels differ on the first paint";

    // Another client paints over the window, then the server asks for it again.
    GC gc = XCreateGC(host.display(), window, 0, nullptr);
    XSetForeground(host.display(), gc, 0x000000);
    XFillRectangle(host.display(), window, gc, 0, 0, 409, 273);
    XFreeGC(host.display(), gc);
    XClearArea(host.display(), window, 0, 0, 0, 0, True);
    XSync(host.display(), False);
    EXPECT_TRUE(pumpUntil(idle, [&] { return strayStripPixels(host, window, background) == 0; }))
        << strayStripPixels(host, window, background) << " pixels differ after the expose";
    releaseBitmapManager();
    editor->close();
}

// What an idle costs the X server: open puts the first picture on the screen itself, an
// idle with no event and nothing changed sends no request at all (so no round trip), and
// a change is shown by the idle after it.
TEST(X11Editor, OpenShowsTheFaceAndAnIdleWithNothingToDoSendsNoRequest) {
    REQUIRE_DISPLAY();
    setPlatformKind(PlatformKind::X11);
    TestHost host(409, 273);
    auto effect = std::make_unique<Quorvane>(&hostCallback);
    effect->setParameter(15, 0.4f);
    auto* editor = static_cast<GUIEditor*>(effect->getEditor());
    ASSERT_TRUE(editor->open(host.parentHandle()));
    CFrame* frame = editor->getFrame();
    auto* x11 = dynamic_cast<qv::x11::X11Window*>(frame->getPlatformWindow());
    ASSERT_NE(x11, nullptr);
    Display* connection = x11->display();
    const Window window = host.firstChild();
    const CRect whole(0, 0, 409, 273);
    EXPECT_EQ(host.pixelsDiffering(window, frame->getImage(), whole), 0) << "open did not show the face";

    // Let the events of mapping the window arrive and be handled.
    for (int n = 0; n < 20; ++n) {
        editor->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const unsigned long before = NextRequest(connection);
    for (int n = 0; n < 100; ++n) editor->idle();
    EXPECT_EQ(NextRequest(connection), before) << "idle calls with nothing to do sent X requests";

    // A change from the host is shown by the next idle, and then idle is quiet again.
    effect->setParameter(15, 0.3f);
    editor->idle();
    EXPECT_GT(NextRequest(connection), before);
    EXPECT_EQ(host.pixelsDiffering(window, frame->getImage(), whole), 0) << "the change is not on the screen";
    const unsigned long after = NextRequest(connection);
    for (int n = 0; n < 100; ++n) editor->idle();
    EXPECT_EQ(NextRequest(connection), after);
    editor->close();
}

}  // namespace
