// The library's exported entry point. Hosts look it up as VSTPluginMain or, older ones,
// as main; both names lead to the same function.
#include "effect/quorvane.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
    if (audioMaster == nullptr) return nullptr;
    try {
        if (audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;  // host too old
        AudioEffect* effect = createEffectInstance(audioMaster);
        return effect != nullptr ? effect->getAeffect() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// The same function under the name "main" (a C++ function may not be called main).
extern "C" __attribute__((visibility("default"), alias("VSTPluginMain"))) AEffect* vstLegacyMain(
    audioMasterCallback audioMaster) __asm__("main");
