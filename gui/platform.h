// The seam between the kit and a window system. A frame owns one PlatformWindow for as
// long as it is bound to a host window; the backend delivers the window's events into
// the frame through PlatformFrame and copies the frame's off-screen image to the screen.
//
// Threading: every call in both directions happens on the thread that created the
// window (the host's editor thread). Nothing here starts a thread or a timer: events are
// read only inside idle().
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/buttons.h"
#include "gui/crect.h"
#include "gui/keys.h"

// What a backend sees of the frame. Coordinates are window pixels, (0, 0) at the
// window's top-left corner; button bits are the kit's (gui/buttons.h).
class PlatformFrame {
public:
    virtual ~PlatformFrame() = default;

    // The off-screen image, ARGB32 (premultiplied, native byte order), exactly the
    // window's size, owned by the frame. It always holds what the window should show up
    // to the last invalidate(); on an expose the backend simply copies from it again.
    virtual cairo_surface_t* platformImage() = 0;

    // Down and up carry the one button pressed or released plus the modifiers held; the
    // frame keeps track of which buttons are down (a second button during a press reaches
    // the pressed view as a move).
    virtual void platformMouseDown(CPoint where, CButtonState buttons) = 0;
    virtual void platformMouseUp(CPoint where, CButtonState buttons) = 0;
    // Moves carry every button held plus the modifiers; also sent with no button held.
    virtual void platformMouseMoved(CPoint where, CButtonState buttons) = 0;
    // distance: +1.0 per notch away from the user (wheel up), -1.0 towards the user.
    virtual bool platformMouseWheel(CPoint where, float distance, CButtonState buttons) = 0;
    // Answer true when a view used the key; the host keeps keys answered false.
    virtual bool platformKeyDown(const CKeyCode& key) = 0;
    virtual bool platformKeyUp(const CKeyCode& key) = 0;

    // The answer to PlatformWindow::popupMenu: the index of the chosen entry, or -1 when
    // the list was closed without a choice. Called from within PlatformWindow::idle().
    virtual void platformPopupResult(std::int32_t index) = 0;
};

// One entry of a pop-up list.
struct PopupEntry {
    std::string text;
    bool separator = false;  // a dividing line: drawn as a line, never chosen
    bool title = false;      // a heading: drawn greyed, never chosen
    bool checked = false;    // drawn with a check mark
};

struct PopupRequest {
    CRect anchor;  // the menu view in window coordinates; the list opens at its bottom-left
    std::vector<PopupEntry> entries;
    std::int32_t current = -1;  // entry to highlight first, -1 for none
};

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // The frame changed this area of its image; copy it to the screen at the next flush().
    virtual void invalidate(const CRect& area) = 0;
    // Copy every area invalidated since the last flush to the screen now.
    virtual void flush() = 0;
    // Read and dispatch every pending window event into the frame (including a pop-up
    // choice), without blocking.
    virtual void idle() = 0;

    // Pointer operations, in screen coordinates (the root window's on X11).
    virtual bool getPointerPosition(CPoint& screen) = 0;
    virtual void setPointerPosition(const CPoint& screen) = 0;
    // Hides the pointer over the window until showPointer() or the next release.
    virtual void hidePointer() = 0;
    virtual void showPointer() = 0;

    // Shows the list and returns at once; the choice arrives later as
    // PlatformFrame::platformPopupResult from within idle(). A new request while a list is
    // open replaces it (the old one is reported as -1 first). No nested event loop.
    virtual void popupMenu(const PopupRequest& request) = 0;
    // Closes an open list without reporting anything.
    virtual void cancelPopup() = 0;
};

enum class PlatformKind {
    X11,       // a child window of the host's X11 window (the default on Linux)
    Win32,     // a child window of the host's HWND (the default on Windows)
    Headless,  // no display: the image only, events injected (see gui/headless/)
};

// The backend that createPlatformWindow() uses from now on, process-wide.
void setPlatformKind(PlatformKind kind);
PlatformKind getPlatformKind();

// Creates the backend window for `frame`, of width × height pixels, inside `parent` (on X11
// a Window id cast to void*, on Windows an HWND; ignored by the headless backend). Answers null when no
// window can be had (e.g. no X display); the frame then works without a window.
std::unique_ptr<PlatformWindow> createPlatformWindow(PlatformFrame& frame, void* parent, CCoord width, CCoord height);

// The backends' own factories, called by createPlatformWindow.
std::unique_ptr<PlatformWindow> createHeadlessWindow(PlatformFrame& frame, CCoord width, CCoord height);
std::unique_ptr<PlatformWindow> createX11Window(PlatformFrame& frame, void* parent, CCoord width, CCoord height);
std::unique_ptr<PlatformWindow> createWin32Window(PlatformFrame& frame, void* parent, CCoord width, CCoord height);
