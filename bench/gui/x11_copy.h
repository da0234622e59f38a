// A window on a private Xvfb server to measure the copy of the frame's image to a real
// window, the way the X11 backend copies it.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>

#include <initializer_list>
#include <string>

#include "gui/crect.h"
#include "xvfb_server.h"

class XCopyTarget {
public:
    XCopyTarget(CCoord width, CCoord height);
    ~XCopyTarget();
    XCopyTarget(const XCopyTarget&) = delete;
    XCopyTarget& operator=(const XCopyTarget&) = delete;

    bool ready() const { return window_ != 0; }
    // The mapped top-level window, its server's display name and the server's process.
    Window window() const { return window_; }
    const std::string& displayName() const { return displayName_; }
    pid_t serverPid() const { return server_.pid(); }
    const std::string& reason() const { return reason_; }
    // The whole image to the window, and a round trip so the server has it.
    void copy(cairo_surface_t* image);
    // The same for a few areas of it, with one round trip for all.
    void copyAreas(cairo_surface_t* image, std::initializer_list<CRect> areas);

private:
    XvfbServer server_;
    Display* display_ = nullptr;
    Window window_ = 0;
    GC gc_ = nullptr;
    CCoord width_;
    CCoord height_;
    std::string reason_;
    std::string displayName_;
};
