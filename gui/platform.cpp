#include "gui/platform.h"

namespace {
// Chosen once by the process (tests and tools pick Headless); plain variable like the
// knob mode: it is set before any frame opens.
PlatformKind currentKind = PlatformKind::X11;
}  // namespace

void setPlatformKind(PlatformKind kind) { currentKind = kind; }
PlatformKind getPlatformKind() { return currentKind; }

std::unique_ptr<PlatformWindow> createPlatformWindow(PlatformFrame& frame, void* parent, CCoord width, CCoord height) {
    if (currentKind == PlatformKind::Headless) return createHeadlessWindow(frame, width, height);
#ifdef QV_GUI_HAVE_X11
    return createX11Window(frame, parent, width, height);
#else
    (void)parent;
    return nullptr;
#endif
}
