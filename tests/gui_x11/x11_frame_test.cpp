// The kit's frame in a host window on X: what a host does with the editor (open, idle,
// close, in odd orders and on a thread of its own), with real clicks injected by XTest.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "editor/aeffguieditor.h"
#include "tests/gui/png_fixture.h"
#include "gui/cbitmap.h"
#include "gui/cframe.h"
#include "gui/conoffbutton.h"
#include "gui/coptionmenu.h"
#include "x11_fixture.h"

namespace {

constexpr CCoord kWidth = 409;
constexpr CCoord kHeight = 273;
// 40 by 20, the size of one frame of the strip below.
const CRect kButtonRect(100, 50, 140, 70);
const CRect kMenuRect(200, 150, 280, 162);

// A two-frame strip, 40 × 20 per frame: frame 0 black, frame 1 white.
std::vector<unsigned char> buttonStripPng() {
    // Two frames of 20 rows stacked give the height of 40.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, 40, 20);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 20, 40, 20);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> png = encodeSurfacePng(surface);
    cairo_surface_destroy(surface);
    return png;
}

// What the plug-in's editor does: a frame with a button and a menu, built on every
// open, closed first when the host opens twice, and open only with a window.
class TestEditor : public AEffGUIEditor, public CControlListener {
public:
    // The strip is made once and handed to the new button on every open, so it has to outlive each
    // frame.
    TestEditor() : AEffGUIEditor(nullptr) {
        // ERect's order is top, left, bottom, right, so the height comes before the width.
        rect = ERect{0, 0, static_cast<std::int16_t>(kHeight), static_cast<std::int16_t>(kWidth)};
        const std::vector<unsigned char> png = buttonStripPng();
        strip = new CBitmap(png.data(), png.size());
    }
    ~TestEditor() override {
        // The frame goes first, while the strip its button was given is still held here.
        close();
        strip->forget();
    }

    // The new frame stays in a local until it is known to have a window. A failed open therefore
    // leaves the frame member null, as after close(), and undoes the base class's open.
    bool open(void* parent) override {
        if (frame) close();
        AEffGUIEditor::open(parent);
        auto* newFrame = new CFrame(CRect(0, 0, kWidth, kHeight), parent, this);
        button = new COnOffButton(kButtonRect, this, 11, strip);
        newFrame->addView(button);
        menu = new COptionMenu(kMenuRect, this, 30, nullptr, nullptr, 0x4400);
        // The entries get the indices 0 to 3 in this order, so setCurrent(2) selects First, and
        // Second is the 3 that the menu test waits for.
        for (const char* entry : {"-TPrograms", "-", "First", "Second"}) menu->addEntry(entry);
        menu->setCurrent(2);
        newFrame->addView(menu);
        if (!newFrame->hasWindow()) {
            delete newFrame;
            AEffGUIEditor::close();
            return false;
        }
        frame = newFrame;
        return true;
    }
    void close() override {
        // The member is cleared before the delete, so code that runs during the teardown already
        // sees a closed editor. A second close() deletes null, which does nothing.
        CFrame* old = frame;
        frame = nullptr;
        delete old;
        AEffGUIEditor::close();
    }
    // Keeps the tags in order of arrival, 11 for the button and 30 for the menu. Opening and
    // closing do not clear the list.
    void valueChanged(CControl* control) override { changed.push_back(control->getTag()); }

    CBitmap* strip;
    COnOffButton* button = nullptr;
    COptionMenu* menu = nullptr;
    std::vector<std::int32_t> changed;
};

class X11FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps GoogleTest from running the test body, so
        // the tests can use the host without checking it.
        REQUIRE_DISPLAY();
        setPlatformKind(PlatformKind::X11);
        host = std::make_unique<TestHost>(500, 400);
        ASSERT_NE(host->display(), nullptr);
    }
    CPoint onScreen(CPoint inFrame) { return host->toScreen(host->firstChild(), inFrame); }
    // Half of the 40 by 20 button, which gives (120, 60) in the frame.
    CPoint buttonCentre() { return onScreen(CPoint(kButtonRect.left + 20, kButtonRect.top + 10)); }
    bool idleUntil(const std::function<bool()>& done) {
        return pumpUntil([&] { editor.idle(); }, done);
    }

    // Members are destroyed in reverse order, so the editor closes its window while the host's
    // window and connection still exist.
    std::unique_ptr<TestHost> host;
    TestEditor editor;
};

TEST_F(X11FrameTest, AClickTogglesTheButtonOnScreen) {
    editor.idle();  // hosts idle before any open: nothing happens
    ERect* r = nullptr;
    ASSERT_TRUE(editor.getRect(&r));
    EXPECT_EQ(r->right, kWidth);

    ASSERT_TRUE(editor.open(host->parentHandle()));
    editor.idle();
    // Frame 0 of the strip is black and frame 1 white, so one pixel inside the button tells which
    // state is on the screen.
    const CPoint inButton(kButtonRect.left + 5, kButtonRect.top + 5);
    EXPECT_EQ(host->pixel(host->firstChild(), inButton), 0x000000u);

    host->click(buttonCentre());
    // The click reaches the editor as an event on another connection, so idle has to be repeated
    // until it has arrived.
    ASSERT_TRUE(idleUntil([&] { return editor.button->getValue() == 1.0f; }));
    EXPECT_EQ(editor.changed, std::vector<std::int32_t>{11});
    // The repaint reached the window in the same idle step.
    EXPECT_EQ(host->pixel(host->firstChild(), inButton), 0xffffffu);

    editor.close();
    EXPECT_EQ(host->childCount(), 0);
    editor.idle();  // and after close
}

TEST_F(X11FrameTest, TheMenuPopsUpAndTakesAChoice) {
    ASSERT_TRUE(editor.open(host->parentHandle()));
    editor.idle();
    host->click(onScreen(CPoint(kMenuRect.left + 10, kMenuRect.top + 5)));
    // The list is a window of its own on the root; find it as the newest top-level one.
    Window list = 0;
    ASSERT_TRUE(idleUntil([&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(host->display(), DefaultRootWindow(host->display()), &root, &parent, &children, &count);
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes a;
            // Pop-up lists bypass the window manager, hence override_redirect. Children come
            // bottom to top, so the last match is the topmost, and the viewable check waits until
            // the list is really mapped.
            if (XGetWindowAttributes(host->display(), children[i], &a) && a.override_redirect &&
                a.map_state == IsViewable)
                list = children[i];
        }
        if (children != nullptr) XFree(children);
        return list != 0;
    }));
    // Down the list past the current "First" to "Second", then Return.
    host->tapKey(XK_Down);
    host->tapKey(XK_Return);
    ASSERT_TRUE(idleUntil([&] { return editor.menu->getCurrent() == 3; }));
    // Exactly one notification: moving through the list with Down must not report a change of its
    // own.
    EXPECT_EQ(editor.changed, std::vector<std::int32_t>{30});
}

TEST_F(X11FrameTest, OpenTwiceWithoutCloseKeepsOneWindow) {
    ASSERT_TRUE(editor.open(host->parentHandle()));
    // The second open closes the first frame before it builds another, so the host keeps one
    // child.
    ASSERT_TRUE(editor.open(host->parentHandle()));
    EXPECT_EQ(host->childCount(), 1);
    host->click(buttonCentre());
    ASSERT_TRUE(idleUntil([&] { return editor.button->getValue() == 1.0f; }));
    editor.close();
    editor.close();  // closing a closed editor does nothing
    EXPECT_EQ(host->childCount(), 0);
}

TEST_F(X11FrameTest, AHundredOpenClickCloseRoundsLeaveNothingBehind) {
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(editor.open(host->parentHandle())) << "round " << round;
        editor.idle();
        host->click(buttonCentre());
        // Each open builds a new button, so a single click has to bring it to 1 in every round.
        ASSERT_TRUE(idleUntil([&] { return editor.button->getValue() == 1.0f; })) << "round " << round;
        editor.close();
        ASSERT_EQ(host->childCount(), 0) << "round " << round;
    }
    // The list carries over from round to round, so 100 entries mean one notification per click.
    EXPECT_EQ(editor.changed.size(), 100u);
}

TEST_F(X11FrameTest, AnEditorThreadOpensIdlesAndCloses) {
    bool toggled = false;
    std::thread editorThread([&] {
        // A failed open leaves toggled false, and the check after the join reports it.
        if (!editor.open(host->parentHandle())) return;
        editor.idle();
        TestHost input;
        input.click(input.toScreen(host->firstChild(), CPoint(kButtonRect.left + 20, kButtonRect.top + 10)));
        toggled = idleUntil([&] { return editor.button->getValue() == 1.0f; });
        editor.close();
    });
    for (int i = 0; i < 50; ++i) XSync(host->display(), False);
    // The join comes before toggled is read: it is a plain bool, and the join makes the thread's
    // write visible here.
    editorThread.join();
    EXPECT_TRUE(toggled);
}

TEST(X11Frame, WithoutADisplayTheEditorDoesNotOpen) {
    setPlatformKind(PlatformKind::X11);
    const char* saved = std::getenv("DISPLAY");
    // A copy, because setenv may invalidate the pointer that getenv returned.
    const std::string keep = saved != nullptr ? saved : "";
    setenv("DISPLAY", ":987", 1);
    {
        // The inner scope makes the editor's destructor run too while DISPLAY still names the
        // unreachable server.
        TestEditor editor;
        EXPECT_FALSE(editor.open(reinterpret_cast<void*>(std::uintptr_t{1})));
        EXPECT_FALSE(editor.isOpen());
        // After a failed open, idle and close must still be harmless, as hosts may call them
        // anyway.
        editor.idle();
        editor.close();
    }
    if (saved != nullptr)
        setenv("DISPLAY", keep.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace
