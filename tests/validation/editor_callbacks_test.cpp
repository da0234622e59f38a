// A host that closes, or closes and re-opens, the editor inside a callback the editor
// itself triggered: the begin and end of an edit, an automation, the display update
// after a program picked in the menu. The user's input comes through the X server
// (XTest), as from a mouse and a keyboard, into the editor's own window.
#include "tests/validation/validation_support.h"
// Xlib after the test headers: its macros clash with their names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using validation::report;

enum class Gesture { DragGain1Knob, ClickBypass1, ChooseProgram, ChooseOption };

struct CallbackCase {
    const char* what;
    Gesture gesture;
    VstInt32 opcode;  // the callback inside which the host closes the editor
};

const CallbackCase kCases[] = {
    {"knob press: begin of the edit", Gesture::DragGain1Knob, audioMasterBeginEdit},
    {"knob drag: automation", Gesture::DragGain1Knob, audioMasterAutomate},
    {"knob release: end of the edit", Gesture::DragGain1Knob, audioMasterEndEdit},
    {"button: begin of the edit", Gesture::ClickBypass1, audioMasterBeginEdit},
    {"button: automation", Gesture::ClickBypass1, audioMasterAutomate},
    {"button: end of the edit", Gesture::ClickBypass1, audioMasterEndEdit},
    {"programs menu: display update", Gesture::ChooseProgram, audioMasterUpdateDisplay},
    {"options menu: automation", Gesture::ChooseOption, audioMasterAutomate},
};

// Window pixels of the controls; the editor lies at the parent's origin, and the parent
// at the screen's.
constexpr int kGain1X = 144, kGain1Y = 44;
constexpr int kBypass1X = 60, kBypass1Y = 32;
constexpr int kProgramsX = 300, kProgramsY = 161;
constexpr int kOptionsX = 300, kOptionsY = 174;

// The host's input side: XTest on a connection of its own.
class Input {
public:
    explicit Input(PluginInstance& plugin) : plugin(plugin), display(XOpenDisplay(nullptr)) {}
    ~Input() {
        if (display != nullptr) XCloseDisplay(display);
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    bool ready() const { return display != nullptr && XTestQueryExtension(display, &n, &n, &n, &n); }

    // Each event reaches the editor at the idle calls that follow it.
    void idle(int times = 3) {
        for (int k = 0; k < times; ++k) plugin.dispatch(effEditIdle);
    }
    void moveTo(int x, int y) {
        XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
        sent();
    }
    void moveBy(int dx, int dy) {
        XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
        sent();
    }
    void button(bool down) {
        XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
        sent();
    }
    void click(int x, int y) {
        moveTo(x, y);
        button(true);
        button(false);
    }
    void tap(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display, sym);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        sent();
    }
    // Idles until a pop-up list (a mapped override-redirect window) is on the screen.
    bool waitForPopup() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            idle(1);
            if (popupShown()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    void sent() {
        XSync(display, False);
        idle();
    }
    bool popupShown() const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
        bool shown = false;
        for (unsigned int i = 0; i < count && !shown; ++i) {
            XWindowAttributes a;
            shown = XGetWindowAttributes(display, children[i], &a) && a.override_redirect && a.map_state == IsViewable;
        }
        if (children != nullptr) XFree(children);
        return shown;
    }

    PluginInstance& plugin;
    Display* display;
    mutable int n = 0;
};

void perform(Gesture gesture, Input& input) {
    switch (gesture) {
        case Gesture::DragGain1Knob:
            input.moveTo(kGain1X, kGain1Y);
            input.button(true);
            for (int k = 0; k < 10; ++k) input.moveBy(0, -3);
            input.button(false);
            break;
        case Gesture::ClickBypass1:
            input.click(kBypass1X, kBypass1Y);
            break;
        case Gesture::ChooseProgram:
            input.click(kProgramsX, kProgramsY);
            if (input.waitForPopup()) {
                input.tap(XK_Down);  // from program 0 to program 1
                input.tap(XK_Return);
            }
            break;
        case Gesture::ChooseOption:
            input.click(kOptionsX, kOptionsY);
            if (input.waitForPopup()) input.tap(XK_Return);  // the first option is lit
            break;
    }
    input.idle(5);
}

// The editor open now answers the user: a click on the Bypass1 button switches it.
bool editorAnswers(PluginInstance& plugin, Input& input) {
    const float before = plugin.getParameter(kBypass1);
    input.click(kBypass1X, kBypass1Y);
    input.idle(5);
    return plugin.getParameter(kBypass1) != before;
}

TEST(EditorCallbacks, HostClosesOrReopensTheEditorInsideEachCallbackTheEditorTriggers) {
    SKIP_WITHOUT_X();
    ASSERT_TRUE(pluginLibrary().loaded()) << pluginLibrary().error();
    int tried = 0;
    for (const CallbackCase& c : kCases) {
        for (const bool reopen : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (reopen ? ", closed and re-opened" : ", closed"));
            validation::XParent parent;
            ASSERT_TRUE(parent.available());
            PluginInstance plugin(pluginLibrary());
            ASSERT_TRUE(plugin.valid());
            Input input(plugin);
            if (!input.ready()) GTEST_SKIP() << "the X server has no XTest";
            ASSERT_NE(plugin.dispatch(effEditOpen, 0, 0, parent.handle()), 0);
            input.idle();

            int fired = 0;
            plugin.setCallHook([&](const HostCall& call) {
                if (call.opcode != c.opcode || fired++ > 0) return;
                plugin.dispatch(effEditClose);
                if (reopen) plugin.dispatch(effEditOpen, 0, 0, parent.handle());
            });
            perform(c.gesture, input);
            plugin.setCallHook(nullptr);
            parent.pump();
            EXPECT_GE(fired, 1) << "the gesture never made that callback";

            if (!reopen) {
                EXPECT_NE(plugin.dispatch(effEditOpen, 0, 0, parent.handle()), 0);
            }
            input.idle();
            EXPECT_TRUE(editorAnswers(plugin, input)) << "the editor open afterwards does not answer";
            plugin.dispatch(effEditClose);
            parent.pump();
            ++tried;
        }
    }
    report("editor callbacks", "closes and re-opens inside a callback", tried);
}

}  // namespace
