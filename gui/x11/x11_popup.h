// The pop-up list of an option menu: an override-redirect window on the root that grabs
// the pointer and the keyboard while it is open. It ends with a choice (a release on an
// entry that can be chosen, or Return), or without one (Escape, a press outside).
// All calls are made by X11Window under its error guard.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/platform.h"

namespace qv::x11 {

class X11Popup {
public:
    // `at` is the list's top-left corner in root coordinates; it is moved to fit the screen.
    static std::unique_ptr<X11Popup> open(Display* display, Visual* visual, Colormap colormap, CPoint at,
                                          const PopupRequest& request);
    ~X11Popup();
    X11Popup(const X11Popup&) = delete;
    X11Popup& operator=(const X11Popup&) = delete;

    // Whether the event is the list's (while the grab holds, every pointer and key event is).
    bool owns(const XEvent& event) const { return event.xany.window == window_; }
    void handle(XEvent& event);
    // Takes the grabs if they could not be had when the list opened (a button still held
    // by another client, say); called once per idle step.
    void retryGrab();

    bool finished() const { return finished_; }
    std::int32_t choice() const { return choice_; }

    Window windowId() const { return window_; }
    // Top of entry i inside the list, for tests that click on entries.
    CRect entryRect(std::int32_t index) const;

private:
    X11Popup(Display* display, const PopupRequest& request);
    void layout();
    bool choosable(std::int32_t index) const;
    std::int32_t entryAt(CPoint where) const;
    void moveHighlight(int step);
    void finish(std::int32_t choice);
    void paint();
    void grab(Time time);

    Display* display_;
    std::vector<PopupEntry> entries_;
    std::vector<CCoord> tops_;  // top of each entry, plus the list's inner bottom
    CCoord width_ = 0;
    CCoord height_ = 0;
    Window window_ = None;
    GC gc_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    std::int32_t highlighted_ = -1;
    std::int32_t choice_ = -1;
    bool finished_ = false;
    bool armed_ = false;  // the pointer moved or was pressed since the list opened
    bool pointerGrabbed_ = false;
    bool keyboardGrabbed_ = false;
};

}  // namespace qv::x11
