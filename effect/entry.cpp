// The library's exported entry point. Hosts look it up as VSTPluginMain or, older ones,
// as main; both names lead to the same function.
#include <dlfcn.h>

#include "effect/quorvane.h"
#include "log/failure_log.h"

namespace {

// The drawing libraries keep caches and tables in static data that they never free, and
// they were loaded only because this library needs them. Unloaded together with it, that
// data is lost on every unload (a leak per load for a host that loads and unloads the
// plug-in). Marking them resident keeps one copy for the process; this library itself
// still unloads. Only libraries already loaded are touched (RTLD_NOLOAD).
__attribute__((constructor)) void keepDrawingLibrariesResident() {
    for (const char* name : {"libcairo.so.2", "libpixman-1.so.0", "libfreetype.so.6", "libfontconfig.so.1"}) {
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    if (audioMaster == nullptr) return nullptr;
    try {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;  // host too old
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect != nullptr ? effect->getAeffect() : nullptr;
    } catch (...) {
        constinit static FailurePlace entryThrew("VSTPluginMain threw");
        entryThrew.report("the host was given no effect", "%s", caughtExceptionText());
        return nullptr;
    }
}

// The same function under the name "main" (a C++ function may not be called main).
extern "C" __attribute__((visibility("default"), alias("VSTPluginMain"))) AEffect* vstLegacyMain(
    audioMasterCallback audioMaster) __asm__("main");
