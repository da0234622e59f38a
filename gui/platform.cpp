#include "gui/platform.h"

namespace {
// Chosen once by the process (tests and tools pick Headless); plain variable like the
// knob mode: it is set before any frame opens.
#ifdef _WIN32
PlatformKind currentKind = PlatformKind::Win32;
#else
PlatformKind currentKind = PlatformKind::X11;
#endif
}  // namespace

void setPlatformKind(PlatformKind kind) { currentKind = kind; }
PlatformKind getPlatformKind() { return currentKind; }

std::unique_ptr<PlatformWindow> createPlatformWindow(PlatformFrame& frame, void* parent, CCoord width, CCoord height) {
    switch (currentKind) {
        case PlatformKind::Headless: return createHeadlessWindow(frame, width, height);
#ifdef QV_GUI_HAVE_X11
        case PlatformKind::X11: return createX11Window(frame, parent, width, height);
#endif
#ifdef QV_GUI_HAVE_WIN32
        case PlatformKind::Win32: return createWin32Window(frame, parent, width, height);
#endif
        default: return nullptr;  // no such backend in this build
    }
}
