// A scoped X error handler. Xlib's default handler ends the whole process on any
// protocol error, which for a plug-in means taking the host down. Around our own X
// requests we install a handler that records the error instead, and put the previous
// handler back when the section ends.
//
// The error handler is process-wide, so sections must stay short: the guard takes a
// process-wide lock (only our own guards contend for it), and the destructor syncs the
// connection so that every error of the section arrives while our handler is in place.
// Errors for other connections (the host's) seen while a guard is active are passed on
// to the handler that was there before.
#pragma once

#include <X11/Xlib.h>

namespace qv::x11 {

class XErrorGuard {
public:
    explicit XErrorGuard(Display* display);
    ~XErrorGuard();
    XErrorGuard(const XErrorGuard&) = delete;
    XErrorGuard& operator=(const XErrorGuard&) = delete;

    // Waits for the server to answer every request so far; true if any of them failed.
    bool failed();
    // The X error code of the first failure in this section, or 0 (Success).
    int firstError() const { return firstError_; }

private:
    static int onError(Display* display, XErrorEvent* event);

    Display* display_;
    XErrorHandler previous_;
    XErrorGuard* outer_;
    int firstError_ = 0;
};

}  // namespace qv::x11
