// Load-time work of the Windows DLL.
#include <cairo.h>

namespace {

// The static cairo creates its locks lazily, at the first surface, with no lock of its own
// (a cairo DLL does it when it is loaded). Two instances opening their first editors on
// two threads could both create them, so the DLL makes cairo do it while it is loaded,
// under the loader's lock.
struct CairoLocksAtLoad {
    CairoLocksAtLoad() { cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)); }
};
const CairoLocksAtLoad cairoLocksAtLoad;

}  // namespace
