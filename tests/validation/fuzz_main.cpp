// libFuzzer target: the effect linked in, driven through its record by the dispatcher
// driver. Built by scripts/fuzz.sh with clang; the editor is a stand-in that owns the
// editor's size and never opens a window (the fuzzer passes no window handles).
#include <cstddef>
#include <cstdint>

#include "effect/editor_factory.h"
#include "effect/quorvane.h"
#include "tests/validation/dispatcher_driver.h"
#include "vst/aeffeditor.h"

namespace {

class StandInEditor : public AEffEditor {
public:
    explicit StandInEditor(AudioEffect* effect) : AEffEditor(effect) {}
    bool getRect(ERect** r) override {
        *r = &rect;
        return true;
    }

private:
    ERect rect{0, 0, 273, 409};
};

// What the exported entry point does, without exporting a symbol called main.
AEffect* createInProcess(audioMasterCallback host) {
    if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    AudioEffect* effect = createEffectInstance(host);
    return effect != nullptr ? effect->getAeffect() : nullptr;
}

}  // namespace

AEffEditor* createEditor(AudioEffectX* effect, Variant) { return new StandInEditor(effect); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    validation::runDriver(&createInProcess, data, size);
    return 0;
}
