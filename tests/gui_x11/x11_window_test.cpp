// The X11 backend against a recording stand-in for the frame: window creation, copying,
// input translation, pointer operations, the pop-up list and X error survival.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "gui/platform.h"
#include "gui/x11/x11_popup.h"
#include "gui/x11/x11_window.h"
#include "gui/x11/x_error_guard.h"
#include "tests/log/captured_stderr.h"
#include "x11_fixture.h"

namespace {

// Smaller than the 500 by 400 host window, so the child fits inside it whole.
constexpr int kWidth = 409;
constexpr int kHeight = 273;

// One record type serves every kind of event. Fields that a kind does not use stay zero or empty,
// so a test should read just those that belong to the kind it looked up.
struct Received {
    enum Kind { Down, Up, Moved, Wheel, KeyDown, KeyUp, Popup } kind;
    CPoint where;
    CButtonState buttons = 0;
    float distance = 0;
    CKeyCode key;
    std::int32_t popup = 0;
};

// Records what the backend delivers; its image is one colour.
class RecordingFrame final : public PlatformFrame {
public:
    // The default is opaque, and TestHost::pixel masks the top byte away, so it reads back as
    // 0x336699.
    explicit RecordingFrame(std::uint32_t colour = 0xff336699) {
        image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
        fill(colour);
    }
    ~RecordingFrame() override { cairo_surface_destroy(image); }

    void fill(std::uint32_t colour) {
        // Direct writes to the pixels need a flush before, so that cairo's pending drawing is
        // finished, and a mark_dirty after, so that cairo drops what it may have cached.
        cairo_surface_flush(image);
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image));
        // Cairo gives the stride in bytes, while the loop counts 32-bit words.
        const int stride = cairo_image_surface_get_stride(image) / 4;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) data[y * stride + x] = colour;
        cairo_surface_mark_dirty(image);
    }

    cairo_surface_t* platformImage() override { return image; }
    void platformMouseDown(CPoint w, CButtonState b) override { got.push_back({Received::Down, w, b, 0, {}, 0}); }
    void platformMouseUp(CPoint w, CButtonState b) override { got.push_back({Received::Up, w, b, 0, {}, 0}); }
    void platformMouseMoved(CPoint w, CButtonState b) override { got.push_back({Received::Moved, w, b, 0, {}, 0}); }
    bool platformMouseWheel(CPoint w, float d, CButtonState b) override {
        got.push_back({Received::Wheel, w, b, d, {}, 0});
        return true;
    }
    bool platformKeyDown(const CKeyCode& k) override {
        got.push_back({Received::KeyDown, {}, 0, 0, k, 0});
        return false;
    }
    bool platformKeyUp(const CKeyCode& k) override {
        got.push_back({Received::KeyUp, {}, 0, 0, k, 0});
        return false;
    }
    void platformPopupResult(std::int32_t index) override { got.push_back({Received::Popup, {}, 0, 0, {}, index}); }

    // Returns the earliest event of the kind, or null. The pointer refers into got, so it is good
    // only until the next event is recorded or the list is cleared. Tests that check several
    // rounds clear got first, or they would find the old event again.
    const Received* find(Received::Kind kind) const {
        for (const Received& r : got)
            if (r.kind == kind) return &r;
        return nullptr;
    }

    cairo_surface_t* image;
    std::vector<Received> got;
};

class X11WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_DISPLAY();
        host = std::make_unique<TestHost>(500, 400);
        ASSERT_NE(host->display(), nullptr);
    }

    std::unique_ptr<PlatformWindow> openWindow() {
        // The window gets a reference to the fixture's frame. A test's window is a local of its
        // body, so it is gone before the frame and the host are destroyed.
        return createX11Window(frame, host->parentHandle(), kWidth, kHeight);
    }
    // One idle step of a frame: events in, then the copy out.
    static void step(PlatformWindow& window) {
        // Events come before the copy, so an area that an event invalidates reaches the screen in
        // the same step.
        window.idle();
        window.flush();
    }

    std::unique_ptr<TestHost> host;
    RecordingFrame frame;
};

TEST_F(X11WindowTest, OpensAChildOfTheFrameSizeAndCopiesTheImageIntoIt) {
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(host->childCount(), 1);
    const Window child = host->firstChild();
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host->display(), child, &attributes));
    EXPECT_EQ(attributes.width, kWidth);
    EXPECT_EQ(attributes.height, kHeight);
    EXPECT_EQ(attributes.map_state, IsViewable);

    step(*window);
    EXPECT_EQ(host->pixel(child, {5, 5}), 0x336699u);
    // The last pixel, (408, 272), shows that the copy covers the full size and does not stop a row
    // or column short.
    EXPECT_EQ(host->pixel(child, {kWidth - 1, kHeight - 1}), 0x336699u);

    // Only the invalidated area is copied.
    frame.fill(0xffff0000);
    // Pixel (15, 15) lies inside this area and must turn red. Pixel (25, 25) lies outside and
    // keeps the old blue, although the whole image has changed.
    window->invalidate(CRect(10, 10, 20, 20));
    window->flush();
    EXPECT_EQ(host->pixel(child, {15, 15}), 0xff0000u);
    EXPECT_EQ(host->pixel(child, {25, 25}), 0x336699u);

    window.reset();
    // The host asks over its own connection, so the count shows that the server has really
    // destroyed the child.
    EXPECT_EQ(host->childCount(), 0);
}

TEST_F(X11WindowTest, DeliversClicksMovesAndTheWheelWithTheKitsBits) {
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    const Window child = host->firstChild();
    step(*window);

    host->click(host->toScreen(child, {30, 40}));
    // The release is the last event of the click, so once it is recorded the press must be there
    // as well.
    ASSERT_TRUE(pumpUntil([&] { step(*window); }, [&] { return frame.find(Received::Up) != nullptr; }));
    const Received* down = frame.find(Received::Down);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->where, CPoint(30, 40));
    EXPECT_EQ(down->buttons, kLButton);
    // X reports the buttons as they were just before the event, so a release still carries the
    // button that is let go.
    EXPECT_EQ(frame.find(Received::Up)->buttons, kLButton);

    // A drag with Shift and the right button, then the wheel both ways.
    frame.got.clear();
    // Shift goes down before the button and comes up after it, so press, drag and release all fall
    // within the time it is held.
    host->key(XK_Shift_L, true);
    host->movePointer(host->toScreen(child, {50, 60}));
    host->pressButton(3, true);
    host->movePointer(host->toScreen(child, {52, 70}));
    host->pressButton(3, false);
    host->key(XK_Shift_L, false);
    // X has no wheel events of this kind in the core protocol: a notch is a press and release of
    // button 4 (up) or 5 (down).
    host->pressButton(4, true);
    host->pressButton(4, false);
    host->pressButton(5, true);
    host->pressButton(5, false);
    ASSERT_TRUE(pumpUntil([&] { step(*window); },
                          [&] {
                              // The wheel events were injected last, so when both have arrived the
                              // drag before them has been recorded too.
                              int wheels = 0;
                              for (const Received& r : frame.got) wheels += r.kind == Received::Wheel;
                              return wheels == 2;
                          }));
    EXPECT_EQ(frame.find(Received::Down)->buttons, kRButton | kShift);
    bool draggedWithButton = false;
    for (const Received& r : frame.got)
        if (r.kind == Received::Moved && r.where == CPoint(52, 70))
            draggedWithButton = r.buttons == (kRButton | kShift);
    EXPECT_TRUE(draggedWithButton);
    std::vector<float> distances;
    for (const Received& r : frame.got)
        if (r.kind == Received::Wheel) distances.push_back(r.distance);
    // One entry per notch, +1 for button 4 and -1 for button 5; a release that counted as a notch
    // would add entries.
    EXPECT_EQ(distances, (std::vector<float>{1.0f, -1.0f}));
    EXPECT_EQ(frame.find(Received::Up)->buttons, kRButton | kShift);
}

TEST_F(X11WindowTest, TranslatesKeys) {
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    const Window child = host->firstChild();
    // X sends keys to the window with the focus, and the test gives it to the child itself instead
    // of relying on a window manager.
    XSetInputFocus(host->display(), child, RevertToParent, CurrentTime);
    XSync(host->display(), False);

    host->tapKey(XK_Left);
    host->key(XK_Control_L, true);
    host->tapKey(XK_a);
    host->key(XK_Control_L, false);
    host->tapKey(XK_Escape);
    std::vector<CKeyCode> keys;
    ASSERT_TRUE(pumpUntil([&] { step(*window); },
                          [&] {
                              // The list is rebuilt from all events at each check, so it must
                              // start empty or keys would be counted twice.
                              keys.clear();
                              // Key-downs with neither a virtual code nor a character are left
                              // out, so that pressing Control alone is not taken for one of the
                              // three keys.
                              for (const Received& r : frame.got)
                                  if (r.kind == Received::KeyDown && (r.key.virt != 0 || r.key.character != 0))
                                      keys.push_back(r.key);
                              return keys.size() == 3;
                          }));
    EXPECT_EQ(keys[0].virt, kVKeyLeft);
    // With Control held the character must stay the letter, not the control code 1, and Control
    // shows in the modifier.
    EXPECT_EQ(keys[1].character, 'a');
    EXPECT_EQ(keys[1].modifier, kKeyModControl);
    EXPECT_EQ(keys[2].virt, kVKeyEscape);
}

TEST_F(X11WindowTest, ReadsMovesAndHidesThePointer) {
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    // Set and read both use window coordinates, so the point must come back unchanged wherever the
    // host window lies on the screen.
    window->setPointerPosition(CPoint(100, 120));
    CPoint at;
    ASSERT_TRUE(window->getPointerPosition(at));
    EXPECT_EQ(at, CPoint(100, 120));
    window->hidePointer();
    window->hidePointer();  // the invisible cursor is made once
    window->showPointer();
    // The test ends with the pointer hidden, so the window's destructor runs in that state.
    window->hidePointer();
    // A release shows it again; closing while hidden leaves nothing behind either.
}

PopupRequest menuRequest() {
    // Entry 0 is the title and entry 1 the separator; 2 and 3 can be chosen, and the list starts
    // on 2. The tests report choices by these indices.
    PopupRequest r;
    r.anchor = CRect(20, 30, 120, 42);
    r.entries = {{"Options", false, true, false},
                 {"", true, false, false},
                 {"First", false, false, false},
                 {"Second", false, false, true}};
    r.current = 2;
    return r;
}

class X11PopupTest : public X11WindowTest {
protected:
    static PopupRequest request() { return menuRequest(); }
    // The cast holds because openWindow() makes its windows with createX11Window. The result is
    // null when no list is open, so entryOnScreen() needs an open one.
    const qv::x11::X11Popup* popupOf(PlatformWindow& w) { return static_cast<qv::x11::X11Window&>(w).popup(); }
    CPoint entryOnScreen(PlatformWindow& w, int index) {
        const qv::x11::X11Popup* popup = popupOf(w);
        const CRect r = popup->entryRect(index);
        // Entry rectangles are relative to the list's own window, not the frame, so that window's
        // id goes into the conversion. The point is 5 pixels in from the left and halfway down the
        // entry.
        return host->toScreen(popup->windowId(), {r.left + 5, r.top + r.height() / 2});
    }
    bool waitForResult(PlatformWindow& w) {
        // The list reports through the frame as a Popup event, for a cancel as well as for a
        // choice, so this wait serves both.
        return pumpUntil([&] { step(w); }, [&] { return frame.find(Received::Popup) != nullptr; });
    }
};

TEST_F(X11PopupTest, ReleaseOnAnEntryChoosesIt) {
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    window->popupMenu(request());
    ASSERT_NE(popupOf(*window), nullptr);
    // Below the anchor's bottom-left corner.
    const CPoint origin = host->toScreen(popupOf(*window)->windowId(), {0, 0});
    // The anchor is (20, 30, 120, 42), so its bottom-left corner is (20, 42).
    EXPECT_EQ(origin, host->toScreen(host->firstChild(), {20, 42}));

    // No step runs between the three clicks, so the list is still open when each position is
    // worked out. The events wait in the queue and are handled in order afterwards.
    host->click(entryOnScreen(*window, 0));  // the title cannot be chosen
    host->click(entryOnScreen(*window, 1));  // nor the separator
    host->click(entryOnScreen(*window, 3));
    ASSERT_TRUE(waitForResult(*window));
    // Had the title or separator closed the list, the first result would not be 3.
    EXPECT_EQ(frame.find(Received::Popup)->popup, 3);
    EXPECT_EQ(popupOf(*window), nullptr);
}

TEST_F(X11PopupTest, EscapeOrAClickOutsideClosesWithoutAChoice) {
    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    window->popupMenu(request());
    host->tapKey(XK_Escape);
    ASSERT_TRUE(waitForResult(*window));
    // -1 stands for a list that closed without a choice.
    EXPECT_EQ(frame.find(Received::Popup)->popup, -1);

    // Without this, the next wait would end at once on the result of the round before.
    frame.got.clear();
    window->popupMenu(request());
    host->click(host->toScreen(host->firstChild(), {300, 250}));
    ASSERT_TRUE(waitForResult(*window));
    EXPECT_EQ(frame.find(Received::Popup)->popup, -1);

    // The keyboard walks over the title and separator; Return chooses.
    frame.got.clear();
    window->popupMenu(request());
    // From the current entry 2 the first Down goes to 3; the second wraps around, passes 0 and 1,
    // which cannot be chosen, and lands on 2.
    host->tapKey(XK_Down);
    host->tapKey(XK_Down);  // wraps from the last entry to the first choosable one
    host->tapKey(XK_Return);
    ASSERT_TRUE(waitForResult(*window));
    EXPECT_EQ(frame.find(Received::Popup)->popup, 2);

    // A list still open when the window closes goes with it.
    window->popupMenu(request());
    window.reset();
}

TEST_F(X11WindowTest, SurvivesABadParentAndAParentDestroyedBeforeClose) {
    // An id that names no window: the open fails instead of ending the process.
    EXPECT_EQ(createX11Window(frame, reinterpret_cast<void*>(std::uintptr_t{0x3fffff0}), kWidth, kHeight), nullptr);
    EXPECT_EQ(createX11Window(frame, nullptr, kWidth, kHeight), nullptr);

    auto window = openWindow();
    ASSERT_NE(window, nullptr);
    // The server destroys the child along with its parent, so from here the backend holds the id
    // of a window that no longer exists, and requests that name it draw X errors.
    host->destroyWindow();
    // Every call still works, however pointless, and close raises nothing.
    step(*window);
    window->invalidate(CRect(0, 0, kWidth, kHeight));
    window->hidePointer();
    window->popupMenu(menuRequest());
    step(*window);
    window.reset();
}

TEST(XErrorGuard, RecordsErrorsAndRestoresTheHandlerBefore) {
    REQUIRE_DISPLAY();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Static, because a lambda that converts to the plain function pointer Xlib wants cannot
    // capture a local.
    static int hostErrors = 0;
    const XErrorHandler hostHandler = [](Display*, XErrorEvent*) {
        ++hostErrors;
        return 0;
    };
    XErrorHandler before = XSetErrorHandler(hostHandler);
    {
        // Declared before the guard and so destroyed after it: whatever the guard prints on its
        // way out is captured as well.
        CapturedStderr err;
        qv::x11::XErrorGuard guard(display);
        EXPECT_FALSE(guard.failed());
        // XMapWindow has no reply and is merely queued, so failed() has to wait for the server's
        // answer before it can report the error.
        XMapWindow(display, 0x3fffff0);
        EXPECT_TRUE(guard.failed());
        // BadWindow is error 3 and MapWindow is request 8 in the X protocol, which gives the 3 and
        // the 8.0 in the line below.
        EXPECT_EQ(guard.firstError(), BadWindow);
        // The trapped error leaves its line (each test runs in a process of its own).
        EXPECT_EQ(err.text(),
                  "Quorvane: X11 request: X error 3 trapped (request 8.0, resource 0x3fffff0); "
                  "the request is dropped and the editor goes on\n");
    }
    EXPECT_EQ(hostErrors, 0);
    // The host's handler is back and sees its own errors again.
    XMapWindow(display, 0x3fffff0);
    // Sends the queued request and waits, so that the error has reached the handler before the
    // count is checked.
    XSync(display, False);
    EXPECT_EQ(hostErrors, 1);
    // XSetErrorHandler returns the handler it replaces, so this one call both checks that the
    // guard put the host's handler back and removes it again.
    EXPECT_EQ(XSetErrorHandler(before), hostHandler);
    XCloseDisplay(display);
}

TEST_F(X11WindowTest, OpenClickCloseAHundredTimesLeavesNothingBehind) {
    for (int round = 0; round < 100; ++round) {
        // The frame outlives the rounds, so an old release would satisfy the wait below before the
        // new click arrived.
        frame.got.clear();
        auto window = openWindow();
        ASSERT_NE(window, nullptr) << "round " << round;
        step(*window);
        host->click(host->toScreen(host->firstChild(), {200, 100}));
        ASSERT_TRUE(pumpUntil([&] { step(*window); }, [&] { return frame.find(Received::Up) != nullptr; }))
            << "round " << round;
        // Each round closes with the pointer hidden, so the invisible cursor is also made and
        // given up a hundred times.
        window->hidePointer();
        window.reset();
        ASSERT_EQ(host->childCount(), 0) << "round " << round;
    }
}

TEST_F(X11WindowTest, RunsOnAnEditorThreadOfItsOwn) {
    // Some hosts open and idle the editor on a thread of their own while their main
    // thread keeps using its own connection.
    bool clicked = false;
    std::thread editorThread([&] {
        auto window = openWindow();
        // A plain return, not an assertion: clicked stays false and the check after the join fails
        // the test.
        if (!window) return;
        step(*window);
        const Window child = host->firstChild();
        TestHost input;  // the thread's own input connection
        input.click(input.toScreen(child, {10, 10}));
        clicked = pumpUntil([&] { step(*window); }, [&] { return frame.find(Received::Up) != nullptr; });
    });
    for (int i = 0; i < 50; ++i) XSync(host->display(), False);  // the host's thread keeps talking to its server
    // Joined before clicked is read. The window is a local of the thread, so it has also been
    // closed there by then.
    editorThread.join();
    EXPECT_TRUE(clicked);
}

TEST(X11Window, NoDisplayMeansNoWindow) {
    const char* saved = std::getenv("DISPLAY");
    // Copied, because the setenv calls below may invalidate what getenv returned.
    const std::string keep = saved != nullptr ? saved : "";
    // It draws into memory, so it needs no display and can be built here.
    RecordingFrame frame;
    for (const char* name : {"", ":987", "/nonexistent/socket:0"}) {
        setenv("DISPLAY", name, 1);
        // The parent id is not null, so a null result is not owed to a missing parent, which
        // another test covers.
        EXPECT_EQ(createX11Window(frame, reinterpret_cast<void*>(std::uintptr_t{1}), kWidth, kHeight), nullptr)
            << "DISPLAY=" << name;
    }
    unsetenv("DISPLAY");
    EXPECT_EQ(createX11Window(frame, reinterpret_cast<void*>(std::uintptr_t{1}), kWidth, kHeight), nullptr);
    // If DISPLAY was not set at the start, the unsetenv above has already restored that state.
    if (saved != nullptr) setenv("DISPLAY", keep.c_str(), 1);
}

}  // namespace
