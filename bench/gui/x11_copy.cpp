/*
 * Starts an X server, connects to it and maps a window, then sends image areas there. Setup stops
 * at the first step that fails, leaving window_ at 0, so callers must check ready() before they
 * copy.
 */
#include "x11_copy.h"

#include "gui/x11/x11_image.h"

XCopyTarget::XCopyTarget(CCoord width, CCoord height) : width_(width), height_(height) {
    if (!XvfbServer::available()) {
        reason_ = "no Xvfb binary: the copy to a window is not measured";
        return;
    }
    displayName_ = server_.start(reason_);
    if (displayName_.empty()) return;
    display_ = XOpenDisplay(displayName_.c_str());
    if (display_ == nullptr) {
        reason_ = "cannot open the Xvfb display";
        return;
    }
    Visual* visual = nullptr;
    if (!qv::x11::findImageVisual(display_, DefaultScreen(display_), visual)) {
        reason_ = "the server has no 24-bit TrueColor visual";
        return;
    }
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(display_, window_);
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    // Waits until the server has handled the creation and mapping, so that their cost does not
    // fall into the first copy.
    XSync(display_, False);
}

XCopyTarget::~XCopyTarget() {
    if (display_ != nullptr) {
        if (gc_ != nullptr) XFreeGC(display_, gc_);
        if (window_ != 0) XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    // Comes last because closing the display still talks to the server.
    server_.stop();
}

void XCopyTarget::copy(cairo_surface_t* image) { copyAreas(image, {CRect(0, 0, width_, height_)}); }

void XCopyTarget::copyAreas(cairo_surface_t* image, std::initializer_list<CRect> areas) {
    for (const CRect& area : areas) qv::x11::putImageArea(display_, window_, gc_, image, area);
    // Xlib may only have queued the requests; without this wait a timed copy could leave out the
    // server's share.
    XSync(display_, False);
}
