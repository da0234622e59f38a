// The library's exported entry point. Hosts look it up as VSTPluginMain or, older ones,
// as main; both names lead to the same function.
#include "effect/entry_export.h"
#include "effect/library_variant.h"
#include "effect/quorvane.h"
#include "log/failure_log.h"

extern "C" QV_ENTRY_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    if (audioMaster == nullptr) return nullptr;
    try {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;  // host too old
        AudioEffect* effect = createEffectInstance(audioMaster, kLibraryVariant);
        return effect != nullptr ? effect->getAeffect() : nullptr;
    } catch (...) {
        constinit static FailurePlace entryThrew("VSTPluginMain threw");
        entryThrew.report("the host was given no effect", "%s", caughtExceptionText());
        return nullptr;
    }
}

// The same function under the name "main" (a C++ function may not be called main).
extern "C" QV_ENTRY_EXPORT __attribute__((alias("VSTPluginMain"))) AEffect* vstLegacyMain(
    audioMasterCallback audioMaster) __asm__("main");
