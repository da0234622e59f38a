#include "gui/x11/x_error_guard.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "log/failure_log.h"

namespace qv::x11 {
namespace {

// Recursive so that a guarded helper may run inside another guarded section.
std::recursive_mutex& guardLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Written only with guardLock held. The handler may also run on a host thread that
// reads an error of its own connection; it then looks only at the atomics.
std::atomic<std::thread::id> owner{};
// The handler our outermost guard last replaced. Kept after the guard ends: if another
// library's guard on another thread interleaved with ours, ours may be left installed,
// and it then still passes every error on to the host's handler.
std::atomic<XErrorHandler> hostHandler{nullptr};
XErrorGuard* active = nullptr;  // innermost guard, owner thread only

}  // namespace

XErrorGuard::XErrorGuard(Display* display) : display_(display) {
    guardLock().lock();
    outer_ = active;
    active = this;
    previous_ = XSetErrorHandler(&XErrorGuard::onError);
    if (outer_ == nullptr) {
        if (previous_ != &XErrorGuard::onError) hostHandler.store(previous_);
        owner.store(std::this_thread::get_id());
    }
}

XErrorGuard::~XErrorGuard() {
    if (display_ != nullptr) XSync(display_, False);
    XSetErrorHandler(previous_);
    active = outer_;
    if (outer_ == nullptr) owner.store(std::thread::id{});
    guardLock().unlock();
}

bool XErrorGuard::failed() {
    if (display_ != nullptr) XSync(display_, False);
    return firstError_ != 0;
}

int XErrorGuard::onError(Display* display, XErrorEvent* event) {
    if (owner.load() == std::this_thread::get_id()) {
        for (XErrorGuard* guard = active; guard != nullptr; guard = guard->outer_) {
            if (guard->display_ == display) {
                if (guard->firstError_ == 0) guard->firstError_ = event->error_code;
                constinit static FailurePlace trapped("X11 request");
                trapped.report("the request is dropped and the editor goes on",
                               "X error %d trapped (request %d.%d, resource 0x%lx)", event->error_code,
                               event->request_code, event->minor_code, event->resourceid);
                return 0;
            }
        }
    }
    // Not one of our requests: whoever had the handler before decides.
    XErrorHandler previous = hostHandler.load();
    if (previous != nullptr && previous != &XErrorGuard::onError) return previous(display, event);
    return 0;
}

}  // namespace qv::x11
