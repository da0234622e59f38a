// The X11 window backend: a child window inside the host's window, on a display
// connection of its own.
//
// Threads: the connection is used only by the thread that runs the editor calls (one
// call at a time), so no Xlib thread locking is needed for it, and we never call
// XInitThreads: it must be the first Xlib call of the process, which a plug-in loaded
// into a running host can never guarantee (current Xlib does it at load time anyway).
// Every group of our requests runs under an XErrorGuard, so a protocol error (say, the
// host destroyed its window before closing the editor) is recorded, not fatal. Each guard
// ends with a round trip that collects the errors of its requests, so none is ever in
// flight outside one: reading events makes no request and needs neither, and an idle
// with nothing to read and nothing changed costs no round trip and draws nothing.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <vector>

#include "gui/dirty_region.h"
#include "gui/platform.h"

namespace qv::x11 {

class X11Popup;

class X11Window final : public PlatformWindow {
public:
    // Answers null when the display cannot be opened or the window cannot be made.
    static std::unique_ptr<X11Window> open(PlatformFrame& frame, Window parent, CCoord width, CCoord height);
    ~X11Window() override;

    void invalidate(const CRect& area) override;
    void flush() override;
    void idle() override;

    bool getPointerPosition(CPoint& screen) override;
    void setPointerPosition(const CPoint& screen) override;
    void hidePointer() override;
    void showPointer() override;

    void popupMenu(const PopupRequest& request) override;
    void cancelPopup() override;

    Window windowId() const { return window_; }
    Display* display() const { return display_; }
    const X11Popup* popup() const { return popup_.get(); }

private:
    X11Window(PlatformFrame& frame, Display* display, CCoord width, CCoord height);
    bool create(Window parent);
    void dispatch(XEvent& event);
    void finishPopup();
    // Xlib's handler for a connection it has lost, after the process-wide I/O error
    // handler (the host's) returned. Its default ends the process; ours marks the loss.
    static void onConnectionLost(Display* display, void* window);

    PlatformFrame& frame_;
    Display* display_;
    CCoord width_;
    CCoord height_;
    Visual* visual_ = nullptr;
    Colormap colormap_ = None;
    bool ownColormap_ = false;
    Window window_ = None;
    bool windowGone_ = false;      // the host destroyed its window (and so ours) before close
    bool connectionLost_ = false;  // the server went away: no request but closing from here on
    GC gc_ = nullptr;
    Cursor invisibleCursor_ = None;
    bool pointerHidden_ = false;
    DirtyRegion dirty_;           // what changed since the last copy to the screen
    std::vector<XEvent> events_;  // read first, then dispatched
    std::unique_ptr<X11Popup> popup_;
    // For the kit's double-click bit.
    Time lastPressTime_ = 0;
    unsigned int lastPressButton_ = 0;
    CPoint lastPressWhere_;
};

}  // namespace qv::x11
