#include "tests/validation/editor_user.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace validation {

namespace {

Window firstChild(Display* display, Window parent) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, parent, &root, &up, &children, &count);
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr) XFree(children);
    return first;
}

}  // namespace

EditorUser::EditorUser(PluginInstance& plugin, XParent& parent) : plugin(plugin), parent(parent) {
    if (!parent.available()) return;
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    if (plugin.dispatch(effEditOpen, 0, 0, parent.handle()) != 1) return;
    const auto host = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent.handle()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        idle();
        editor = firstChild(display, host);
        // Drawn once the band panel shows: neither the window's first black nor the host's white.
        const std::vector<unsigned long> probe = pixels(100, 12, 101, 13);
        if (!probe.empty() && probe[0] != 0 && probe[0] != 0xffffff) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    editor = 0;
}

EditorUser::~EditorUser() {
    if (display != nullptr) {
        for (unsigned int b = 1; b <= 3; ++b) XTestFakeButtonEvent(display, b, False, CurrentTime);
        for (unsigned long k : {XK_Shift_L, XK_Control_L}) XTestFakeKeyEvent(display, XKeysymToKeycode(display, k), False, CurrentTime);
        XSync(display, False);
    }
    plugin.dispatch(effEditClose);
    parent.pump();
    if (display != nullptr) XCloseDisplay(display);
}

void EditorUser::idle(int steps) {
    if (display != nullptr) XSync(display, False);
    for (int k = 0; k < steps; ++k) {
        plugin.dispatch(effEditIdle);
        parent.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void EditorUser::moveTo(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, editor, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, CurrentTime);
    idle();
}

void EditorUser::moveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
    idle();
}

void EditorUser::button(unsigned int number, bool down) {
    XTestFakeButtonEvent(display, number, down ? True : False, CurrentTime);
    idle();
}

void EditorUser::click(int x, int y) {
    moveTo(x, y);
    button(1, true);
    button(1, false);
}

void EditorUser::key(unsigned long keysym, bool down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, keysym), down ? True : False, CurrentTime);
    idle();
}

void EditorUser::tap(unsigned long keysym) {
    key(keysym, true);
    key(keysym, false);
}

std::vector<unsigned long> EditorUser::pixels(int left, int top, int right, int bottom) {
    std::vector<unsigned long> out;
    if (display == nullptr || editor == 0) return out;
    XWindowAttributes attributes{};
    // Reading an unmapped window would be an X error, which ends the process.
    if (!XGetWindowAttributes(display, editor, &attributes) || attributes.map_state != IsViewable) return out;
    XImage* image = XGetImage(display, editor, left, top, static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    if (image == nullptr) return out;
    for (int y = 0; y < bottom - top; ++y)
        for (int x = 0; x < right - left; ++x) out.push_back(XGetPixel(image, x, y) & 0xffffff);
    XDestroyImage(image);
    return out;
}

}  // namespace validation
