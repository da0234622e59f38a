/*
 * Sends mouse and keyboard input to an editor embedded in a test host's window and reads the
 * result back as pixels. The input helpers hand an event to the X server and then call idle, which
 * runs the editor's idle callback so that the event is handled before the next action. open has to
 * succeed first, because moveTo and pixels work on the host's first child window. Waits go through
 * pumpUntil, with idle(1) as the step between checks.
 */
#include "tests/validation/editor_user.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>
#include <utility>

namespace validation {

namespace {

// The order of the tests matters: map_state is read only after the attributes were fetched.
// IsViewable also requires every ancestor to be mapped, so a child of a hidden host window does
// not count.
bool viewable(Display* display, Window window) {
    XWindowAttributes a{};
    return window != 0 && XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
}

}  // namespace

// The callbacks hold the plug-in by reference, so it must outlive this object, whose destructor
// still dispatches effEditClose.
EditorUser::EditorUser(PluginInstance& plugin)
    : EditorUser(EditorCalls{[&plugin](void* parent) { return plugin.dispatch(effEditOpen, 0, 0, parent) == 1; },
                             [&plugin] { plugin.dispatch(effEditIdle); },
                             [&plugin] { plugin.dispatch(effEditClose); }}) {}

EditorUser::EditorUser(EditorCalls calls) : calls(std::move(calls)), host(409, 273) {}

// Key state belongs to the X server, so a modifier left down by a test that returned early could
// alter later input. The editor is closed here in the body, while the host member and its window
// still exist.
EditorUser::~EditorUser() {
    if (host.display() != nullptr)
        for (unsigned long k : {XK_Shift_L, XK_Control_L}) host.key(k, false);  // the host lets go of buttons itself
    calls.close();
}

bool EditorUser::ready() const {
    int n = 0;
    return host.display() != nullptr && host.window() != 0 && XTestQueryExtension(host.display(), &n, &n, &n, &n);
}

bool EditorUser::open() {
    if (!ready() || !calls.open(host.parentHandle())) return false;
    // Drawn once the band panel shows: neither the window's first black nor the host's grey.
    return pumpUntil([this] { idle(1); },
                     [this] {
                         // The probe is empty until the editor window is viewable, hence the check
                         // before probe[0].
                         const std::vector<unsigned long> probe = pixels(100, 12, 101, 13);
                         return !probe.empty() && probe[0] != 0 && probe[0] != 0x202020;
                     });
}

void EditorUser::idle(int steps) {
    // Waits until the server has processed the requests sent so far; False keeps the queued
    // events.
    XSync(host.display(), False);
    for (int k = 0; k < steps; ++k) {
        calls.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EditorUser::moveTo(int x, int y) {
    host.movePointer(host.toScreen(host.firstChild(), CPoint(x, y)));
    idle();
}

void EditorUser::moveBy(int dx, int dy) {
    // The last argument is a delay, and CurrentTime is zero, so the motion happens at once.
    XTestFakeRelativeMotionEvent(host.display(), dx, dy, CurrentTime);
    idle();
}

void EditorUser::button(unsigned int number, bool down) {
    host.pressButton(number, down);
    idle();
}

void EditorUser::click(int x, int y) {
    moveTo(x, y);
    button(1, true);
    button(1, false);
}

void EditorUser::key(unsigned long keysym, bool down) {
    host.key(keysym, down);
    idle();
}

void EditorUser::tap(unsigned long keysym) {
    key(keysym, true);
    key(keysym, false);
}

bool EditorUser::waitForPopup() {
    Display* display = host.display();
    return pumpUntil([this] { idle(1); },
                     [display] {
                         Window root = 0, parent = 0, *children = nullptr;
                         unsigned int count = 0;
                         // Pop-ups that bypass the window manager are direct children of the root
                         // window, so one level of the tree is enough.
                         if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
                             return false;
                         bool shown = false;
                         for (unsigned int i = 0; i < count && !shown; ++i) {
                             XWindowAttributes a{};
                             shown = XGetWindowAttributes(display, children[i], &a) && a.override_redirect &&
                                     a.map_state == IsViewable;
                         }
                         if (children != nullptr) XFree(children);
                         return shown;
                     });
}

bool EditorUser::pickProgram(int steps) {
    click(300, 161);  // the programs menu
    if (!waitForPopup()) return false;
    // Steps count from the entry selected when the list opens: 2 from entry 0 picks entry 2.
    for (int k = 0; k < steps; ++k) tap(XK_Down);
    tap(XK_Return);
    idle(8);
    return true;
}

std::vector<unsigned long> EditorUser::pixels(int left, int top, int right, int bottom) {
    std::vector<unsigned long> out;
    const Window editor = host.firstChild();
    // Reading a window that is not on the screen would be an X error, which ends the process.
    if (!viewable(host.display(), editor)) return out;
    XImage* image = XGetImage(host.display(), editor, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    // The pixel at column x, row y of the region lands at y * (right - left) + x; the mask drops
    // bits above the low 24.
    for (int y = 0; y < bottom - top; ++y)
        for (int x = 0; x < right - left; ++x) out.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return out;
}

}  // namespace validation
