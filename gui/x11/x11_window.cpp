#include "gui/x11/x11_window.h"

#include <cstdint>
#include <cstdlib>

#include "gui/x11/x11_image.h"
#include "gui/x11/x11_input.h"
#include "gui/x11/x11_popup.h"
#include "gui/x11/server_probe.h"
#include "gui/x11/x_error_guard.h"
#include "log/failure_log.h"

namespace qv::x11 {
namespace {

constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask;
constexpr Time kDoubleClickTime = 400;  // ms between two presses of one button
constexpr CCoord kDoubleClickSlop = 4;  // pixels the pointer may move between them
// How long a server may take to answer a new connection before the editor gives up on it.
constexpr int kServerAnswerMs = 4000;

}  // namespace

std::unique_ptr<X11Window> X11Window::open(PlatformFrame& frame, Window parent, CCoord width, CCoord height) {
    constexpr const char* kInstead = "no window is shown";
    if (parent == None || width <= 0 || height <= 0) {
        constinit static FailurePlace noParent("X11 window");
        noParent.report(kInstead, "no parent window (or an empty size) was given");
        return nullptr;
    }
    const char* displayName = std::getenv("DISPLAY");
    const char* shownName = !displayName ? "(DISPLAY unset)" : !*displayName ? "(DISPLAY empty)" : displayName;
    // A server that never answers would hold the host's open call for ever inside Xlib.
    if (serverIsSilent(displayName, kServerAnswerMs)) {
        constinit static FailurePlace silentServer("X11 window");
        silentServer.report(kInstead, "the X server %s did not answer within %d ms", shownName, kServerAnswerMs);
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        constinit static FailurePlace noDisplay("X11 window");
        noDisplay.report(kInstead, "cannot connect to the X display %s", shownName);
        return nullptr;
    }
    std::unique_ptr<X11Window> window(new X11Window(frame, display, width, height));
    if (!window->create(parent)) {
        constinit static FailurePlace notCreated("X11 window");
        notCreated.report(kInstead,
                          "the window could not be made in parent 0x%lx (no 24-bit TrueColor visual, or "
                          "the parent is gone)",
                          static_cast<unsigned long>(parent));
        return nullptr;  // the destructor frees what was made
    }
    return window;
}

X11Window::X11Window(PlatformFrame& frame, Display* display, CCoord width, CCoord height)
    : frame_(frame), display_(display), width_(width), height_(height) {
    events_.reserve(64);
    XSetIOErrorExitHandler(display_, &X11Window::onConnectionLost, this);
}

void X11Window::onConnectionLost(Display*, void* window) {
    constinit static FailurePlace lost("X11 window");
    lost.report("the window stops drawing and taking events", "the connection to the X server was lost");
    static_cast<X11Window*>(window)->connectionLost_ = true;
}

bool X11Window::create(Window parent) {
    XErrorGuard guard(display_);
    const int screen = DefaultScreen(display_);
    if (!findImageVisual(display_, screen, visual_)) return false;
    if (visual_ == DefaultVisual(display_, screen)) {
        colormap_ = DefaultColormap(display_, screen);
    } else {
        colormap_ = XCreateColormap(display_, RootWindow(display_, screen), visual_, AllocNone);
        ownColormap_ = true;
    }

    // The visual, depth and colormap are given explicitly: the host's window may use
    // another visual (a 32-bit one, say), which a CopyFromParent child would inherit.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // no flash of a background before the first copy
    attributes.border_pixel = 0;
    attributes.colormap = colormap_;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    window_ = XCreateWindow(display_, parent, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0,
                            24, InputOutput, visual_,
                            CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity | CWEventMask, &attributes);
    if (guard.failed()) {
        window_ = None;  // never made (a bad parent): nothing to destroy
        return false;
    }
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XMapWindow(display_, window_);
    if (guard.failed()) return false;
    invalidate(CRect(0, 0, width_, height_));
    return true;
}

X11Window::~X11Window() {
    if (connectionLost_) {
        // Xlib drops any request on a lost connection; these free what the list and the
        // graphics context hold on our side.
        popup_.reset();
        if (gc_ != nullptr) XFreeGC(display_, gc_);
    } else {
        XErrorGuard guard(display_);
        popup_.reset();
        if (invisibleCursor_ != None) XFreeCursor(display_, invisibleCursor_);
        if (gc_ != nullptr) XFreeGC(display_, gc_);
        if (window_ != None && !windowGone_) XDestroyWindow(display_, window_);
        if (ownColormap_) XFreeColormap(display_, colormap_);
    }
    // Whatever the server still holds for this connection goes with it.
    XCloseDisplay(display_);
}

void X11Window::invalidate(const CRect& area) {
    CRect bounded = area;
    bounded.bound(CRect(0, 0, width_, height_));
    dirty_.add(bounded);
}

void X11Window::flush() {
    if (!dirty_.isEmpty() && !windowGone_ && !connectionLost_) {
        // Only the changed areas travel; one guard and so one round trip for all of them.
        XErrorGuard guard(display_);
        for (const CRect& area : dirty_) putImageArea(display_, window_, gc_, frame_.platformImage(), area);
    }
    dirty_.clear();
}

void X11Window::idle() {
    // Read everything first, then dispatch: a view's reaction may go through the host
    // (automation), and the host's own X calls are no business of ours. Reading sends no
    // request and every request of ours was answered when its guard ended, so no error
    // can arrive here and no guard is needed; XPending only looks at the connection.
    events_.clear();
    while (!connectionLost_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        events_.push_back(event);
    }
    if (connectionLost_) return;
    for (XEvent& event : events_) dispatch(event);
    if (popup_ && popup_->finished()) {
        finishPopup();
    } else if (popup_) {
        XErrorGuard guard(display_);
        popup_->retryGrab();
    }
}

void X11Window::dispatch(XEvent& event) {
    if (popup_ && popup_->owns(event)) {
        if (!popup_->finished()) {
            XErrorGuard guard(display_);
            popup_->handle(event);
        }
        return;
    }
    if (event.xany.window != window_) return;

    switch (event.type) {
        case Expose:
            invalidate(CRect(CPoint(event.xexpose.x, event.xexpose.y), event.xexpose.width, event.xexpose.height));
            break;
        case ButtonPress: {
            const XButtonEvent& press = event.xbutton;
            const CPoint where(press.x, press.y);
            // Down and up carry the one button that changed; the frame tracks the others.
            const CButtonState modifiers = modifiersFromState(press.state);
            if (press.button == Button4 || press.button == Button5) {
                frame_.platformMouseWheel(where, press.button == Button4 ? 1.0f : -1.0f, modifiers);
                break;
            }
            const CButtonState bit = buttonBit(press.button);
            if (bit == 0) break;  // horizontal wheel and extra buttons: nothing uses them
            CButtonState buttons = modifiers | bit;
            if (press.button == lastPressButton_ && press.time - lastPressTime_ <= kDoubleClickTime &&
                std::abs(where.x - lastPressWhere_.x) <= kDoubleClickSlop &&
                std::abs(where.y - lastPressWhere_.y) <= kDoubleClickSlop) {
                buttons |= kDoubleClick;
                lastPressButton_ = 0;  // a third press starts a new pair
            } else {
                lastPressButton_ = press.button;
            }
            lastPressTime_ = press.time;
            lastPressWhere_ = where;
            frame_.platformMouseDown(where, buttons);
            break;
        }
        case ButtonRelease: {
            const XButtonEvent& release = event.xbutton;
            const CButtonState bit = buttonBit(release.button);
            if (bit == 0) break;  // the release half of a wheel notch
            if (pointerHidden_) showPointer();
            frame_.platformMouseUp(CPoint(release.x, release.y), modifiersFromState(release.state) | bit);
            break;
        }
        case MotionNotify:
            frame_.platformMouseMoved(CPoint(event.xmotion.x, event.xmotion.y), buttonsFromState(event.xmotion.state));
            break;
        case KeyPress: frame_.platformKeyDown(keyFromEvent(event.xkey)); break;
        case KeyRelease: frame_.platformKeyUp(keyFromEvent(event.xkey)); break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window_) windowGone_ = true;
            break;
        default: break;
    }
}

bool X11Window::getPointerPosition(CPoint& screen) {
    if (connectionLost_) return false;
    XErrorGuard guard(display_);
    Window root = None, child = None;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return false;  // the pointer is on another screen
    if (guard.failed()) return false;
    screen = CPoint(rootX, rootY);
    return true;
}

void X11Window::setPointerPosition(const CPoint& screen) {
    if (connectionLost_) return;
    XErrorGuard guard(display_);
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, screen.x, screen.y);
}

void X11Window::hidePointer() {
    if (windowGone_ || connectionLost_) return;
    XErrorGuard guard(display_);
    if (invisibleCursor_ == None) {
        // A cursor whose one pixel is masked out everywhere.
        static const char kEmpty[1] = {0};
        Pixmap blank = XCreateBitmapFromData(display_, window_, kEmpty, 1, 1);
        XColor black{};
        invisibleCursor_ = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
        XFreePixmap(display_, blank);
    }
    XDefineCursor(display_, window_, invisibleCursor_);
    pointerHidden_ = true;
}

void X11Window::showPointer() {
    if (!pointerHidden_ || windowGone_ || connectionLost_) return;
    XErrorGuard guard(display_);
    XUndefineCursor(display_, window_);
    pointerHidden_ = false;
}

void X11Window::popupMenu(const PopupRequest& request) {
    if (popup_) {
        popup_.reset();
        frame_.platformPopupResult(-1);
    }
    if (windowGone_ || connectionLost_) {
        frame_.platformPopupResult(-1);
        return;
    }
    XErrorGuard guard(display_);
    Window child = None;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), request.anchor.left, request.anchor.bottom,
                          &rootX, &rootY, &child);
    popup_ = X11Popup::open(display_, visual_, colormap_, CPoint(rootX, rootY), request);
    if (!popup_ || guard.failed()) {
        popup_.reset();
        // Report the failure from this call: no idle step will ever finish this list.
        frame_.platformPopupResult(-1);
    }
}

void X11Window::cancelPopup() {
    if (!popup_) return;
    XErrorGuard guard(display_);
    popup_.reset();
}

void X11Window::finishPopup() {
    const std::int32_t choice = popup_->choice();
    {
        XErrorGuard guard(display_);
        popup_.reset();
    }
    frame_.platformPopupResult(choice);
}

}  // namespace qv::x11

// parent is the host's X11 Window id, passed as a pointer-sized value.
std::unique_ptr<PlatformWindow> createX11Window(PlatformFrame& frame, void* parent, CCoord width, CCoord height) {
    const auto id = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
    return qv::x11::X11Window::open(frame, id, width, height);
}
