// The drawing libraries keep caches and tables in static data that they never free, and
// they were loaded only because this library needs them. Unloaded together with it, that
// data is lost on every unload (a leak per load for a host that loads and unloads the
// plug-in). Marking them resident keeps one copy for the process; this library itself
// still unloads. Only libraries already loaded are touched (RTLD_NOLOAD).
#include <dlfcn.h>

#include <initializer_list>

namespace {

__attribute__((constructor)) void keepDrawingLibrariesResident() {
    for (const char* name : {"libcairo.so.2", "libpixman-1.so.0", "libfreetype.so.6", "libfontconfig.so.1"}) {
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace
